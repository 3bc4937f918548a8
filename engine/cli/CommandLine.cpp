#include "engine/cli/CommandLine.h"

#include <cctype>
#include <cmath>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <locale>
#include <sstream>
#include <type_traits>

#include "BuildVersion.h"

namespace engine::cli {

namespace {

template <class T>
bool ReadWhole(const std::string& text, T& value) {
  if constexpr (std::is_integral_v<T>) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
  } else {
    // strtod rather than from_chars: the latter's floating-point form is missing from older
    // standard libraries. Leading blanks are refused like any other stray character.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front()))) return false;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> value;
    // Infinities and NaN are never a useful setting, and NaN passes every range comparison.
    return in && in.peek() == std::char_traits<char>::eof() && std::isfinite(value);
  }
}

template <class T>
std::string Show(T value) {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << value;
  return out.str();
}

template <class T>
std::string Expected(T min, T max) {
  const char* kind = std::is_integral_v<T> ? "a whole number" : "a number";
  if (max == std::numeric_limits<T>::max()) return std::string(kind) + " of at least " + Show(min);
  return std::string(kind) + " from " + Show(min) + " to " + Show(max);
}

}  // namespace

std::string VersionText() { return std::string(VELMORA_BUILD_VERSION) + " (commit " + VELMORA_BUILD_COMMIT + ")"; }

template <class T>
CLI::Validator Number(T min, T max) {
  const std::string expected = Expected(min, max);
  return CLI::Validator(
      [min, max, expected](std::string& text) -> std::string {
        T value{};
        if (!ReadWhole(text, value) || value < min || value > max) return "expects " + expected + ", not '" + text + "'";
        return {};
      },
      "");  // the option's own type name says the rest
}

template CLI::Validator Number<int>(int, int);
template CLI::Validator Number<long>(long, long);
template CLI::Validator Number<double>(double, double);
template CLI::Validator Number<float>(float, float);

CommandLine::CommandLine(std::string program, std::string description)
    : program_(std::move(program)), app_(std::move(description), program_) {
  app_.set_help_flag("-h,--help", "show this text and exit");
  app_.set_version_flag("--version", program_ + " " + VersionText(), "show the version and the commit it was built from");
  app_.get_formatter()->column_width(34);
  // An option given twice keeps its last value, as a script that appends to a command line expects.
  app_.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
}

std::optional<int> CommandLine::Parse(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // CLI11 reads its vector form back to front; hand it argv's shape instead.
  std::vector<const char*> argv{program_.c_str()};
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  try {
    app_.parse(static_cast<int>(argv.size()), argv.data());
  } catch (const CLI::CallForHelp&) {
    out << app_.help();
    return 0;
  } catch (const CLI::CallForAllHelp&) {
    out << app_.help("", CLI::AppFormatMode::All);
    return 0;
  } catch (const CLI::CallForVersion& version) {
    out << version.what() << "\n";
    return 0;
  } catch (const CLI::ArgumentMismatch& error) {
    // CLI11 says "--width: 1 required INT missing"; say it the way a person would.
    const std::string what = error.what();
    const auto colon = what.find(": ");
    const bool missing = colon != std::string::npos && what.find("missing", colon) != std::string::npos;
    err << program_ << ": " << (missing ? what.substr(0, colon) + " needs a value" : what) << " (see --help)\n";
    return kUsageError;
  } catch (const CLI::ParseError& error) {
    err << program_ << ": " << error.what() << " (see --help)\n";
    return kUsageError;
  }
  return std::nullopt;
}

std::optional<int> CommandLine::Parse(int argc, const char* const* argv) {
  return Parse(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), std::cout, std::cerr);
}

}  // namespace engine::cli
