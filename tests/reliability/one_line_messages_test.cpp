// "Every failure is one line": names and bytes taken from a file (a track id, a field name, a
// key, the parser's excerpt of invalid UTF-8) reach messages escaped, through one helper.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/storage/JsonFields.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/Resources.h"
#include "game/progress/TrackScriptableObject.h"
#include "game/services/ServiceSettings.h"
#include "game/uiscript/UiScript.h"
#include "music/SongLoader.h"
#include "storage/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Control characters, line separators and bytes that are not valid UTF-8 come out as \x and two
// hex digits per byte, so the three-byte U+2028 gives three groups. U+0085 and U+2028 are valid
// UTF-8 but still break a line, which is why being valid is not enough to be kept.
TEST(Printable, EscapesWhatBreaksALineAndKeepsReadableText) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"plain text", "plain text"},
      {"a\nb\rc\td", "a\\x0ab\\x0dc\\x09d"},
      {"del \x7f", "del \\x7f"},
      {"caf\xc3\xa9 \xe2\x99\xaa", "caf\xc3\xa9 \xe2\x99\xaa"},  // é ♪ stay
      {"bad \xff byte", "bad \\xff byte"},
      {"cut \xe2\x99", "cut \\xe2\\x99"},            // a sequence the text ends inside
      {"overlong \xc0\xaf", "overlong \\xc0\\xaf"},  // '/' spelt in two bytes
      {"surrogate \xed\xa0\x80", "surrogate \\xed\\xa0\\x80"},
      {"next line \xc2\x85", "next line \\xc2\\x85"},        // U+0085
      {"separator \xe2\x80\xa8", "separator \\xe2\\x80\\xa8"},  // U+2028
  };
  for (const auto& c : cases) EXPECT_EQ(engine::Printable(c.in), c.out) << c.in;
}

// Printable leaves alone exactly the text that is one line of UTF-8.
bool OneLineUtf8(const std::string& text) { return engine::Printable(text) == text; }

// Returns the loader's error, or an empty string if the chart loads. The audio file is empty, so
// decoding is turned off to keep the message about the chart.
std::string ChartError(const fs::path& folder, const std::string& chart) {
  fs::create_directories(folder);
  std::ofstream(folder / "music.wav") << "";
  // Binary mode writes the bytes exactly as the case spells them.
  std::ofstream(folder / "chart.json", std::ios::binary) << chart;
  music::SongLoadOptions options;
  options.decodeAudio = false;
  return music::LoadSong(folder, options).error;
}

// Stops after a comma with the object still open: the caller must add at least one more field and
// the closing brace.
std::string Head() {
  return R"({"version": 1, "title": "T", "audio": "music.wav", "sampleRate": 44100, "tempo": [{"start": 0, "bpm": 120}], )";
}

// Joins the entries logged during the step with newlines and drops the last one. Two entries
// therefore leave a newline inside the result, and the test's one-line check fails.
std::string LoggedBy(const std::function<void()>& step) {
  engine::LogCapture capture;
  step();
  std::string all;
  for (const auto& entry : capture.Entries()) all += entry.text + "\n";
  return all.empty() ? all : all.substr(0, all.size() - 1);
}

// An accepted entry gives an empty string, which the test then reports as a missing message.
std::string CatalogueError(const std::string& text) {
  try {
    (void)Orvane::Velmora::TrackScriptableObject::FromAsset({"Tracks/x.json", "assets/Tracks/x.json", text});
  } catch (const engine::JsonError& e) {
    return e.what();
  }
  return {};
}

}  // namespace

// The lambdas run inside the loop below, while root is still alive. Each chart case has its own
// folder, so no case reads another's files.
TEST(OneLineMessages, NamesFromFilesAreEscaped) {
  testing_support::TempFolder root;
  const struct {
    const char* what;
    std::function<std::string()> message;
    const char* expected;  // the escaped form the message must hold
  } cases[] = {
      {"chart: newline in a track id",
       [&] { return ChartError(root / "a", Head() + R"("tracks": [{"id": "Chi\nps", "events": []}]})"); }, "Chi\\x0aps"},
      {"chart: newline in a field name",
       [&] { return ChartError(root / "b", Head() + R"("tracks": [], "evil\nkey": 1})"); }, "evil\\x0akey"},
      {"chart: invalid UTF-8 quoted by the parser",
       [&] { return ChartError(root / "c", Head() + "\"tracks\": [], \"title\": \"\xff\xfe\"}"); }, "\\xff"},
      {"catalogue entry: newline in a field name", [] { return CatalogueError("{\"ID\": 1, \"Ti\\ntle\": \"x\"}"); },
       "Ti\\x0atle"},
      {"catalogue entry: a control character in a value",
       [] { return CatalogueError("{\"ID\": \"\x7f\", \"Title\": \"x\"}"); }, "\\x7f"},
      {"preferences: DEL in a key",
       [&] {
         // A hex escape takes in every hex digit that follows; y is not one, so the key is k, DEL,
         // y.
         root.Write("prefs.json", "{\"k\x7fy\": \"x\"}");
         return LoggedBy([&] { engine::Preferences prefs(root / "prefs.json"); });
       },
       "k\\x7fy"},
      {"ui script: bytes that are not UTF-8 in a step",
       [] {
         std::string error;
         (void)Orvane::Velmora::ParseUiScript("wait 1 s\n\xff\xfe-click Menu/Play\n", "scripts/a.txt", error);
         return error;
       },
       "scripts/a.txt:2: unknown step '\\xff\\xfe-click'"},
      {"services settings: newline in an unknown field's name",
       [&] {
         // The file holds a backslash and an n; the newline appears only once the JSON is decoded.
         root.Write("services.json", "{\"bad\\nname\": 1}");
         return LoggedBy([&] {
           (void)Tavrel::LoadServiceSettings(root / "services.json", [](const char*) { return std::optional<std::string>(); });
         });
       },
       "name is not shown"},
  };
  for (const auto& c : cases) {
    const std::string message = c.message();
    ASSERT_FALSE(message.empty()) << c.what;
    EXPECT_EQ(message.find('\n'), std::string::npos) << c.what << ": " << message;
    // Works on messages that are already escaped because Printable leaves a backslash as it is:
    // \x0a written out is plain text and passes unchanged, while a raw control byte would make the
    // two differ.
    EXPECT_TRUE(OneLineUtf8(message)) << c.what << ": " << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << c.what << ": " << message;
  }
}
