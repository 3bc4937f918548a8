// `synccheck record`: records a PulseAudio source (by default the default sink's monitor) as raw
// float stereo at 44100 Hz, with a timing file that says when each recorded frame was played.
//
// The monitor hands a frame over when the sink renders it, which is the sink's latency before the
// sink plays it; our record stream's own timing (the server's write index and the source's
// latency, at the reply's timestamp) says when a frame was captured, and the same reply carries
// the monitored sink's latency at that moment. Each timing row gives both, so the comparing step
// can put every frame at its playing moment.
#include <pulse/pulseaudio.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>

#include "engine/cli/CommandLine.h"
#include "tools/synccheck/Commands.h"
#include "tools/synccheck/SteadyClock.h"

namespace synccheck {

namespace {

constexpr int kRate = 44100;
constexpr int kFrameBytes = 2 * static_cast<int>(sizeof(float));
std::atomic<bool> stopRequested{false};

void Stop(int) { stopRequested = true; }

struct Recorder {
  pa_mainloop* loop = nullptr;
  pa_context* context = nullptr;
  pa_stream* stream = nullptr;
  std::string source;
  std::ofstream audio, times;
  int64_t frames = 0;
  bool failed = false;
  std::string error;
};

void Timing(pa_stream* stream, void* self) {
  auto* r = static_cast<Recorder*>(self);
  const pa_timing_info* t = pa_stream_get_timing_info(stream);
  if (!t || t->write_index_corrupt) return;
  // The frame being captured at the reply's timestamp: what the server has written to us, and
  // what the source holds beyond that.
  const double capturing = static_cast<double>(t->write_index) / kFrameBytes + t->source_usec * 1e-6 * kRate;
  char line[160];
  // For a monitor the server adds the sink's latency at the same moment: the frame captured
  // now is played that much later.
  std::snprintf(line, sizeof(line), "%.3f %.9f %llu %llu\n", capturing, SteadyFromWall(t->timestamp),
                static_cast<unsigned long long>(t->sink_usec), static_cast<unsigned long long>(t->source_usec));
  r->times << line;
}

void Read(pa_stream* stream, size_t, void* self) {
  auto* r = static_cast<Recorder*>(self);
  const void* data = nullptr;
  size_t bytes = 0;
  while (pa_stream_readable_size(stream) > 0) {
    if (pa_stream_peek(stream, &data, &bytes) < 0) return;
    if (bytes == 0) break;
    if (data) {
      r->audio.write(static_cast<const char*>(data), static_cast<std::streamsize>(bytes));
    } else {
      // A hole in the server's buffer: silence keeps the frame count true.
      const std::string zeros(bytes, '\0');
      r->audio.write(zeros.data(), static_cast<std::streamsize>(bytes));
    }
    r->frames += static_cast<int64_t>(bytes) / kFrameBytes;
    pa_stream_drop(stream);
  }
}

void Tick(pa_mainloop_api* api, pa_time_event* event, const timeval*, void* self) {
  auto* r = static_cast<Recorder*>(self);
  if (r->stream && pa_stream_get_state(r->stream) == PA_STREAM_READY) {
    if (pa_operation* op = pa_stream_update_timing_info(r->stream, nullptr, nullptr)) pa_operation_unref(op);
  }
  timeval next{};
  api->time_restart(event, pa_timeval_add(pa_gettimeofday(&next), 50'000));
}

void StreamState(pa_stream* stream, void* self) {
  auto* r = static_cast<Recorder*>(self);
  const pa_stream_state_t state = pa_stream_get_state(stream);
  if ((state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) && !stopRequested) {
    r->failed = true;
    r->error = std::string("the record stream ended: ") + pa_strerror(pa_context_errno(r->context));
  }
}

void ContextState(pa_context* context, void* self) {
  auto* r = static_cast<Recorder*>(self);
  const pa_context_state_t state = pa_context_get_state(context);
  if ((state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) && !stopRequested) {
    r->failed = true;
    r->error = std::string("no PulseAudio server: ") + pa_strerror(pa_context_errno(context));
    return;
  }
  if (state != PA_CONTEXT_READY) return;
  const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, kRate, 2};
  r->stream = pa_stream_new(context, "synccheck recorder", &spec, nullptr);
  pa_stream_set_state_callback(r->stream, &StreamState, r);
  pa_stream_set_read_callback(r->stream, &Read, r);
  pa_stream_set_latency_update_callback(r->stream, &Timing, r);
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<uint32_t>(-1);
  attr.fragsize = static_cast<uint32_t>(kRate / 200 * kFrameBytes);  // 5 ms: frames reach us soon
  const auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_AUTO_TIMING_UPDATE);
  if (pa_stream_connect_record(r->stream, r->source.c_str(), &attr, flags) < 0) {
    r->failed = true;
    r->error = std::string("cannot record ") + r->source + ": " + pa_strerror(pa_context_errno(context));
  }
}

int Record(const std::string& source, const std::string& prefix, double seconds) {
  Recorder r;
  r.source = source;
  r.audio.open(prefix + ".raw", std::ios::binary);
  r.times.open(prefix + ".times");
  if (!r.audio || !r.times) {
    std::fprintf(stderr, "synccheck record: cannot write %s.raw / %s.times\n", prefix.c_str(), prefix.c_str());
    return 1;
  }
  r.times << "# capturing_frame steady_s sink_latency_us source_latency_us (source " << source << ")\n";
  std::signal(SIGINT, &Stop);
  std::signal(SIGTERM, &Stop);
  r.loop = pa_mainloop_new();
  pa_mainloop_api* api = pa_mainloop_get_api(r.loop);
  r.context = pa_context_new(api, "synccheck");
  pa_context_set_state_callback(r.context, &ContextState, &r);
  if (pa_context_connect(r.context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    std::fprintf(stderr, "synccheck record: no PulseAudio server (%s)\n", pa_strerror(pa_context_errno(r.context)));
    return 1;
  }
  timeval first{};
  pa_time_event* tick = api->time_new(api, pa_timeval_add(pa_gettimeofday(&first), 50'000), &Tick, &r);
  const double end = seconds > 0 ? SteadySeconds() + seconds : 0;
  while (!stopRequested && !r.failed && (end == 0 || SteadySeconds() < end))
    if (pa_mainloop_iterate(r.loop, 1, nullptr) < 0) break;
  api->time_free(tick);
  stopRequested = true;  // what follows ends the streams on purpose
  if (r.stream) {
    pa_stream_disconnect(r.stream);
    pa_stream_unref(r.stream);
  }
  pa_context_disconnect(r.context);
  pa_context_unref(r.context);
  pa_mainloop_free(r.loop);
  r.audio.flush();
  r.times.flush();
  std::fprintf(stderr, "synccheck record: %lld frames (%.1f s) from %s into %s.raw\n", static_cast<long long>(r.frames),
               static_cast<double>(r.frames) / kRate, source.c_str(), prefix.c_str());
  if (r.failed) {
    std::fprintf(stderr, "synccheck record: %s\n", r.error.c_str());
    return 1;
  }
  if (!r.audio || !r.times) {
    std::fprintf(stderr, "synccheck record: writing %s.raw failed (disk full?)\n", prefix.c_str());
    return 1;
  }
  return 0;
}

}  // namespace

void AddRecordCommand(CLI::App& app, Action& run) {
  auto* cmd = app.add_subcommand("record", "record a PulseAudio source until stopped (SIGINT/SIGTERM) or --seconds");
  auto source = std::make_shared<std::string>("@DEFAULT_MONITOR@");
  auto prefix = std::make_shared<std::string>();
  auto seconds = std::make_shared<double>(0);
  cmd->add_option("--source", *source, "source to record (default: the default sink's monitor)");
  cmd->add_option("--out", *prefix, "writes PREFIX.raw (float32 stereo 44100 Hz) and PREFIX.times")->required();
  cmd->add_option("--seconds", *seconds, "stop after this long (default: when signalled)")
      ->check(engine::cli::Number(0.0, 36000.0));
  cmd->callback([=, &run] { run = [=] { return Record(*source, *prefix, *seconds); }; });
}

}  // namespace synccheck
