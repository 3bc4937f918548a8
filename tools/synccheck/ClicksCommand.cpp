// `synccheck clicks`: plays a click track through PulseAudio and writes when each click is heard,
// told from the stream's total latency after each write (what was written last is heard that long
// after the write returns). Recorded by `synccheck record`, it shows how exact the recorder is:
// `synccheck clickcheck` puts the two side by side.
#include <pulse/error.h>
#include <pulse/simple.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/cli/CommandLine.h"
#include "tools/synccheck/Commands.h"
#include "tools/synccheck/SteadyClock.h"

namespace synccheck {

namespace {

constexpr int kRate = 44100;
constexpr int kChunk = 441;        // 10 ms a write
constexpr int kClickFrames = 88;   // a 2 ms square burst: a sharp, unmistakable onset

int PlayClicks(const std::string& out, int count, double interval) {
  std::ofstream file(out);
  if (!file) {
    std::fprintf(stderr, "synccheck clicks: cannot write %s\n", out.c_str());
    return 1;
  }
  const pa_sample_spec spec{PA_SAMPLE_FLOAT32NE, kRate, 2};
  pa_buffer_attr attr{};
  attr.maxlength = static_cast<uint32_t>(-1);
  attr.tlength = static_cast<uint32_t>(kRate / 20 * 8);  // 50 ms
  attr.prebuf = static_cast<uint32_t>(-1);
  attr.minreq = static_cast<uint32_t>(-1);
  int error = 0;
  pa_simple* s = pa_simple_new(nullptr, "synccheck clicks", PA_STREAM_PLAYBACK, nullptr, "clicks", &spec, nullptr,
                               &attr, &error);
  if (!s) {
    std::fprintf(stderr, "synccheck clicks: no PulseAudio stream (%s)\n", pa_strerror(error));
    return 1;
  }
  std::vector<int64_t> clickFrames;
  for (int k = 0; k < count; ++k) clickFrames.push_back(static_cast<int64_t>((k + 1) * interval * kRate));
  const int64_t total = clickFrames.back() + kRate;
  std::vector<float> chunk(static_cast<size_t>(kChunk) * 2);
  file << "# click frame_in_track heard_steady_s\n";
  size_t next = 0, told = 0;
  for (int64_t written = 0; written < total; written += kChunk) {
    std::fill(chunk.begin(), chunk.end(), 0.0f);
    for (size_t k = next; k < clickFrames.size() && clickFrames[k] < written + kChunk; ++k) {
      for (int64_t f = std::max(clickFrames[k], written); f < std::min(clickFrames[k] + kClickFrames, written + kChunk); ++f)
        chunk[static_cast<size_t>(f - written) * 2] = chunk[static_cast<size_t>(f - written) * 2 + 1] = 0.8f;
      if (clickFrames[k] + kClickFrames <= written + kChunk) next = k + 1;
    }
    if (pa_simple_write(s, chunk.data(), chunk.size() * sizeof(float), &error) < 0) {
      std::fprintf(stderr, "synccheck clicks: writing failed (%s)\n", pa_strerror(error));
      pa_simple_free(s);
      return 1;
    }
    const pa_usec_t latency = pa_simple_get_latency(s, &error);
    const double now = SteadySeconds();
    const int64_t end = written + kChunk;  // the frame after the last one written is heard after `latency`
    for (; told < clickFrames.size() && clickFrames[told] < end; ++told) {
      char line[120];
      std::snprintf(line, sizeof(line), "%zu %lld %.9f\n", told, static_cast<long long>(clickFrames[told]),
                    now + static_cast<double>(latency) * 1e-6 - static_cast<double>(end - clickFrames[told]) / kRate);
      file << line;
    }
  }
  pa_simple_drain(s, &error);
  pa_simple_free(s);
  std::fprintf(stderr, "synccheck clicks: %d clicks %.3f s apart, heard times in %s\n", count, interval, out.c_str());
  return file ? 0 : 1;
}

}  // namespace

void AddClicksCommand(CLI::App& app, Action& run) {
  auto* cmd = app.add_subcommand("clicks", "play a click track and write when each click is heard");
  auto out = std::make_shared<std::string>();
  auto count = std::make_shared<int>(60);
  auto interval = std::make_shared<double>(0.5);
  cmd->add_option("--out", *out, "the clicks' heard times")->required();
  cmd->add_option("--count", *count, "clicks (default 60)")->check(engine::cli::Number(1, 100000));
  cmd->add_option("--interval", *interval, "seconds between clicks (default 0.5)")->check(engine::cli::Number(0.05, 60.0));
  cmd->callback([=, &run] { run = [=] { return PlayClicks(*out, *count, *interval); }; });
}

}  // namespace synccheck
