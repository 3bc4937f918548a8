// `synccheck compare`: each chip's sound in the recording against the frame that showed the chip at
// the ring. The sound: where the song's own audio around the chip's sample matches the recording
// best (normalised cross-correlation, searched around where the game's sync report expects it),
// put at its playing moment. The picture: the first frame whose road reached the chip, at the
// moment the game measured it shown. Picture minus sound is what the frame showed less what was
// heard then; positive when the picture leads.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/cli/CommandLine.h"
#include "music/SongLoader.h"
#include "tools/synccheck/Commands.h"
#include "tools/synccheck/Recording.h"

namespace synccheck {

namespace {

struct Frame {
  double road, heard, late, shown;  // song seconds, seconds, steady seconds
};

bool ReadSync(const std::string& path, std::vector<Frame>* frames, long* underruns, std::string* error) {
  std::ifstream in(path);
  if (!in) {
    *error = path + ": cannot be read";
    return false;
  }
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("# underruns ", 0) == 0) *underruns = std::stol(line.substr(12));
    if (line.empty() || line[0] == '#') continue;
    std::istringstream row(line);
    double frame = 0, wall = 0, road = 0, heard = 0, diff = 0, lateMs = 0, shown = 0;
    if (!(row >> frame >> wall >> road >> heard >> diff >> lateMs >> shown)) {
      *error = path + ": a line without the shown moment (a report from an older build?): " + line;
      return false;
    }
    if (shown > 0) frames->push_back({road, heard, lateMs * 1e-3, shown});
  }
  if (frames->empty()) *error = path + ": no frames with a shown moment";
  return !frames->empty();
}

// Where in `rec` the song's window [start, start + length) is best matched, searching `around` +-
// `reach` frames; -1 when the window is silent or out of range.
double BestMatch(const std::vector<float>& song, int start, int length, const std::vector<float>& rec, double around,
                 int reach) {
  if (start < 0 || start + length > static_cast<int>(song.size())) return -1;
  double songEnergy = 0;
  for (int i = 0; i < length; ++i) songEnergy += song[static_cast<size_t>(start + i)] * song[static_cast<size_t>(start + i)];
  if (songEnergy < 1e-6) return -1;
  const int centre = static_cast<int>(std::lround(around));
  double best = -2, bestAt = -1;
  for (int lag = -reach; lag <= reach; ++lag) {
    const int at = centre + lag;
    if (at < 0 || at + length > static_cast<int>(rec.size())) continue;
    double dot = 0, energy = 0;
    for (int i = 0; i < length; ++i) {
      const double r = rec[static_cast<size_t>(at + i)];
      dot += song[static_cast<size_t>(start + i)] * r;
      energy += r * r;
    }
    if (energy < 1e-9) continue;
    const double score = dot / std::sqrt(songEnergy * energy);
    if (score > best) {
      best = score;
      bestAt = at;
    }
  }
  return best > 0.5 ? bestAt : -1;
}

int Compare(const std::string& songDir, const std::string& syncPath, const std::string& prefix, bool played,
            const std::string& listPath) {
  std::string error;
  std::vector<Frame> frames;
  long underruns = -1;
  if (!ReadSync(syncPath, &frames, &underruns, &error)) {
    std::fprintf(stderr, "synccheck compare: %s\n", error.c_str());
    return 1;
  }
  Recording rec;
  if (!rec.Load(prefix, &error)) {
    std::fprintf(stderr, "synccheck compare: %s\n", error.c_str());
    return 1;
  }
  const music::SongLoadResult loaded = music::LoadSong(songDir);
  if (!loaded) {
    std::fprintf(stderr, "synccheck compare: %s\n", loaded.error.c_str());
    return 1;
  }
  const music::Song& song = *loaded.song;
  const engine::AudioClip& clip = *song.Audio();
  if (clip.Frequency() != Recording::kRate) {
    std::fprintf(stderr, "synccheck compare: %s plays at %d Hz; the check reads 44100 Hz songs only\n",
                 songDir.c_str(), clip.Frequency());
    return 1;
  }
  std::vector<float> mono(static_cast<size_t>(clip.FrameCount()));
  for (int f = 0; f < clip.FrameCount(); ++f) {
    float sum = 0;
    for (int c = 0; c < std::min(clip.Channels(), 2); ++c)
      sum += clip.Samples()[static_cast<size_t>(f) * static_cast<size_t>(clip.Channels()) + static_cast<size_t>(c)];
    mono[static_cast<size_t>(f)] = sum / static_cast<float>(std::min(clip.Channels(), 2));
  }
  const music::EventTrack* chips = song.FindTrack("Chips");
  if (!chips) {
    std::fprintf(stderr, "synccheck compare: %s has no Chips track\n", songDir.c_str());
    return 1;
  }
  std::vector<double> differences;
  std::ofstream list;
  if (!listPath.empty()) {
    list.open(listPath);
    if (!list) {
      std::fprintf(stderr, "synccheck compare: cannot write %s\n", listPath.c_str());
      return 1;
    }
    list << "# chip_song_s picture_minus_sound_ms\n";
  }
  size_t unmatched = 0, unseen = 0;
  const int before = Recording::kRate / 100, length = Recording::kRate / 10;  // 10 ms before to 90 ms after
  for (const music::Event& chip : chips->Events()) {
    const double chipSeconds = static_cast<double>(chip.startSample) / Recording::kRate;
    // The first frame that showed the road at or past the chip.
    auto shown = std::find_if(frames.begin(), frames.end(), [&](const Frame& f) { return f.road >= chipSeconds; });
    if (shown == frames.end() || shown == frames.begin()) {
      ++unseen;
      continue;
    }
    // Where the game believed the chip's sound was heard: a start for the search.
    const double expectedSteady = shown->shown - shown->late - (shown->heard - chipSeconds);
    const double around = rec.FrameAt(expectedSteady) - before;
    const double at = BestMatch(mono, chip.startSample - before, length, rec.Mono(), around, Recording::kRate / 20);
    if (at < 0) {
      ++unmatched;
      continue;
    }
    const double soundSteady = rec.TimeOf(at + before, played);
    // At the moment the frame was shown the sound had moved on from the chip by this much.
    const double heardThen = chipSeconds + (shown->shown - soundSteady);
    differences.push_back(shown->road - heardThen);
    if (list.is_open()) list << chipSeconds << ' ' << differences.back() * 1000 << '\n';
  }
  const Figures f = FiguresOf(differences);
  std::printf("chips %zu (unmatched %zu, not shown %zu): picture - sound mean %+.2f ms, |d| mean %.2f ms, p99 %.2f ms, "
              "max %.2f ms; underruns %ld\n",
              f.count, unmatched, unseen, f.meanSigned * 1000, f.mean * 1000, f.p99 * 1000, f.max * 1000, underruns);
  return f.count > 0 ? 0 : 1;
}

}  // namespace

void AddCompareCommand(CLI::App& app, Action& run) {
  auto* cmd = app.add_subcommand("compare", "each chip's recorded sound against the frame that showed it at the ring");
  auto song = std::make_shared<std::string>();
  auto sync = std::make_shared<std::string>();
  auto prefix = std::make_shared<std::string>();
  auto captured = std::make_shared<bool>(false);
  auto listPath = std::make_shared<std::string>();
  cmd->add_option("--list", *listPath, "also write each chip's song time and picture - sound here");
  cmd->add_option("--song", *song, "the song's folder (chart.json and its audio)")->required();
  cmd->add_option("--sync", *sync, "the run's --sync-report file")->required();
  cmd->add_option("--recording", *prefix, "PREFIX given to synccheck record")->required();
  cmd->add_flag("--as-captured", *captured, "take the monitor's capture moment as heard (no sink latency added)");
  cmd->callback([=, &run] { run = [=] { return Compare(*song, *sync, *prefix, !*captured, *listPath); }; });
}

}  // namespace synccheck
