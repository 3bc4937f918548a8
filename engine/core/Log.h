// The engine's log: information, warning and error channels. Messages go to every installed sink;
// with none installed they go to standard error. Tests install a LogCapture to read them.
//
// Standard error shows warnings and errors unless the terminal level is lowered (--verbose), and
// shows a message only the first time: a fault that repeats every frame or every save is one line,
// and ReportRepeats() (called at quit) says how often each one came back.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogChannel { Info, Warning, Error };

std::string_view ChannelName(LogChannel channel);

class Log {
 public:
  using Sink = std::function<void(LogChannel, std::string_view)>;

  static void Info(std::string_view message) { Write(LogChannel::Info, message); }
  static void Warning(std::string_view message) { Write(LogChannel::Warning, message); }
  static void Error(std::string_view message) { Write(LogChannel::Error, message); }
  static void Write(LogChannel channel, std::string_view message);

  // Sinks are kept in a stack: the newest decides whether the message also goes to the older ones.
  static int AddSink(Sink sink, bool passThrough);
  static void RemoveSink(int id);

  // The least important channel standard error shows (Warning unless changed).
  static void SetTerminalLevel(LogChannel lowest);
  // One line per message that standard error held back as a repeat, with how often it came.
  static void ReportRepeats();
};

// Records every message written while it lives (and keeps them off the terminal unless echo is set).
class LogCapture {
 public:
  struct Entry {
    LogChannel channel;
    std::string text;
  };

  explicit LogCapture(bool echo = false);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Entry>& Entries() const { return entries_; }
  std::vector<std::string> Texts(LogChannel channel) const;
  int Count(LogChannel channel) const;
  bool Contains(std::string_view fragment) const;
  void Clear() { entries_.clear(); }

 private:
  std::vector<Entry> entries_;
  int id_;
};

}  // namespace engine
