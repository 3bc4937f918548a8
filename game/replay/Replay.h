// A kept run: which song and chart it played, what the player had set that changes play, and what
// the level read in every frame of the run: the frame's time and the pointer and keys. Given back
// frame by frame, the same frames run the same fixed steps at the same moments, so the run's
// road, catches, misses and score come out again exactly, at whatever rate it is watched.
// The heard position of the music, which the road follows, is kept per frame too. Written and
// read as JSON (docs/replays.md).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The pointer and keys from one frame on, until the next change.
struct ReplayInput {
  int64_t frame = 0;  // frames of the run before this one
  bool held = false;  // the pointer is down
  float x = 0, y = 0;  // pointer position in pixels on the recorded screen
  uint8_t keys = 0;   // ReplayKeys bits of the keys that went down in that frame
};

// The keys the level reads, as bits of ReplayInput::keys.
enum ReplayKeys : uint8_t { kReplayEscape = 1, kReplayP = 2, kReplayR = 4 };

// The heard position of the music (in samples) that the level read in one frame; none while the
// song was not heard.
struct ReplayHeard {
  int64_t frame = 0;
  std::optional<double> sample;
};

// A rewarded video closed in this frame (before it ran, or inside it when it closed as it opened).
struct ReplayVideo {
  int64_t frame = 0;
  bool watchedToEnd = true;
};

// `count` frames in a row of `seconds` each.
struct ReplayFrames {
  int64_t count = 0;
  double seconds = 0;
};

struct Replay {
  static constexpr int kVersion = 1;
  // A replay is a few hundred kilobytes for a long song (the heard clock of every frame); anything
  // near this was not written by us.
  static constexpr std::uintmax_t kMaxFileBytes = 32u * 1024 * 1024;
  static constexpr size_t kMaxEntries = 2'000'000;
  // Longer than any song with every pause a player takes (an hour at 240 frames a second).
  static constexpr int64_t kMaxFrames = 240 * 3600;

  int songId = 0;
  std::string title;
  std::string chartHash;
  int colorSet = 0;
  int audioOffsetMs = 0;
  int visualOffsetMs = 0;
  double speed = 0;  // the road's speed the chart was laid out with
  float screenWidth = 0, screenHeight = 0;
  // The part of a fixed step the world carried into the run's first frame: a run started from the
  // menu starts on a clock that has run a while, and its fixed steps fall where that remainder
  // puts them. 0 for a fresh world (a level started from the command line).
  double fixedStepRemainder = 0;
  // Stored values that change play or the run's report, as they were when the run began (the
  // tutorial flag, developer switches, the song's best before the run).
  std::map<std::string, int> prefs;
  std::vector<ReplayFrames> frames;
  std::vector<ReplayInput> inputs;
  // The music clock as the level saw it: a window's audio device runs on its own, so the run's
  // road followed what the device had played, which must come back with the frames.
  std::vector<ReplayHeard> heard;
  // When each rewarded video closed: a window's video is closed by its timer or the player.
  std::vector<ReplayVideo> videos;
  // What the run reached, for comparing a watched replay with its original: score, stars, gold...
  std::map<std::string, int> result;

  int64_t FrameCount() const;
  // The time of frame `index` (counted from 0); past the end, the last frame's.
  std::optional<double> FrameSeconds(int64_t index) const;
};

std::string ReplayToJson(const Replay& replay);
// Reads `file`; on failure returns nothing and puts one line naming the file and what is wrong in
// `error`.
std::optional<Replay> ReadReplayFile(const std::filesystem::path& file, std::string& error);
std::optional<Replay> ReplayFromJsonText(const std::string& text, const std::string& name, std::string& error);
