// Table cases as gtest parameters. ctest names a parameterised case after what gtest prints for its
// parameter, and without a printer gtest prints a struct as its raw bytes (padding and pointers
// included), so the names change from build to build. Each case type therefore has a Describe(case)
// whose text tells its cases apart, and a PrintTo that prints CaseLabel(Describe(case)).
#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace catcher_test {

// Letters and digits kept; a minus sign spelt out (so -1 and 1 stay apart); any other run of
// characters becomes one underscore.
inline std::string CaseLabel(std::string_view label) {
  std::string out;
  for (char ch : label) {
    if (std::isalnum(static_cast<unsigned char>(ch))) {
      out += ch;
    } else if (ch == '-') {
      if (!out.empty() && out.back() != '_') out += '_';
      out += "minus";
    } else if (!out.empty() && out.back() != '_') {
      out += '_';
    }
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out;
}

}  // namespace catcher_test
