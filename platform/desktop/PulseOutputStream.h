// Our own PulseAudio playback stream (libpulse, threaded main loop; PipeWire serves the same
// API). The mix is rendered on the main loop's thread whenever the server asks for more, and the
// server's timing replies (read index less the sink's latency, at the reply's timestamp) say when
// each frame is heard: no latency is assumed. The frame thread never takes the main loop's lock.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "platform/desktop/OutputStream.h"

struct pa_threaded_mainloop;
struct pa_context;
struct pa_stream;

namespace desktop {

class PulseOutputStream final : public OutputStream {
 public:
  explicit PulseOutputStream(StreamSettings settings) : settings_(settings) {}
  ~PulseOutputStream() override { Close(); }
  PulseOutputStream(const PulseOutputStream&) = delete;
  PulseOutputStream& operator=(const PulseOutputStream&) = delete;

  bool Open(StreamClient& client, std::string* error) override;
  void Close() override;
  std::string Describe() const override;
  bool MeasuresLatency() const override { return true; }

 private:
  static void ContextState(pa_context* context, void* self);
  static void StreamState(pa_stream* stream, void* self);
  static void Write(pa_stream* stream, size_t bytes, void* self);
  static void TimingUpdated(pa_stream* stream, void* self);
  static void Underflowed(pa_stream* stream, void* self);
  static void Moved(pa_stream* stream, void* self);
  // A state changed; `gone`: the server or stream went after playing, which the client hears once.
  void Changed(bool gone, const char* what);
  void AskForTiming();
  std::string Failure(const std::string& what) const;

  StreamSettings settings_;
  StreamClient* client_ = nullptr;
  pa_threaded_mainloop* loop_ = nullptr;
  pa_context* context_ = nullptr;
  pa_stream* stream_ = nullptr;
  bool ready_ = false;      // main loop thread (or with its lock held)
  bool lostTold_ = false;
  int64_t lastTimingAskNs_ = 0;
  mutable std::mutex sinkMutex_;  // the sink's name changes on the main loop's thread when moved
  std::string sink_;
};

}  // namespace desktop
