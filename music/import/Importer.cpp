/*
 * Carries one chart file through four steps: a reader picked by extension, a choice of audio, a
 * look at that audio's headers, and the writing of chart.json. ImportChart runs them in that order
 * and stops at the first failure, which comes back as a value with a one-line message. Nothing is
 * written before WriteRoadChart, the last step, which also serves charts that were not read from a
 * file here. IsImportable and ReadChartFile hold separate lists of extensions, which have to
 * agree.
 */
#include "music/import/Importer.h"

#include <algorithm>

#include "engine/audio/AudioDecoder.h"
#include "engine/core/Printable.h"
#include "engine/storage/FileIo.h"
#include "music/SongLoader.h"
#include "music/import/Readers.h"
#include "music/import/StagedFolder.h"
#include "music/import/TextLines.h"

namespace music::import {

namespace fs = std::filesystem;

namespace {

// Text and chart files larger than this are not charts.
constexpr uintmax_t kLargestChartBytes = 64u << 20;

// `bytes` is for use only when this returns true; otherwise `error` names the file and the reason.
bool ReadBytes(const fs::path& file, std::string& bytes, std::string& error) {
  using Outcome = engine::GuardedRead::Outcome;
  switch (engine::ReadGuardedFile(file, kLargestChartBytes, bytes).outcome) {
    case Outcome::read:
      return true;
    case Outcome::missing:
    case Outcome::statusUnknown:
    case Outcome::notRegular:
      error = file.string() + ": not a file";
      return false;
    case Outcome::tooLarge:
      error = file.string() + ": larger than 64 MB; not a chart";
      return false;
    // Leaves the switch for the message below it, as would an outcome that has no case here.
    case Outcome::unreadable:
      break;
  }
  error = file.string() + ": cannot be read (check its permissions)";
  return false;
}

}  // namespace

ImportResult ImportFailure(std::string error) {
  ImportResult r;
  r.error = std::move(error);
  return r;
}

// Sets the flag on top of a plain failure, so `ok` stays false and a caller can tell bad audio
// from a bad chart.
ImportResult AudioFailure(std::string error) {
  ImportResult r = ImportFailure(std::move(error));
  r.audioRefused = true;
  return r;
}

// Judged by name alone, in lower case, so "SONG.OSU" passes. An extension added here needs a
// branch in ReadChartFile too, or the file is accepted and then refused there.
bool IsImportable(const fs::path& file) {
  const std::string ext = Lower(file.extension().string());
  return ext == ".osu" || ext == ".sm" || ext == ".ssc" || ext == ".chart" || ext == ".mid" || ext == ".midi";
}

bool IsAudioFile(const fs::path& file) {
  const std::string ext = Lower(file.extension().string());
  return ext == ".ogg" || ext == ".oga" || ext == ".wav" || ext == ".flac" || ext == ".mp3" || ext == ".opus";
}

// A folder that cannot be opened gives no entries and is reported like one without audio.
fs::path SoleAudioIn(const fs::path& folder, std::string& error) {
  std::vector<fs::path> found;
  std::error_code ec;
  // Hidden files are no songs: a copy from a Mac brings "._song.ogg" beside "song.ogg".
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.is_regular_file(ec) && IsAudioFile(entry.path()) && entry.path().filename().string().front() != '.')
      found.push_back(entry.path());
  std::sort(found.begin(), found.end());
  if (found.size() == 1) {
    // The chart made for it names it inside the folder, and the song loader holds it there: a
    // link leading out is refused now, before any work is spent on it.
    fs::path inside;
    std::string problem;
    // `inside` serves the check only; the path returned is the one found in the folder.
    if (ResolveInsideFolder(folder, found.front().filename().string(), inside, problem)) return found.front();
    error = folder.string() + ": its audio " + problem;
    return {};
  }
  error = found.empty() ? folder.string() + ": no audio file (.ogg, .wav, .flac, .mp3, .opus) in the folder"
                        : folder.string() + ": " + std::to_string(found.size()) +
                              " audio files in the folder; keep one per song or name it in the chart";
  return {};
}

// The bytes are read before the extension is looked at, so an unreadable file reports that first.
// They live only in this call: a reader must copy what it keeps into its chart.
ReadResult ReadChartFile(const fs::path& file, const ImportOptions& options) {
  std::string bytes, error;
  if (!ReadBytes(file, bytes, error)) return ReadFailure(error);
  const std::string ext = Lower(file.extension().string());
  const std::string name = file.string();
  if (ext == ".osu") return ReadOsu(bytes, name);
  if (ext == ".sm" || ext == ".ssc") return ReadStepMania(bytes, name, options.difficulty);
  if (ext == ".chart") return ReadGuitarChart(bytes, name, options.difficulty);
  if (ext == ".mid" || ext == ".midi")
    return ReadMidi({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, name, options.midiTrack);
  return ReadFailure(name + ": not a chart format this game imports (.osu, .sm, .ssc, .chart, .mid)");
}

ImportResult WriteRoadChart(const ImportedChart& chart, const engine::AudioClip& clip, const fs::path& audio, const fs::path& outDir,
                            const ChartSource& source, const RoadSettings& road, const ChartPlacement& placement) {
  // Built before the staged folder is opened, so a chart that gives no road leaves the disk
  // untouched.
  const RoadBuild build = BuildRoad(chart, clip.Frequency(), clip.FrameCount(), road);
  if (!build.ok) return ImportFailure(source.file + ": " + build.error);
  StagedFolder staged;
  std::string error;
  if (!staged.Open(outDir, error)) return ImportFailure(error);
  std::error_code ec;
  // The chart names its audio inside the folder it is read with: audio from elsewhere is copied in.
  fs::path audioReference = audio.filename();
  if (!placement.audioFolder.empty()) {
    // lexically_relative compares path text only, so both sides are made canonical first;
    // otherwise a link or ".." in one of them would give a wrong route. Audio /songs/a/x.ogg with
    // folder /songs/a gives "x.ogg".
    audioReference = fs::weakly_canonical(audio, ec).lexically_relative(fs::weakly_canonical(placement.audioFolder, ec));
  } else if (fs::weakly_canonical(audio.parent_path(), ec) != fs::weakly_canonical(outDir, ec)) {
    // The copy goes to the staged folder under the audio's own file name, which is what
    // `audioReference` already holds.
    if (!CopyFileInBlocks(audio, staged.Path() / audioReference, placement.copyProgress, error))
      return ImportFailure(error + "; the audio was not copied to " + outDir.string());
  }
  ChartText text;
  text.title = engine::Printable(chart.title.empty() ? fs::absolute(outDir).filename().string() : chart.title);
  text.artist = chart.artist;
  text.difficulty = chart.difficultyName;
  text.previewSeconds = chart.previewSeconds;
  // Forward slashes on every platform, so a chart made on Windows names its audio the same way.
  text.audioFile = audioReference.generic_string();
  text.sampleRate = clip.Frequency();
  text.tempo = build.tempo;
  text.tracks = build.tracks;
  text.source = source;
  ImportResult result;
  // The final path, though the file is first written under the staged folder; it holds once Commit
  // has succeeded.
  result.chart = outDir / kChartFileName;
  if (!engine::WriteFileAtomically(staged.Path() / kChartFileName, ChartJson(text), error, engine::NewFileAccess::likeAnyNewFile))
    return ImportFailure(error);
  // Comes after both the audio and chart.json are in place, since it is the step that makes them
  // the song folder.
  if (!staged.Commit(kChartFileName, error)) return ImportFailure(error);
  result.ok = true;
  result.title = text.title;
  result.notices = chart.notices;
  result.notices.insert(result.notices.end(), build.changes.begin(), build.changes.end());
  return result;
}

ImportResult ImportChart(const fs::path& file, const fs::path& outDir, const ImportOptions& options) {
  const ReadResult read = ReadChartFile(file, options);
  if (!read.ok) return ImportFailure(read.error);
  fs::path audio = options.audio;
  // The audio is settled in order: the caller's choice, the file the chart names, then the only
  // audio file in the chart's folder. A named file that does not resolve fails the import and is
  // not replaced by the third choice.
  if (audio.empty() && !read.chart.audioFile.empty()) {
    fs::path named;
    std::string problem;
    // A bare name such as "song.osu" has an empty parent path, which stands for the current
    // folder.
    if (!ResolveInsideFolder(file.parent_path().empty() ? "." : file.parent_path(), read.chart.audioFile, named, problem))
      return ImportFailure(file.string() + ": its audio " + problem);
    audio = named;
  }
  // Reached by every MIDI file without a chosen audio, as ReadMidi sets no audio name.
  if (audio.empty()) {
    std::string error;
    audio = SoleAudioIn(file.parent_path().empty() ? "." : file.parent_path(), error);
    if (audio.empty()) return ImportFailure(file.string() + ": names no audio, and " + error);
  }
  ChartSource source;
  source.file = file.filename().string();
  source.how = "import";
  StampOf(file, source.size, source.mtime);
  ImportedChart chart = read.chart;
  // A title is text to show; older simfiles and MIDI names are often Latin-1 rather than UTF-8.
  chart.title = chart.title.empty() ? engine::Printable(file.stem().string()) : TextAsUtf8(chart.title);
  chart.artist = TextAsUtf8(chart.artist);
  chart.difficultyName = TextAsUtf8(chart.difficultyName);
  // The road needs the audio's rate and length only, which its checked headers give at the same
  // cost for any length of song.
  const engine::AudioLoadResult opened = engine::OpenStreamedClip(audio);
  // Only this failure sets `audioRefused`; a song over the length limit opened well and is an
  // ordinary failure.
  if (!opened) return AudioFailure(opened.error);
  if (const std::string tooLong = SongLengthProblem(*opened.clip, audio); !tooLong.empty()) return ImportFailure(tooLong);
  return WriteRoadChart(chart, *opened.clip, audio, outDir, source, options.road, options.placement);
}

}  // namespace music::import
