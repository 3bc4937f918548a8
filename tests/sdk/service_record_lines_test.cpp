// A service-record file holds whole lines only: a torn tail left by an older run is cut when the
// file opens, and a write the disk cuts short is taken back.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "audio/AudioTestFiles.h"
#include "sdk/record/JsonLinesRecorder.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Every line parses as a JSON object and the file ends with a line break.
void ExpectWholeLines(const std::string& text) {
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) EXPECT_TRUE(nlohmann::json::accept(line)) << line;
}

TEST(ServiceRecordLines, ATornTailIsCutWhenTheFileOpens) {
  const std::string whole = R"({"time":"2027-01-04T10:00:00.000Z","record":"start"})" "\n";
  struct Case {
    const char* name;
    std::string before;
    std::string kept;
  } cases[] = {
      {"no file", "", ""},
      {"whole lines", whole + whole, whole + whole},
      {"a torn line after whole ones", whole + R"({"time":"2027-01-04)", whole},
      {"only a torn line", R"({"time":"2027)", ""},
      {"a torn line longer than a read", whole + std::string(10000, 'x'), whole},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    audio_test::ScratchFolder scratch("record-lines");
    const fs::path file = scratch.path() / "records.jsonl";
    if (!c.before.empty()) std::ofstream(file, std::ios::binary) << c.before;
    sdk::JsonLinesRecorder recorder;
    recorder.Open(file);
    recorder.Record("next");
    recorder.Close();
    const std::string after = Read(file);
    EXPECT_EQ(after.substr(0, c.kept.size()), c.kept);
    ExpectWholeLines(after);
  }
}

TEST(ServiceRecordLines, AWriteTheDiskCutsShortIsTakenBack) {
  audio_test::ScratchFolder scratch("record-full");
  const fs::path file = scratch.path() / "records.jsonl";
  sdk::JsonLinesRecorder recorder;
  recorder.Open(file);
  recorder.Record("first");
  const auto size = static_cast<rlim_t>(fs::file_size(file));
  // A file-size limit a few bytes past the end makes the next write stop part way, as a full disk does.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit tight = saved;
  tight.rlim_cur = size + 20;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
  recorder.Record("cut short", {{"padding", std::string(200, 'p')}});
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &saved), 0);
  std::signal(SIGXFSZ, SIG_DFL);
  EXPECT_EQ(fs::file_size(file), size) << "the part that was written is taken back";
  recorder.Record("after");
  recorder.Close();
  ExpectWholeLines(Read(file));
}

}  // namespace
