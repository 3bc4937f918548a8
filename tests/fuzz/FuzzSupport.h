// What every fuzz target shares: a scratch folder for readers that take a file, and the promise
// checked on every input besides "no crash": each message a reader logs or returns is one line
// of valid UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/storage/JsonFields.h"

namespace fuzz {

// A folder of this process, made on first use and emptied by Reset().
const std::filesystem::path& Scratch();
// Removes everything in Scratch() (readers that move damaged files aside leave them there).
void ResetScratch();
void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size);

// Aborts (a finding) when `message` holds a line break, another control character or bytes that
// are not UTF-8.
void ExpectOneLine(std::string_view message);
// Runs a designer-data reader: it may refuse the input with a JsonError, in one line.
template <class Read>
void ReadOrRefuseInOneLine(Read read) {
  try {
    read();
  } catch (const engine::JsonError& e) {
    ExpectOneLine(e.what());
  }
}

// Sends every engine log message through ExpectOneLine and keeps them off the terminal.
void CheckLogMessages();

}  // namespace fuzz
