#include "platform/web/WebAudio.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace {

// A linear ramp over one block, from `from` to `to`.
void Ramp(float* out, int frames, float from, float to) {
  for (int f = 0; f < frames; ++f) {
    const float gain = from + (to - from) * (static_cast<float>(f) + 1) / static_cast<float>(frames);
    out[2 * f] *= gain;
    out[2 * f + 1] *= gain;
  }
}

// The node that pulls blocks: made on the context the page's tap created. Returns 0 without one.
EM_JS(int, velmora_audio_connect, (void* self, int blockFrames, int channels), {
  var ctx = Module.velmoraAudioContext;
  if (!ctx) return 0;
  var node = ctx.createScriptProcessor(blockFrames, 0, channels);
  node.onaudioprocess = function(e) {
    var out = e.outputBuffer;
    var frames = out.length;
    var ptr = Module._velmora_web_audio_render(self, frames, e.playbackTime);
    var left = out.getChannelData(0), right = out.getChannelData(1);
    var base = ptr >> 2;
    var heap = HEAPF32;
    for (var i = 0; i < frames; i++) {
      left[i] = heap[base + 2 * i];
      right[i] = heap[base + 2 * i + 1];
    }
  };
  node.connect(ctx.destination);
  Module.velmoraAudioNode = node;
  return ctx.sampleRate | 0;
});

EM_JS(void, velmora_audio_disconnect, (), {
  if (Module.velmoraAudioNode) {
    Module.velmoraAudioNode.onaudioprocess = null;
    Module.velmoraAudioNode.disconnect();
    Module.velmoraAudioNode = null;
  }
});

// Which context time is at the speakers at which page time (performance.now(), ms): the output
// timestamp where the browser gives one, else the current time less the latencies it reports.
// Writes [pageMs, contextSeconds] to `out`; 0 without a running context.
EM_JS(int, velmora_audio_output_timestamp, (double* out), {
  var ctx = Module.velmoraAudioContext;
  if (!ctx || ctx.state !== 'running') return 0;
  var page = performance.now(), context = ctx.currentTime - (ctx.outputLatency || 0) - (ctx.baseLatency || 0);
  if (ctx.getOutputTimestamp) {
    var ts = ctx.getOutputTimestamp();
    if (ts.contextTime > 0 && ts.performanceTime > 0) {
      page = ts.performanceTime;
      context = ts.contextTime;
    }
  }
  HEAPF64[out >> 3] = page;
  HEAPF64[(out >> 3) + 1] = context;
  return 1;
});

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE float* velmora_web_audio_render(void* self, int frames, double playbackTime) {
  return static_cast<web::WebAudio*>(self)->RenderBlock(frames, playbackTime);
}

namespace web {

WebAudio::~WebAudio() { Close(); }

bool WebAudio::Open(std::string* report) {
  if (open_) return true;
  block_.assign(static_cast<size_t>(kBlockFrames) * kChannels * 4, 0.0f);
  const int rate = velmora_audio_connect(this, kBlockFrames, kChannels);
  if (rate == 0) {
    if (report) *report = "Audio: the page made no audio context; the game runs silent and the mix follows frame time";
    return false;
  }
  if (rate != kRate) {
    // The mixer's frames are 1/44100 s: a context at another rate would play the song off pitch.
    velmora_audio_disconnect();
    if (report)
      *report = "Audio: the page's audio context runs at " + std::to_string(rate) +
                " Hz, not 44100 Hz; the game runs silent and the mix follows frame time";
    return false;
  }
  open_ = true;
  if (report) *report = "Audio: playing through Web Audio, 44100 Hz stereo, blocks of " + std::to_string(kBlockFrames) + " frames";
  return true;
}

void WebAudio::Close() {
  Detach();
  if (open_) velmora_audio_disconnect();
  open_ = false;
}

void WebAudio::Detach() {
  if (!mixer_) return;
  mixer_->SetHeardFrameSource(nullptr);
  mixer_ = nullptr;
  contextToMixer_.Clear();
}

void WebAudio::Pump(engine::AudioMixer& mixer, double frameSeconds) {
  if (!open_) {
    mixer.AdvanceSeconds(frameSeconds);
    return;
  }
  heartbeat_ = emscripten_get_now();
  if (mixer_ != &mixer) {
    Detach();
    mixer_ = &mixer;
    mixer.SetHeardFrameSource([this] { return HeardMixerFrame(); });
  }
}

float* WebAudio::RenderBlock(int frames, double playbackTime) {
  const size_t samples = static_cast<size_t>(std::max(frames, 0)) * kChannels;
  if (block_.size() < samples) block_.resize(samples);
  std::fill(block_.begin(), block_.begin() + static_cast<std::ptrdiff_t>(samples), 0.0f);
  // The node's blocks play back to back, but the playbackTime it reports for each is rounded to
  // the audio callback it was taken in (seen: 17 to 32 ms apart for 23.2 ms blocks): where a block
  // starts is read off a line through the reported times against the frames handed over.
  const double handedSeconds = static_cast<double>(framesHanded_) / kRate;
  blockStarts_.Add(handedSeconds, playbackTime);
  framesHanded_ += std::max(frames, 0);
  if (!mixer_) return block_.data();
  const auto contextFrame = static_cast<int64_t>(std::llround(blockStarts_.At(handedSeconds).value_or(playbackTime) * kRate));
  const bool stalled = heartbeat_ > 0 && emscripten_get_now() - heartbeat_ > kStallSeconds * 1000;
  const double mixed = static_cast<double>(mixer_->FramesRendered());
  if (stalled && holding_) {
    contextToMixer_.Record(contextFrame, mixed, 0);
    return block_.data();
  }
  mixer_->Render(block_.data(), frames);
  contextToMixer_.Record(contextFrame, mixed, 1);
  if (stalled) {
    // No frames are being drawn (a hidden tab): this block fades out, then the music waits for
    // the picture; the first block after it fades back in.
    Ramp(block_.data(), frames, 1, 0);
    holding_ = true;
    ++stalls_;
  } else if (holding_) {
    Ramp(block_.data(), frames, 0, 1);
    holding_ = false;
  }
  return block_.data();
}

void WebAudio::AimAt(double pageMs) {
  aimMs_ = pageMs;
  double reading[2] = {0, 0};
  contextRunning_ = velmora_audio_output_timestamp(reading) != 0;
  if (contextRunning_) outputClock_.Add(reading[0] * 1e-3, reading[1]);
}

double WebAudio::HeardMixerFrame() const {
  if (!contextRunning_) return -1;
  const auto heardTime = outputClock_.At(aimMs_ * 1e-3);
  if (!heardTime) return -1;
  return contextToMixer_.PositionAt(*heardTime * kRate).value_or(-1);
}

}  // namespace web
