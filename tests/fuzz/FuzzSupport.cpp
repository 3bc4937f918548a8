/*
 * Gives the fuzz targets a scratch folder, a file writer and a check on message text. A failed
 * check aborts the process, which is how a fuzzer notices it, and CheckLogMessages applies the
 * same check to log output.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace fuzz {

const std::filesystem::path& Scratch() {
  static const std::filesystem::path folder = [] {
    // The process id keeps parallel runs out of each other's folder.
    std::filesystem::path made = std::filesystem::temp_directory_path() / ("velmora-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(made);
    return made;
  }();
  // Registered only once the path is built, so the clean-up runs before the path's own destructor
  // (exit handlers run in reverse order of registration).
  static const bool removedAtExit = [] {
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(folder, ignored);
    });
    return true;
  }();
  (void)removedAtExit;
  return folder;
}

// Empties the folder but keeps it, since Scratch creates it just once.
void ResetScratch() {
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(Scratch(), ignored))
    std::filesystem::remove_all(entry.path(), ignored);
}

void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

void ExpectOneLine(std::string_view message) {
  bool ok = true;
  // Newlines fall below 0x20; the unsigned type lets UTF-8 bytes from 0x80 up pass.
  for (const unsigned char c : message) ok = ok && c >= 0x20 && c != 0x7f;
  try {
    (void)nlohmann::json(std::string(message)).dump();  // refuses bytes that are not UTF-8
  } catch (const nlohmann::json::exception&) {
    ok = false;
  }
  if (ok) return;
  // Replaces invalid bytes, as a strict dump would throw again here.
  std::fprintf(stderr, "message is not one line of UTF-8 text: %s\n", nlohmann::json(std::string(message)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  std::abort();
}

void CheckLogMessages() {
  // A static, so repeated calls add a single sink.
  static const int sink = engine::Log::AddSink([](engine::LogChannel, std::string_view text) { ExpectOneLine(text); },
                                               false);
  (void)sink;
}

}  // namespace fuzz
