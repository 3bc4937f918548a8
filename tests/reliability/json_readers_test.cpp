// Every reader of player or designer JSON meets the same bad files: a number too large for a
// double, nesting without end, the wrong kind of value, a folder where the file should be. Each
// is refused with one line that names the file (and the position for what the parser finds);
// none throws or stops the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/JsonFields.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"
#include "game/progress/TrackScriptableObject.h"
#include "game/scenes/level/LevelData.h"
#include "game/services/ServiceSettings.h"
#include "game/services/TavrelInfoHolder.h"
#include "music/SongLoader.h"
#include "storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;

struct Reader {
  const char* name;
  std::string relative;   // where the file sits under the root
  std::string wrongType;  // a file whose one fault is a value of the wrong kind
  std::string wrongTypeField;
  std::size_t limitBytes;  // the largest file it reads; 0 when it has no limit of its own
  // Reads the file under `root`; returns every message it logged or gave back.
  std::function<std::vector<std::string>(const fs::path& root)> read;
};

std::vector<std::string> Logged(const engine::LogCapture& capture) {
  std::vector<std::string> out;
  for (const auto& entry : capture.Entries()) out.push_back(entry.text);
  return out;
}

std::vector<std::string> WithLogged(const engine::LogCapture& capture, const std::string& returned) {
  auto out = Logged(capture);
  if (!returned.empty()) out.push_back(returned);
  return out;
}

const std::string kChartHead =
    R"({"version": 1, "title": "T", "audio": "music.wav", "tempo": [{"start": 0, "bpm": 120}], "tracks": [], )";

std::vector<Reader> Readers() {
  return {
      {"preferences", "prefs.json", R"({"Velmora.Gold": "lots"})", "Velmora.Gold", engine::Preferences::kMaxFileBytes,
       [](const fs::path& root) {
         engine::LogCapture capture;
         engine::Preferences prefs(root / "prefs.json");
         EXPECT_EQ(prefs.Count(), 0) << "a refused file gives the defaults";
         return Logged(capture);
       }},
      {"services settings", "services.json", R"({"adShowSeconds": "long"})", "adShowSeconds", 64 * 1024,
       [](const fs::path& root) {
         engine::LogCapture capture;
         (void)Tavrel::LoadServiceSettings(root / "services.json", [](const char*) { return std::optional<std::string>(); });
         return Logged(capture);
       }},
      {"bundle integration record", std::string(Tavrel::TavrelInfoHolder::kResourcePath) + ".json",
       R"({"type": "TavrelInfoHolder", "isFullyIntegrate": "yes", "ratio": 1, "missing_files": []})", "isFullyIntegrate", 0,
       [](const fs::path& root) {
         engine::LogCapture capture;
         std::string problem;
         (void)Tavrel::LoadTavrelInfoHolder({root}, problem);
         return WithLogged(capture, problem);
       }},
      {"catalogue entry", "Tracks/song.json", R"({"ID": "one", "Title": "T", "Preview": "p", "AudioClip": "a", "Cost": 0})",
       "ID", 0,
       [](const fs::path& root) {
         engine::LogCapture capture;
         std::string problem;
         for (const auto& asset : engine::Resources({root}).LoadAll("Tracks", ".json")) {
           try {
             (void)Orvane::Velmora::TrackScriptableObject::FromAsset(asset);
           } catch (const engine::JsonError& e) {
             problem = e.what();
           }
         }
         return WithLogged(capture, problem);
       }},
      {"level tuning", "level/tuning.json", R"({"speed": "fast"})", "speed", 0,
       [](const fs::path& root) {
         engine::LogCapture capture;
         std::string problem;
         if (const auto asset = engine::Resources({root}).Load("level/tuning.json")) {
           try {
             (void)level_scene::ParseTuning(asset->text, asset->file.string());
           } catch (const engine::JsonError& e) {
             problem = e.what();
           }
         }
         return WithLogged(capture, problem);
       }},
      {"chart", "song/chart.json", kChartHead + R"("sampleRate": "fast"})", "sampleRate", music::kMaxChartBytes,
       [](const fs::path& root) {
         engine::LogCapture capture;
         std::ofstream(root / "song" / "music.wav") << "";
         music::SongLoadOptions options;
         options.decodeAudio = false;
         return WithLogged(capture, music::LoadSong(root / "song", options).error);
       }},
  };
}

struct BadFile {
  const char* name;
  std::function<std::string(const Reader&)> text;  // empty: a folder takes the file's place
  const char* fragment;  // besides the file's name; nullptr when a folder is simply not a file
};

bool OneLine(const std::string& text) { return text.find_first_of("\r\n") == std::string::npos; }

}  // namespace

TEST(JsonReaders, EveryBadFileIsOneLineNamingTheFileNeverACrash) {
  const BadFile bad[] = {
      {"number too large for a double", [](const Reader&) { return std::string("{\"x\":\n 1e400}"); }, "line 2, column"},
      {"nesting without end", [](const Reader&) { return std::string(1000, '['); }, "line 1, column 129"},
      {"not an object", [](const Reader&) { return std::string("[1, 2]"); }, nullptr},
      {"wrong kind of value", [](const Reader& r) { return r.wrongType; }, ""},
      {"a folder at the file's path", nullptr, nullptr},
      {"larger than the reader's limit", [](const Reader& r) { return "{}" + std::string(r.limitBytes, ' '); }, "bytes"},
  };
  for (const Reader& reader : Readers()) {
    for (const BadFile& file : bad) {
      SCOPED_TRACE(std::string(reader.name) + ": " + file.name);
      if (std::string(file.name) == "larger than the reader's limit" && reader.limitBytes == 0) continue;
      testing_support::TempFolder root;
      const fs::path path = root / reader.relative;
      fs::create_directories(path.parent_path());
      if (file.text) root.Write(reader.relative, file.text(reader));
      else fs::create_directories(path);

      const std::vector<std::string> messages = reader.read(root.Path());
      for (const auto& message : messages) EXPECT_TRUE(OneLine(message)) << message;
      const bool isFolder = !file.text;
      if (isFolder && messages.empty()) continue;  // readers that look for files pass a folder by
      ASSERT_FALSE(messages.empty()) << "the file must be refused with a message";
      bool named = false;
      for (const auto& message : messages) {
        const std::string fragment = file.fragment ? file.fragment : "";
        const std::string field = file.text && std::string(file.name) == "wrong kind of value" ? reader.wrongTypeField : "";
        named = named || (message.find(path.string()) != std::string::npos && message.find(fragment) != std::string::npos &&
                          message.find(field) != std::string::npos);
      }
      EXPECT_TRUE(named) << "no message names " << path << (file.fragment ? std::string(" and ") + file.fragment : "")
                         << "; first: " << messages.front();
    }
  }
}
