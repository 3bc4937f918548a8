/*
 * Routes each message through the installed sinks, newest first, and on to standard error if no
 * sink stops it. The terminal side filters by level and remembers what it has shown, so that
 * repeats are counted instead of printed. LogCapture is a sink tied to an object's lifetime: it
 * registers itself on construction and unregisters on destruction. The sink list and the terminal
 * state are shared by the whole process, and nothing here locks them.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

namespace engine {

namespace {
struct SinkEntry {
  int id;
  Log::Sink sink;
  bool passThrough;
};

// The log is the engine's one process-wide service: every layer, static helpers included, writes to it.
std::vector<SinkEntry>& Sinks() {
  // Built on first use, so code that logs during static initialisation already finds a list.
  static std::vector<SinkEntry> sinks;
  return sinks;
}
int nextSinkId = 1;

struct Terminal {
  LogChannel lowest = LogChannel::Warning;
  // How often each message shown so far has come; bounded so a flood of distinct texts cannot
  // grow it without end (past the bound new texts are shown and not remembered).
  std::map<std::pair<LogChannel, std::string>, long, std::less<>> seen;
  static constexpr size_t kRemembered = 4096;
};
Terminal& TheTerminal() {
  static Terminal terminal;
  return terminal;
}

void Print(LogChannel channel, std::string_view message) {
  // A string_view need not end in a null character, so the precision passes the length along.
  std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(ChannelName(channel).size()), ChannelName(channel).data(),
               static_cast<int>(message.size()), message.data());
}

void WriteToTerminal(LogChannel channel, std::string_view message) {
  Terminal& terminal = TheTerminal();
  // Relies on the enum's order, Info < Warning < Error.
  if (channel < terminal.lowest) return;
  // The channel is part of the key: the same text sent as a warning and as an error is shown once
  // for each.
  auto key = std::make_pair(channel, std::string(message));
  if (auto it = terminal.seen.find(key); it != terminal.seen.end()) {
    ++it->second;
    return;
  }
  if (terminal.seen.size() < Terminal::kRemembered) terminal.seen.emplace(std::move(key), 1);
  Print(channel, message);
}
}  // namespace

std::string_view ChannelName(LogChannel channel) {
  switch (channel) {
    case LogChannel::Info: return "info";
    case LogChannel::Warning: return "warning";
    case LogChannel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogChannel channel, std::string_view message) {
  auto& sinks = Sinks();
  for (auto it = sinks.rbegin(); it != sinks.rend(); ++it) {
    it->sink(channel, message);
    // A sink without pass-through ends the walk, which keeps the message from older sinks and from
    // the terminal alike.
    if (!it->passThrough) return;
  }
  WriteToTerminal(channel, message);
}

void Log::SetTerminalLevel(LogChannel lowest) { TheTerminal().lowest = lowest; }

void Log::ReportRepeats() {
  for (auto& [key, count] : TheTerminal().seen) {
    if (count < 2) continue;
    // Said as a note, so that a fault still reads as one error line.
    Print(LogChannel::Warning, "the " + std::string(ChannelName(key.first)) + " \"" + key.second + "\" came " +
                                   std::to_string(count) + " times in all");
    // Set back to 1 rather than erased: the text stays known, so later repeats are still held
    // back, and a second report with no new repeats says nothing about it.
    count = 1;
  }
}

int Log::AddSink(Sink sink, bool passThrough) {
  const int id = nextSinkId++;
  Sinks().push_back({id, std::move(sink), passThrough});
  return id;
}

void Log::RemoveSink(int id) {
  auto& sinks = Sinks();
  sinks.erase(std::remove_if(sinks.begin(), sinks.end(), [id](const SinkEntry& e) { return e.id == id; }),
              sinks.end());
}

// The sink holds this object's address, which must therefore stay the same until the destructor
// removes the sink.
LogCapture::LogCapture(bool echo)
    : id_(Log::AddSink([this](LogChannel c, std::string_view m) { entries_.push_back({c, std::string(m)}); },
                       echo)) {}

LogCapture::~LogCapture() { Log::RemoveSink(id_); }

std::vector<std::string> LogCapture::Texts(LogChannel channel) const {
  std::vector<std::string> out;
  for (const auto& e : entries_)
    if (e.channel == channel) out.push_back(e.text);
  return out;
}

int LogCapture::Count(LogChannel channel) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [channel](const Entry& e) { return e.channel == channel; }));
}

bool LogCapture::Contains(std::string_view fragment) const {
  return std::any_of(entries_.begin(), entries_.end(),
                     [fragment](const Entry& e) { return e.text.find(fragment) != std::string::npos; });
}

}  // namespace engine
