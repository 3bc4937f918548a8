// Small text helpers the line-based chart readers share.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace music::import {

std::string_view Trim(std::string_view text);
std::vector<std::string_view> Split(std::string_view text, char separator);
// A whole number / a finite number, or nothing when the text is not exactly one.
std::optional<long long> ParseInteger(std::string_view text);
std::optional<double> ParseNumber(std::string_view text);
// Lines of a text, with "\r\n" or "\n" endings and a leading UTF-8 byte-order mark removed.
std::vector<std::string_view> Lines(std::string_view text);
// Text of a chart file as UTF-8: valid UTF-8 stays as it is; anything else is taken as Windows-1252
// (Latin-1 with its printable 0x80-0x9f), what the editors of such files wrote before UTF-8.
std::string TextAsUtf8(std::string_view text);
// Lower-case ASCII copy.
std::string Lower(std::string_view text);

}  // namespace music::import
