// chartfixtures: writes a folder of four songs, one each imported from .osu, .sm, .chart and .mid,
// over a copy of one audio file of known tempo (a demo song's), to try the song folder with.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioDecoder.h"
#include "engine/cli/CommandLine.h"
#include "tools/chartfixtures/ForeignCharts.h"

namespace fs = std::filesystem;

// Measures the audio first, since its length decides how far the notes run, then writes one folder
// per format from the same Beats, changing only the title. It returns 1 on the first decode or
// write failure; songs finished before that stay on disk.
int main(int argc, char** argv) {
  engine::cli::CommandLine cli("chartfixtures", "Writes one .osu, .sm, .chart and .mid song over an audio file of known tempo.");
  CLI::App& app = cli.App();
  std::string audio, out;
  chartfixtures::Beats beats;
  app.add_option("--audio", audio, "the audio to chart over (copied into each song)")->required()->check(CLI::ExistingFile);
  app.add_option("--bpm", beats.bpm, "its tempo")->required()->check(engine::cli::Number(20.0, 400.0));
  app.add_option("--first-beat", beats.firstBeatSeconds, "where its beat 0 sits, in seconds")->check(engine::cli::Number(0.0, 60.0));
  app.add_option("--out", out, "the folder to write the four song folders into")->required();
  if (auto stop = cli.Parse(argc, argv)) return *stop;

  const engine::AudioLoadResult decoded = engine::LoadAudioClip(audio);
  if (!decoded) {
    std::fprintf(stderr, "chartfixtures: %s\n", decoded.error.c_str());
    return 1;
  }
  beats.seconds = decoded.clip->LengthSeconds();
  // The bare file name, because each chart lies beside its own copy of the audio.
  beats.audio = fs::path(audio).filename().string();
  struct Song {
    const char* folder;
    const char* file;
  };
  for (const Song& song : {Song{"osu-song", "song.osu"}, Song{"sm-song", "song.sm"}, Song{"chart-song", "notes.chart"}, Song{"midi-song", "song.mid"}}) {
    const fs::path folder = fs::path(out) / song.folder;
    // This call and the copy report failure by throwing, as no error_code is passed. Overwriting
    // lets the tool run again over the same output folder.
    fs::create_directories(folder);
    fs::copy_file(audio, folder / beats.audio, fs::copy_options::overwrite_existing);
    beats.title = std::string("Fixture ") + song.folder;
    // Binary mode keeps line ends and MIDI bytes unchanged on every platform.
    std::ofstream file(folder / song.file, std::ios::binary | std::ios::trunc);
    // The extension picks the writer, and whatever matches none of the three text formats is
    // written as MIDI. A new format needs both an entry in the list and a branch here.
    const std::string ext = fs::path(song.file).extension().string();
    if (ext == ".osu") file << chartfixtures::OsuChart(beats);
    else if (ext == ".sm") file << chartfixtures::StepManiaChart(beats);
    else if (ext == ".chart") file << chartfixtures::GuitarChart(beats);
    else {
      const auto bytes = chartfixtures::MidiFile(beats);
      file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // A file that could not be opened is caught here as well, since the stream stays in its failed
    // state through the writes.
    if (!file) {
      std::fprintf(stderr, "chartfixtures: %s: write failed\n", (folder / song.file).string().c_str());
      return 1;
    }
    std::printf("%s\n", (folder / song.file).string().c_str());
  }
  return 0;
}
