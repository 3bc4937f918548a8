// A real playthrough under strace: the frame (main) thread must never wait for the disk, so every
// write and fsync of the preferences, and every append to the service records, happens on a
// writer thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "storage/TempFolder.h"

namespace {

struct Call {
  long thread = 0;
  std::string text;
};

std::vector<Call> ReadTrace(const std::filesystem::path& file) {
  std::vector<Call> calls;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    Call call;
    if (fields >> call.thread) {
      call.text = line.substr(line.find_first_not_of(' ', static_cast<size_t>(fields.tellg())));
      calls.push_back(std::move(call));
    }
  }
  return calls;
}

bool IsSync(const std::string& call) {
  for (const char* name : {"fsync(", "fdatasync(", "sync_file_range(", "syncfs("})
    if (call.find(name) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(FrameThreadIo, APlaythroughLeavesEveryDataWriteAndFsyncToWriterThreads) {
  if (std::system("strace -o /dev/null true >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace cannot trace here";
  testing_support::TempFolder data;
  const auto trace = data / "trace.txt";
  const auto prefs = data / "prefs.json";
  const std::string command =
      // LeakSanitizer cannot run under ptrace; sanitizer builds check leaks in the other tests.
      "ASAN_OPTIONS=detect_leaks=0 VELMORA_DATA_DIR='" + data.Path().string() + "' strace -f -qq -y -e trace=execve,write,pwrite64,writev,"
      "fsync,fdatasync,sync_file_range,syncfs -o '" + trace.string() + "' '" VELMORA_BINARY_DIR "/app/velmora' "
      "--headless --autoplay --song 0 --prefs '" + prefs.string() + "' >'" + (data / "out.json").string() + "' 2>/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const auto calls = ReadTrace(trace);
  ASSERT_FALSE(calls.empty());
  // The process strace started (its first call is the execve): its main thread runs the frames.
  ASSERT_NE(calls.front().text.find("execve("), std::string::npos) << calls.front().text;
  const long frameThread = calls.front().thread;
  int frameSyncs = 0, frameDataWrites = 0, writerSyncs = 0, writerRecordWrites = 0;
  std::string frameCalls;
  for (const Call& call : calls) {
    if (call.text.rfind("execve(", 0) == 0) continue;
    const bool sync = IsSync(call.text);
    // Files of the data folder (-y names them); the report on standard output is not one of them.
    const bool dataFile = call.text.find(data.Path().string()) != std::string::npos &&
                          call.text.find("out.json") == std::string::npos;
    const bool record = call.text.find("service-records") != std::string::npos;
    if (call.thread == frameThread) {
      frameSyncs += sync;
      frameDataWrites += dataFile;
      if (sync || dataFile) frameCalls += call.text.substr(0, 120) + "\n";
    } else {
      writerSyncs += sync;
      writerRecordWrites += record;
    }
  }
  EXPECT_EQ(frameSyncs, 0) << frameCalls;
  EXPECT_EQ(frameDataWrites, 0) << frameCalls;
  EXPECT_GT(writerSyncs, 0) << "the preferences were saved on another thread";
  EXPECT_GT(writerRecordWrites, 0) << "the service records were written on other threads";
  // And what the writer saved is the run's outcome.
  const auto report = nlohmann::json::parse(testing_support::ReadText(data / "out.json"));
  const auto saved = nlohmann::json::parse(testing_support::ReadText(prefs));
  EXPECT_EQ(saved.value("HighScore0" + report.at("title").get<std::string>(), -1), report.at("highScore"));
}
