// The two ways the progress classes read and write the bound preferences. A missing key is never an
// error: it reads as 0 (false) without being read. Each write saves the store at once.
#pragma once

#include <string_view>

namespace Orvane::Velmora::StoredValue {

int ReadInt(std::string_view key);  // 0 when missing
void WriteInt(std::string_view key, int value);

bool ReadFlag(std::string_view key);  // true exactly when the stored value is 1
void WriteFlag(std::string_view key, bool value);

}  // namespace Orvane::Velmora::StoredValue
