/*
 * Plays the client's mix through a PulseAudio server, using the library's threaded main loop. Open
 * connects a context, then a stream, and waits under the loop lock until each is ready. From then
 * on the loop's thread runs the callbacks: Write pulls sound from the client, and timing replies
 * become heard readings. The loop lock guards what Open, Close and the callbacks share, while
 * sink_ has its own mutex so that Describe needs no loop. Close also cleans up after a failed
 * Open.
 */
#include "platform/desktop/PulseOutputStream.h"

#ifdef VELMORA_HAVE_PULSE
#include <pulse/pulseaudio.h>
#include <sys/time.h>

#include <chrono>
#include <vector>

namespace desktop {

namespace {

constexpr int64_t kTimingEveryNs = 20'000'000;  // a fresh timing reply at least this often while playing
constexpr pa_usec_t kConnectTimeoutUs = 3'000'000;

int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The server stamps its replies with the wall clock; the heard clock runs on the steady one.
int64_t SteadyFromWall(const timeval& stamp) {
  timeval now{};
  gettimeofday(&now, nullptr);
  // Only the difference of two wall times is used, because the clocks have different epochs. The
  // microsecond part may be negative: 10.1 s less 9.9 s is 1,000,000 - 800,000 = 200,000.
  const int64_t ageUs = (static_cast<int64_t>(now.tv_sec) - stamp.tv_sec) * 1'000'000 + (now.tv_usec - stamp.tv_usec);
  return SteadyNs() - ageUs * 1000;
}

// Shared by Open's wait and its timer callback, both under the loop lock, so the flag need not be
// atomic.
struct Waiter {
  pa_threaded_mainloop* loop;
  bool timedOut = false;
};

void TimedOut(pa_mainloop_api*, pa_time_event*, const timeval*, void* userdata) {
  auto* waiter = static_cast<Waiter*>(userdata);
  waiter->timedOut = true;
  pa_threaded_mainloop_signal(waiter->loop, 0);
}

}  // namespace

std::string PulseOutputStream::Failure(const std::string& what) const {
  // Reads the error from the live context, so Open builds its message before calling Close.
  return what + ": " + (context_ ? pa_strerror(pa_context_errno(context_)) : "no context");
}

std::string PulseOutputStream::Describe() const {
  std::lock_guard lock(sinkMutex_);
  return "PulseAudio sink '" + (sink_.empty() ? std::string("?") : sink_) + "'";
}

void PulseOutputStream::Changed(bool gone, const char* what) {
  // A loss is told once per Open, and only after Open has succeeded; earlier failures go into its
  // `error`. The flag matters because the context and the stream can both report the same loss.
  if (gone && ready_ && !lostTold_) {
    lostTold_ = true;
    client_->Lost(Failure(what));
  }
  pa_threaded_mainloop_signal(loop_, 0);  // Open may be waiting for this change
}

void PulseOutputStream::ContextState(pa_context* context, void* self) {
  const pa_context_state_t state = pa_context_get_state(context);
  static_cast<PulseOutputStream*>(self)->Changed(state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED,
                                                 "the PulseAudio server went away");
}

void PulseOutputStream::StreamState(pa_stream* stream, void* self) {
  const pa_stream_state_t state = pa_stream_get_state(stream);
  static_cast<PulseOutputStream*>(self)->Changed(state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED,
                                                 "the PulseAudio stream ended");
}

void PulseOutputStream::Write(pa_stream* stream, size_t bytes, void* self) {
  auto* me = static_cast<PulseOutputStream*>(self);
  const size_t frameBytes = static_cast<size_t>(me->settings_.channels) * sizeof(float);
  while (bytes >= frameBytes) {
    void* data = nullptr;
    // Whole frames only. `room` goes in as the wish and comes back as what the library grants,
    // which may be less, so the loop goes on until the request is filled.
    size_t room = bytes - bytes % frameBytes;
    if (pa_stream_begin_write(stream, &data, &room) < 0 || !data || room < frameBytes) break;
    room -= room % frameBytes;
    // Renders straight into the library's buffer; the same pointer must then go to
    // pa_stream_write.
    me->client_->Render(static_cast<float*>(data), static_cast<int>(room / frameBytes));
    if (pa_stream_write(stream, data, room, nullptr, 0, PA_SEEK_RELATIVE) < 0) break;
    bytes -= room;
  }
  me->AskForTiming();
}

void PulseOutputStream::AskForTiming() {
  const int64_t now = SteadyNs();
  if (now - lastTimingAskNs_ < kTimingEveryNs) return;
  // Noted before asking, so a refused request also waits out the interval.
  lastTimingAskNs_ = now;
  // The reply comes to TimingUpdated (the latency update callback), as the automatic ones do.
  if (pa_operation* op = pa_stream_update_timing_info(stream_, nullptr, nullptr)) pa_operation_unref(op);
}

void PulseOutputStream::TimingUpdated(pa_stream* stream, void* self) {
  auto* me = static_cast<PulseOutputStream*>(self);
  const pa_timing_info* timing = pa_stream_get_timing_info(stream);
  // Without a usable index no reading is passed on, rather than a wrong one.
  if (!timing || timing->read_index_corrupt) return;
  const int frameBytes = me->settings_.channels * static_cast<int>(sizeof(float));
  me->client_->Heard(heard_clock::FromServerTiming(timing->read_index, timing->sink_usec, frameBytes,
                                                    me->settings_.rate, SteadyFromWall(timing->timestamp),
                                                    timing->playing != 0));
}

void PulseOutputStream::Underflowed(pa_stream*, void* self) { static_cast<PulseOutputStream*>(self)->client_->Underflow(); }

void PulseOutputStream::Moved(pa_stream* stream, void* self) {
  auto* me = static_cast<PulseOutputStream*>(self);
  const char* name = pa_stream_get_device_name(stream);
  const std::string sink = name ? name : "?";
  {
    // Scoped so that the mutex is free again when the client is called, which may use Describe.
    std::lock_guard lock(me->sinkMutex_);
    me->sink_ = sink;
  }
  me->client_->Note("Audio: moved to the PulseAudio sink '" + sink + "'");
  // Clears the interval so the new sink's latency is asked for at once.
  me->lastTimingAskNs_ = 0;
  me->AskForTiming();
}

bool PulseOutputStream::Open(StreamClient& client, std::string* error) {
  Close();
  // Set before any callback is installed, as Render can be called while Open is still waiting.
  client_ = &client;
  loop_ = pa_threaded_mainloop_new();
  if (!loop_) {
    *error = "PulseAudio: could not make a main loop";
    return false;
  }
  pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
  context_ = pa_context_new(api, "Velmora");
  if (!context_) {
    *error = "PulseAudio: could not make a context";
    Close();
    return false;
  }
  pa_context_set_state_callback(context_, &PulseOutputStream::ContextState, this);
  // NOAUTOSPAWN makes a missing server a failure instead of starting one.
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    *error = Failure("PulseAudio: no server");
    Close();
    return false;
  }
  // Taken before the thread starts, so no callback runs until Open waits and thereby releases the
  // lock.
  pa_threaded_mainloop_lock(loop_);
  if (pa_threaded_mainloop_start(loop_) < 0) {
    pa_threaded_mainloop_unlock(loop_);
    *error = "PulseAudio: could not start the main loop";
    Close();
    return false;
  }
  Waiter waiter{loop_};
  timeval deadline{};
  // One deadline covers both waits: the stream gets what the context left of the 3 s.
  pa_time_event* timer = api->time_new(api, pa_timeval_add(pa_gettimeofday(&deadline), kConnectTimeoutUs), &TimedOut, &waiter);
  // The signal does not say what changed, so the conditions are tested again after each wake.
  // done() decides at the end, so a connection that became ready as the timer fired still counts.
  auto waitFor = [&](auto done, auto failed) {
    while (!done() && !failed() && !waiter.timedOut) pa_threaded_mainloop_wait(loop_);
    return done();
  };
  bool ok = waitFor([&] { return pa_context_get_state(context_) == PA_CONTEXT_READY; },
                    [&] { return !PA_CONTEXT_IS_GOOD(pa_context_get_state(context_)); });
  if (!ok) {
    *error = waiter.timedOut ? std::string("PulseAudio: the server did not answer within 3 s") : Failure("PulseAudio: no server");
  } else {
    const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, static_cast<uint32_t>(settings_.rate),
                              static_cast<uint8_t>(settings_.channels)};
    stream_ = pa_stream_new(context_, "Velmora", &spec, nullptr);
    if (!stream_) {
      *error = Failure("PulseAudio: could not make a stream");
      ok = false;
    }
  }
  if (ok) {
    // Callbacks go on before connecting, so that no state change or first request is missed.
    pa_stream_set_state_callback(stream_, &PulseOutputStream::StreamState, this);
    pa_stream_set_write_callback(stream_, &PulseOutputStream::Write, this);
    pa_stream_set_latency_update_callback(stream_, &PulseOutputStream::TimingUpdated, this);
    pa_stream_set_underflow_callback(stream_, &PulseOutputStream::Underflowed, this);
    pa_stream_set_moved_callback(stream_, &PulseOutputStream::Moved, this);
    const uint32_t frameBytes = static_cast<uint32_t>(settings_.channels) * sizeof(float);
    pa_buffer_attr attr{};
    // The value -1 leaves a field to the server. The target length and request size are ours, in
    // bytes: the default 3528 and 441 stereo float frames give 28224 and 3528.
    attr.maxlength = static_cast<uint32_t>(-1);
    attr.tlength = static_cast<uint32_t>(settings_.bufferFrames) * frameBytes;
    attr.prebuf = static_cast<uint32_t>(-1);
    attr.minreq = static_cast<uint32_t>(settings_.requestFrames) * frameBytes;
    attr.fragsize = static_cast<uint32_t>(-1);
    const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_AUTO_TIMING_UPDATE | PA_STREAM_INTERPOLATE_TIMING);
    if (pa_stream_connect_playback(stream_, nullptr, &attr, flags, nullptr, nullptr) < 0) {
      *error = Failure("PulseAudio: could not start a stream");
      ok = false;
    } else {
      ok = waitFor([&] { return pa_stream_get_state(stream_) == PA_STREAM_READY; },
                   [&] { return !PA_STREAM_IS_GOOD(pa_stream_get_state(stream_)); });
      if (!ok) *error = waiter.timedOut ? std::string("PulseAudio: the stream did not start within 3 s")
                                        : Failure("PulseAudio: the stream did not start");
    }
  }
  // The timer points at `waiter` on this stack, so it must go before Open returns.
  api->time_free(timer);
  if (ok) {
    // From here on a failure is reported through Lost.
    ready_ = true;
    const char* name = pa_stream_get_device_name(stream_);
    std::lock_guard lock(sinkMutex_);
    sink_ = name ? name : "?";
  }
  pa_threaded_mainloop_unlock(loop_);
  // Comes after the unlock because Close stops the loop's thread, which must not be done while
  // holding the lock.
  if (!ok) Close();
  return ok;
}

void PulseOutputStream::Close() {
  // A null loop_ marks a closed stream, so repeated calls do nothing; the checks below handle a
  // half-finished Open.
  if (!loop_) return;
  pa_threaded_mainloop_lock(loop_);
  ready_ = false;
  if (stream_) {
    // Detached first, so that disconnecting does not call back into this object.
    pa_stream_set_state_callback(stream_, nullptr, nullptr);
    pa_stream_set_write_callback(stream_, nullptr, nullptr);
    pa_stream_set_latency_update_callback(stream_, nullptr, nullptr);
    pa_stream_set_underflow_callback(stream_, nullptr, nullptr);
    pa_stream_set_moved_callback(stream_, nullptr, nullptr);
    pa_stream_disconnect(stream_);
    pa_stream_unref(stream_);
    stream_ = nullptr;
  }
  // The stream was made on this context, so it is released first.
  if (context_) {
    pa_context_set_state_callback(context_, nullptr, nullptr);
    pa_context_disconnect(context_);
    pa_context_unref(context_);
    context_ = nullptr;
  }
  pa_threaded_mainloop_unlock(loop_);
  // Waits for the loop's thread to end, which needs the lock free. Called from a callback it would
  // wait for itself.
  pa_threaded_mainloop_stop(loop_);
  pa_threaded_mainloop_free(loop_);
  loop_ = nullptr;
  lostTold_ = false;
  // Cleared only once the thread has ended, so no callback can meet a null client.
  client_ = nullptr;
}

}  // namespace desktop

#endif  // VELMORA_HAVE_PULSE
