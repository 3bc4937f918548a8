/*
 * Turns the mixer's output into device sound, in device-thread mode or in queued mode, chosen once
 * by the options. In device-thread mode a stream calls its Link, which leads to RenderFor and
 * RenderBlock; the stream's readings come back through HeardFor, and HeardMixerFrame translates
 * them into mixer frames. Output frames keep one running count across device changes, with base_
 * placing each stream's own frame 0 on it. renderMutex_ guards what a render uses, streamMutex_
 * guards which stream is open, and Replace is where the two meet. Pump must run every frame, and
 * Detach must run before the mixer goes.
 */
#include "platform/desktop/AudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "platform/desktop/PulseOutputStream.h"
#include "platform/desktop/QuietAlsa.h"
#include "platform/desktop/SdlOutputStream.h"

namespace desktop {

namespace {
// Two floats per frame, so 8 bytes; SDL counts its queue in bytes, and this converts.
constexpr int kBytesPerFrame = AudioOutput::kChannels * static_cast<int>(sizeof(float));
// The mix is rendered in blocks of at most this many frames (about 11.6 ms at 44100 Hz): the
// hold's fade and the heard timeline go by them.
constexpr int kBlock = 512;

// The steady clock does not follow changes of the wall clock, so the age of a heartbeat cannot
// jump and cause a false stall.
int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

double NowSeconds() { return static_cast<double>(NowNs()) * 1e-9; }

// A linear ramp over one block, from `from` to `to`: the short fade of a hold and of its end.
void Ramp(float* out, int frames, float from, float to) {
  // The f + 1 makes the last frame land exactly on `to`: over 512 frames from 1 to 0 the gains run
  // from 511/512 down to 0, so the silent block that follows joins without a step.
  for (int f = 0; f < frames; ++f) {
    const float gain = from + (to - from) * (static_cast<float>(f) + 1) / static_cast<float>(frames);
    out[2 * f] *= gain;
    out[2 * f + 1] *= gain;
  }
}

// False means the SDL stream is the only preferred one. With no driver named in the environment,
// or one of the three names below, our own stream is tried first and SDL stays second.
bool PulseWanted(bool preferSdl) {
#ifdef VELMORA_HAVE_PULSE
  if (preferSdl) return false;
  // A driver named for SDL is the player's choice; only PulseAudio's own name leaves it to us.
  const char* named = SDL_getenv("SDL_AUDIODRIVER");
  const std::string driver = named ? named : "";
  return driver.empty() || driver == "pulseaudio" || driver == "pulse" || driver == "pipewire";
#else
  (void)preferSdl;
  return false;
#endif
}
}  // namespace

// What one stream calls; it knows its generation, so a stream that is being replaced renders
// silence and moves no clock.
class AudioOutput::Link final : public StreamClient {
 public:
  Link(AudioOutput& output, uint64_t generation) : output_(output), generation_(generation) {}
  void Render(float* out, int frames) override { output_.RenderFor(*this, out, frames); }
  void Heard(const HeardReading& reading) override { output_.HeardFor(*this, reading); }
  // Takes renderMutex_, which RenderFor holds while it renders, so a stream must not call this
  // from inside its Render call. Underflows of a replaced stream are not counted.
  void Underflow() override {
    std::lock_guard lock(output_.renderMutex_);
    if (output_.currentGeneration_ == generation_) output_.underflows_.fetch_add(1, std::memory_order_relaxed);
  }
  // The reason is stored before the generation is published, so ServiceLocked, once it sees the
  // generation, finds the reason in place. streamMutex_ is not taken here, so a stream can report
  // its loss while another thread holds that mutex to close it.
  void Lost(const std::string& why) override {
    {
      std::lock_guard lock(whyMutex_);
      why_ = why;
    }
    output_.lostGeneration_.store(generation_, std::memory_order_release);
    output_.wake_.notify_all();
  }
  void Note(const std::string& line) override { output_.Say(line, false); }

  std::string Why() const {
    std::lock_guard lock(whyMutex_);
    return why_;
  }
  uint64_t Generation() const { return generation_; }
  int64_t taken = 0;  // frames this stream took, under renderMutex_

 private:
  AudioOutput& output_;
  uint64_t generation_;
  mutable std::mutex whyMutex_;
  std::string why_;
};

// With the default 0.06 s the target is 2646 frames, and the buffer holds twice that, 5292 frames
// or 10584 floats.
AudioOutput::AudioOutput(AudioOutputOptions options, StreamMaker maker)
    : options_(options),
      maker_(std::move(maker)),
      targetFrames_(static_cast<int>(std::lround(options.queueSeconds * kRate))) {
  // Room for a whole queue's worth in one go (after a stall the queue is refilled at once).
  buffer_.resize(static_cast<size_t>(std::max(targetFrames_, kBlock) * 2) * kChannels);
  if (!maker_) {
    const bool preferSdl = options_.preferSdl;
    StreamSettings settings;
    settings.rate = kRate;
    settings.channels = kChannels;
    // The default 0.08 s gives 3528 frames, and a request size of a quarter of that, 882. The
    // floors of 512 and 256 frames apply to very short settings.
    settings.bufferFrames = std::max(kBlock, static_cast<int>(std::lround(options_.bufferSeconds * kRate)));
    // Asked for more well before the buffer runs low, so one late wake-up of the render thread
    // is covered by what is left.
    settings.requestFrames = std::max(settings.bufferFrames / 4, 256);
    // Captures copies and not the object, and builds fresh streams on each call, so every
    // reconnect attempt starts with unopened ones. The order of the list is the order of
    // preference.
    maker_ = [settings, preferSdl](bool silent) {
      std::vector<std::unique_ptr<OutputStream>> streams;
      if (silent) {
        streams.push_back(std::make_unique<SdlOutputStream>(settings, "dummy"));
        return streams;
      }
#ifdef VELMORA_HAVE_PULSE
      if (PulseWanted(preferSdl)) streams.push_back(std::make_unique<PulseOutputStream>(settings));
#endif
      (void)PulseWanted;
      streams.push_back(std::make_unique<SdlOutputStream>(settings, ""));
      return streams;
    };
  }
}

AudioOutput::~AudioOutput() { Close(); }

// ---- Device-thread mode -------------------------------------------------------------------

void AudioOutput::RenderFor(Link& link, float* out, int frames) {
  // Held for the whole request, so a Detach or Replace that gets the lock knows no block is still
  // using the old mixer or base.
  std::lock_guard lock(renderMutex_);
  // A stream that was just opened is in this case too, until Replace makes it current. Its silent
  // frames still count in `taken`, because the device plays them and Replace has to subtract them.
  if (link.Generation() != currentGeneration_) {
    std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
    link.taken += frames;
    return;
  }
  for (int done = 0; done < frames;) {
    const int chunk = std::min(kBlock, frames - done);
    RenderBlock(out + static_cast<size_t>(done) * kChannels, chunk, base_ + link.taken);
    link.taken += chunk;
    done += chunk;
    // Published after each block and not once per request, so readers see how far the output has
    // got during a long request.
    handed_.store(base_ + link.taken, std::memory_order_release);
  }
}

// A block takes one of four ways: silence while held or without a mixer, a plain mix, a mix fading
// out when the stall is first seen, or a mix fading in on the first block after the heartbeat
// returns. A heartbeat of 0 means Pump has not run yet and does not count as a stall.
void AudioOutput::RenderBlock(float* out, int frames, int64_t device) {
  const int64_t now = NowNs();
  const int64_t beat = heartbeatNs_.load(std::memory_order_acquire);
  const bool stalled = beat != 0 && static_cast<double>(now - beat) > options_.stallSeconds * 1e9;
  engine::AudioMixer* mixer = mixer_;
  // While held the mixer is not called at all, which is what keeps every source at its place.
  if (!mixer || (stalled && holding_.load(std::memory_order_relaxed))) {
    std::fill(out, out + static_cast<size_t>(frames) * kChannels, 0.0f);
    // Rate 0: the device goes on playing frames, but they all stand for the same mixer frame, so
    // the heard position stands still during a hold.
    if (mixer) deviceToMixer_.Record(device, static_cast<double>(mixer->FramesRendered()), 0);
    return;
  }
  // Read before Render moves it on, since the record pairs the first frame of this block on both
  // sides.
  const int64_t mixed = mixer->FramesRendered();
  mixer->Render(out, frames);
  deviceToMixer_.Record(device, static_cast<double>(mixed), 1);
  if (stalled) {
    // The frame thread has gone quiet: finish this block fading out, then hold every source.
    Ramp(out, frames, 1, 0);
    // Set only after the fade-out block has been mixed, so the silence begins with the next block.
    holding_.store(true, std::memory_order_relaxed);
    stalls_.fetch_add(1, std::memory_order_relaxed);
  } else if (holding_.load(std::memory_order_relaxed)) {
    Ramp(out, frames, 0, 1);
    holding_.store(false, std::memory_order_relaxed);
  }
}

// Runs under renderMutex_, as does the compaction in Replace, so the ring has one writer at a
// time. Readings from a stream that is no longer current, or not yet, are dropped, since base_
// does not belong to them.
void AudioOutput::HeardFor(const Link& link, const HeardReading& reading) {
  std::lock_guard lock(renderMutex_);
  if (link.Generation() != currentGeneration_) return;
  const int64_t count = readingCount_.load(std::memory_order_relaxed);
  SharedReading& slot = readings_[static_cast<size_t>(count % heard_clock::kReadings)];
  // Makes the counter odd for the time of the write; the second increment makes it even again.
  // ReadHeard relies on this pairing, so no return may come between the two.
  readingSequence_.fetch_add(1, std::memory_order_acq_rel);
  slot.ns.store(reading.ns, std::memory_order_relaxed);
  // The stream counts from its own frame 0; adding base_ puts the reading on the running count
  // that deviceToMixer_ is keyed by.
  slot.frame.store(reading.frame + static_cast<double>(base_), std::memory_order_relaxed);
  slot.latency.store(reading.latencyFrames, std::memory_order_relaxed);
  slot.advancing.store(reading.advancing, std::memory_order_relaxed);
  readingCount_.store(count + 1, std::memory_order_relaxed);
  readingSequence_.fetch_add(1, std::memory_order_release);
}

// Copies the ring without a lock, so the frame thread never waits for a render. A copy counts only
// if the sequence was even before and unchanged after; otherwise it is retried, and after 64 tries
// the result is 0, the same as no readings. `readings` needs room for kReadings entries.
int AudioOutput::ReadHeard(HeardReading* readings) const {
  for (int attempt = 0; attempt < 64; ++attempt) {
    const uint64_t before = readingSequence_.load(std::memory_order_acquire);
    if (before % 2 != 0) continue;
    const int64_t count = readingCount_.load(std::memory_order_relaxed);
    const int n = static_cast<int>(std::min<int64_t>(count, heard_clock::kReadings));
    for (int i = 0; i < n; ++i) {
      // Starts at the oldest reading kept: with a ring of 4 and a count of 6, the slots are read
      // in the order 2, 3, 0, 1.
      const SharedReading& slot = readings_[static_cast<size_t>((count - n + i) % heard_clock::kReadings)];
      readings[i].ns = slot.ns.load(std::memory_order_relaxed);
      readings[i].frame = slot.frame.load(std::memory_order_relaxed);
      readings[i].latencyFrames = slot.latency.load(std::memory_order_relaxed);
      readings[i].advancing = slot.advancing.load(std::memory_order_relaxed);
    }
    std::atomic_thread_fence(std::memory_order_acquire);
    if (readingSequence_.load(std::memory_order_relaxed) == before) return n;
  }
  return 0;
}

double AudioOutput::HeardDeviceFrameAt(int64_t nowNs, int64_t aimNs, double* latencyFrames) const {
  std::array<HeardReading, heard_clock::kReadings> readings{};
  const int n = ReadHeard(readings.data());
  // A value far below any real frame number marks that there is no reading; callers test against
  // -1e17. `latencyFrames` is left untouched in that case.
  if (n == 0) return -1e18;
  if (latencyFrames) *latencyFrames = readings[static_cast<size_t>(n - 1)].latencyFrames;
  return heard_clock::MedianAt(readings.data(), n, nowNs, aimNs, kRate,
                               static_cast<double>(handed_.load(std::memory_order_acquire)));
}

// Stores a fixed moment and not an offset, so all positions read during one frame aim at the same
// instant. A negative argument counts as now.
void AudioOutput::AimAt(double secondsFromNow) {
  aimNs_ = NowNs() + static_cast<int64_t>(std::max(secondsFromNow, 0.0) * 1e9);
}

// Goes in two steps: readings to an output frame at the aimed moment, then the timeline from that
// to a mixer frame. A result of -1 means no position is known, either because there is no reading
// or because the timeline has no entry for the frame.
double AudioOutput::HeardMixerFrame() const {
  const int64_t now = NowNs();
  const double device = HeardDeviceFrameAt(now, aimNs_ != 0 ? aimNs_ : now, nullptr);
  if (device < -1e17) return -1;  // nothing heard yet
  return deviceToMixer_.PositionAt(device).value_or(-1);
}

AudioOutputStats AudioOutput::Stats() const {
  AudioOutputStats stats;
  stats.stalls = stalls_.load(std::memory_order_relaxed);
  stats.underflows = underflows_.load(std::memory_order_relaxed);
  stats.reconnects = reconnects_.load(std::memory_order_relaxed);
  stats.holding = holding_.load(std::memory_order_relaxed);
  stats.measured = measured_.load(std::memory_order_relaxed);
  const int64_t now = NowNs();
  double latency = 0;
  // Asks for now and not for the aimed moment, because the amount buffered is a fact about the
  // present.
  const double heard = HeardDeviceFrameAt(now, now, &latency);
  if (heard > -1e17) {
    const double handed = static_cast<double>(handed_.load(std::memory_order_acquire));
    stats.latencySeconds = latency / kRate;
    // With 44100 frames handed over and frame 40572 heard, 3528 frames wait, which is 0.08 s. The
    // floor at 0 covers an estimate that runs ahead of what was handed over.
    stats.bufferedSeconds = std::max(handed - heard, 0.0) / kRate;
  }
  return stats;
}

// May be called from any thread; the line waits until the frame thread calls SayPending.
void AudioOutput::Say(std::string line, bool warning) {
  std::lock_guard lock(sayMutex_);
  pendingSay_.emplace_back(std::move(line), warning);
}

void AudioOutput::SayPending() {
  // The log belongs to the frame thread; the streams' and the reconnect thread's lines wait here.
  std::unique_lock lock(sayMutex_, std::try_to_lock);
  // When another thread holds the lock the lines stay for a later call, so the frame thread does
  // not wait to write a log.
  if (!lock.owns_lock() || pendingSay_.empty()) return;
  for (const auto& [line, warning] : pendingSay_) {
    if (warning)
      engine::Log::Warning(line);
    else
      engine::Log::Info(line);
  }
  pendingSay_.clear();
}

// Needs streamMutex_ held, as it may close and drop stream_. The opened stream is not current yet
// and renders silence until the caller passes it and its link to Replace. On null, `errors` holds
// the failures joined by semicolons, and stream_ may be gone.
std::unique_ptr<OutputStream> AudioOutput::OpenPreferred(std::string* errors, std::unique_ptr<Link>* link) {
  for (auto& stream : maker_(false)) {
    if (stream_ && stream_->Exclusive() && stream->Exclusive()) {
      // SDL plays one driver at a time: the silent stream makes way for the attempt.
      stream_->Close();
      // The stream goes before the link it calls into. handed_ keeps the running position, so the
      // stream that comes next carries on from there.
      stream_.reset();
      link_.reset();
    }
    // Every attempt uses up a number, failed ones too, so a late call from an earlier stream can
    // never match the current generation.
    auto candidate = std::make_unique<Link>(*this, nextGeneration_.fetch_add(1));
    std::string error;
    if (stream->Open(*candidate, &error)) {
      *link = std::move(candidate);
      return std::move(stream);
    }
    if (!errors->empty()) *errors += "; ";
    *errors += error;
  }
  return nullptr;
}

std::unique_ptr<OutputStream> AudioOutput::OpenSilent(std::string* error, std::unique_ptr<Link>* link) {
  for (auto& stream : maker_(true)) {
    auto candidate = std::make_unique<Link>(*this, nextGeneration_.fetch_add(1));
    if (stream->Open(*candidate, error)) {
      *link = std::move(candidate);
      return std::move(stream);
    }
  }
  return nullptr;
}

// Needs streamMutex_ held. First makes the new link current under the render lock, from which
// point the old stream gets silence, and only then closes the old one. Null arguments leave no
// device at all.
void AudioOutput::Replace(std::unique_ptr<OutputStream> stream, std::unique_ptr<Link> link, bool preferred) {
  {
    std::lock_guard lock(renderMutex_);
    // Generation 0 belongs to no link, since numbering starts at 1. The base then allows for
    // silence already taken: with 10000 frames handed over and 1024 taken by the new stream, base_
    // becomes 8976, and its next frame is 8976 + 1024 = 10000.
    currentGeneration_ = link ? link->Generation() : 0;
    // The new stream's next frame follows the last one handed to the old stream.
    if (link) base_ = handed_.load(std::memory_order_relaxed) - link->taken;
    // The old device's readings go, but for its last: the clock holds its place until the new
    // device speaks.
    const int64_t count = readingCount_.load(std::memory_order_relaxed);
    // A single reading already sits in slot 0, so only a longer history needs its last entry moved
    // there.
    if (count > 1) {
      readingSequence_.fetch_add(1, std::memory_order_acq_rel);
      const SharedReading& last = readings_[static_cast<size_t>((count - 1) % heard_clock::kReadings)];
      SharedReading& first = readings_[0];
      first.ns.store(last.ns.load(std::memory_order_relaxed), std::memory_order_relaxed);
      first.frame.store(last.frame.load(std::memory_order_relaxed), std::memory_order_relaxed);
      first.latency.store(last.latency.load(std::memory_order_relaxed), std::memory_order_relaxed);
      first.advancing.store(last.advancing.load(std::memory_order_relaxed), std::memory_order_relaxed);
      readingCount_.store(1, std::memory_order_relaxed);
      readingSequence_.fetch_add(1, std::memory_order_release);
    }
  }
  // The old stream closes outside the render lock: its thread may be waiting for it.
  if (stream_) stream_->Close();
  // Assigning the stream first destroys the old one while its link is still alive; the other order
  // would leave it pointing at a destroyed client.
  stream_ = std::move(stream);
  link_ = std::move(link);
  streamPreferred_ = preferred && stream_;
  const bool silent = !stream_ || stream_->Silent();
  measured_.store(stream_ && stream_->MeasuresLatency(), std::memory_order_relaxed);
  engine::AudioDeviceState state = engine::AudioDeviceState::NoDevice;
  // The fallback stream reports NoDevice although it keeps the clock going. Silent is for a
  // preferred stream that is itself silent, such as a driver the player picked.
  if (streamPreferred_) state = silent ? engine::AudioDeviceState::Silent : engine::AudioDeviceState::Playing;
  state_.store(static_cast<int>(state), std::memory_order_relaxed);
  std::lock_guard lock(nameMutex_);
  deviceName_ = stream_ ? stream_->Describe() : "none";
}

// Returns true for the silent fallback as well; `report` tells the two apart.
bool AudioOutput::OpenDeviceThread(std::string* report) {
  std::unique_lock lock(streamMutex_);
  std::string errors;
  std::unique_ptr<Link> link;
  std::unique_ptr<OutputStream> stream = OpenPreferred(&errors, &link);
  const double now = NowSeconds();
  std::string line;
  bool warning = false;
  if (stream) {
    const std::string name = stream->Describe();
    const bool measures = stream->MeasuresLatency();
    Replace(std::move(stream), std::move(link), true);
    plan_.Connected();
    line = "Audio: playing through " + name + ", 44100 Hz stereo, " +
           (measures ? std::to_string(static_cast<int>(std::lround(options_.bufferSeconds * 1000))) +
                           " ms buffered, latency read from the server"
                     : std::string("blocks of 512 frames, latency assumed to be one block"));
  } else {
    std::string silentError;
    stream = OpenSilent(&silentError, &link);
    const bool silentOpened = stream != nullptr;
    Replace(std::move(stream), std::move(link), false);
    // The plan hears of the missing device and of the attempt that has just failed.
    plan_.Lost(now, silentOpened);
    plan_.Failed(now);
    warning = true;
    if (!silentOpened) {
      line = "Audio: no sound device and not even the silent one (" + errors + "; " + silentError +
             "); the game runs silent and the mix follows frame time";
    } else {
      line = "Audio: no sound device (" + errors + "); playing silently and trying again";
    }
  }
  if (stream_) {
    std::lock_guard nameLock(nameMutex_);
    // Set only here in this mode and not on a reconnect: DriverName hands out a reference without
    // a lock, so the worker thread changes deviceName_ instead.
    driver_ = stream_->Silent() ? "dummy" : deviceName_;
  }
  Say(line, warning);
  if (report) *report = line;
  // With nothing open no worker starts either, and Pump moves the mixer on by frame time.
  if (!stream_) return false;
  open_.store(true);
  quit_ = false;
  // The worker's first act is to take streamMutex_, which is still held here, so it starts its
  // loop only after this method returns.
  if (options_.reconnectThread) reconnect_ = std::thread([this] { ReconnectLoop(); });
  return true;
}

void AudioOutput::ServiceDevice(double now) {
  std::unique_lock lock(streamMutex_);
  ServiceLocked(now);
}

// Holds streamMutex_ except while waiting, so Close can set quit_ only during a wait. A Close that
// comes during a device attempt waits until that attempt is over.
void AudioOutput::ReconnectLoop() {
  std::unique_lock lock(streamMutex_);
  while (!quit_) {
    // Woken by a lost stream; otherwise a look every quarter second (a lost SDL device says
    // nothing, and a wake-up can slip between the check and the wait).
    wake_.wait_for(lock, std::chrono::milliseconds(250));
    if (quit_) break;
    ServiceLocked(NowSeconds());
  }
}

// Does up to two things in one call: swaps a lost preferred stream for the silent one, then tries
// the preferred ones again if the plan says it is time.
void AudioOutput::ServiceLocked(double now) {
  // The generation must match, so a loss reported by a stream already replaced does not bring down
  // its successor.
  const bool lost = stream_ && link_ &&
                    (lostGeneration_.load(std::memory_order_acquire) == link_->Generation() || !stream_->Alive());
  if (lost && streamPreferred_) {
    // The reason and the name are copied now because Replace drops both the link and the stream.
    const std::string why = link_->Why();
    const std::string name = stream_->Describe();
    // Closed before the silent one opens, as both may need SDL's one driver. Replace closes the
    // same stream again, so a stream's Close has to bear a second call.
    stream_->Close();
    std::string silentError;
    std::unique_ptr<Link> link;
    std::unique_ptr<OutputStream> silent = OpenSilent(&silentError, &link);
    const bool silentOpened = silent != nullptr;
    Replace(std::move(silent), std::move(link), false);
    plan_.Lost(now, silentOpened);
    Say("Audio: lost " + name + (why.empty() ? "" : " (" + why + ")") + "; playing silently and trying again", true);
  }
  if (!plan_.Due(now)) return;
  std::string errors;
  std::unique_ptr<Link> link;
  std::unique_ptr<OutputStream> stream = OpenPreferred(&errors, &link);
  if (stream) {
    Replace(std::move(stream), std::move(link), true);
    plan_.Connected();
    reconnects_.fetch_add(1, std::memory_order_relaxed);
    std::string name;
    {
      std::lock_guard nameLock(nameMutex_);
      name = deviceName_;
    }
    Say("Audio: playing again through " + name, true);
    return;
  }
  plan_.Failed(now);
  if (!stream_) {
    // The attempt took the silent stream's place (SDL plays one driver at a time): it comes back.
    std::string silentError;
    // `link` is still null here, since OpenPreferred fills it only on success. If the silent
    // stream fails too, Replace gets two nulls and the state becomes NoDevice.
    std::unique_ptr<OutputStream> silent = OpenSilent(&silentError, &link);
    Replace(std::move(silent), std::move(link), false);
  }
}

// In queued mode the driver's name decides, since 'dummy' and 'disk' open like real devices but
// nobody hears them. In device-thread mode open_ is asked first, because state_ starts out as
// Silent before anything has been opened.
engine::AudioDeviceState AudioOutput::State() const {
  if (!options_.deviceThread) {
    if (device_ == 0) return engine::AudioDeviceState::NoDevice;
    return driver_ == "dummy" || driver_ == "disk" ? engine::AudioDeviceState::Silent
                                                   : engine::AudioDeviceState::Playing;
  }
  if (!open_.load()) return engine::AudioDeviceState::NoDevice;
  return static_cast<engine::AudioDeviceState>(state_.load(std::memory_order_relaxed));
}

std::string AudioOutput::DeviceName() const {
  if (!options_.deviceThread) return driver_;
  std::lock_guard lock(nameMutex_);
  return deviceName_;
}

// In device-thread mode this stays true while devices come and go, so Pump does not start
// advancing the mixer by frame time during a reconnect.
bool AudioOutput::HasDevice() const { return options_.deviceThread ? open_.load() : device_ != 0; }

void AudioOutput::Detach() {
  if (!mixer_) return;
  // The source calls back into this object, so it is taken from the mixer first.
  mixer_->SetHeardFrameSource(nullptr);
  if (options_.deviceThread) {
    // Waits for a render in progress; once this returns the stream's thread no longer touches the
    // mixer, and its owner may destroy it.
    std::lock_guard lock(renderMutex_);
    mixer_ = nullptr;
    return;
  }
  mixer_ = nullptr;
}

// ---- Queued mode --------------------------------------------------------------------------

int AudioOutput::FramesToTopUp(int queued, int target, int capacity) {
  // With a target of 2646 and room for 5292, 1000 queued frames give 1646 to render, and 3000
  // queued give 0, never a negative count.
  return std::clamp(target - queued, 0, std::max(capacity, 0));
}

// On failure the audio subsystem is shut down again, so a second call can start it with another
// driver. driver_ keeps the name of the one that failed, for the message in OpenQueued.
bool AudioOutput::OpenQueuedWithCurrentDriver(std::string* error) {
  QuietAlsa();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    *error = SDL_GetError();
    return false;
  }
  subsystemUp_ = true;
  const char* name = SDL_GetCurrentAudioDriver();
  driver_ = name ? name : "none";

  SDL_AudioSpec want{};
  want.freq = kRate;
  want.format = AUDIO_F32SYS;
  want.channels = kChannels;
  want.samples = static_cast<Uint16>(kBlock);
  want.callback = nullptr;  // the main thread pushes
  want.userdata = this;
  SDL_AudioSpec have{};
  // No changes allowed: SDL converts to whatever the device really uses.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    *error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
    return false;
  }
  return true;
}

bool AudioOutput::OpenQueued(std::string* report) {
  std::string firstError;
  const char* requested = SDL_getenv("SDL_AUDIODRIVER");
  const std::string firstDriver = requested && *requested ? requested : "default";
  if (OpenQueuedWithCurrentDriver(&firstError)) {
    const std::string line = "Audio: playing through the '" + driver_ + "' driver, 44100 Hz stereo, about " +
                             std::to_string(targetFrames_ * 1000 / kRate) + " ms queued";
    engine::Log::Info(line);
    if (report) *report = line;
  } else {
    // driver_ is filled only once the subsystem is up; if it is still empty, the requested name or
    // "default" stands in.
    const std::string failedDriver = driver_.empty() ? firstDriver : driver_;
    // Override, not a plain hint: an SDL_AUDIODRIVER set in the environment would win otherwise.
    SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    std::string dummyError;
    const bool opened = OpenQueuedWithCurrentDriver(&dummyError);
    // Lifts the override whether or not 'dummy' opened, so a later Open asks for the player's own
    // driver again.
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (!opened) {
      const std::string line = "Audio: no device could be opened ('" + failedDriver + "': " + firstError +
                               "; 'dummy': " + dummyError + "); the game runs silent and the mix follows frame time";
      engine::Log::Warning(line);
      if (report) *report = line;
      return false;
    }
    const std::string line = "Audio: could not open a device with the '" + failedDriver + "' driver (" + firstError +
                             "); playing silently through the 'dummy' driver (set SDL_AUDIODRIVER to pick another)";
    engine::Log::Warning(line);
    if (report) *report = line;
  }
  frameFraction_ = 0;
  // SDL opens a device paused; nothing queued would play without this.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

bool AudioOutput::Open(std::string* report) {
  Close();
  if (!options_.deviceThread) return OpenQueued(report);
  const bool opened = OpenDeviceThread(report);
  SayPending();
  return opened;
}

// May be called when nothing is open, as Open and the destructor do. The mixer goes first, then
// the worker, then the stream, so nothing reopens a device behind the close.
void AudioOutput::Close() {
  Detach();
  if (options_.deviceThread) {
    {
      std::lock_guard lock(streamMutex_);
      quit_ = true;
    }
    wake_.notify_all();
    // Joined without streamMutex_, which the worker must take again to leave its wait; holding it
    // here would block both for good.
    if (reconnect_.joinable()) reconnect_.join();
    std::lock_guard lock(streamMutex_);
    Replace(nullptr, nullptr, false);
    open_.store(false);
    SayPending();
    return;
  }
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  if (subsystemUp_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystemUp_ = false;
  }
}

int AudioOutput::QueuedFrames() const {
  if (device_ == 0) return 0;
  return static_cast<int>(SDL_GetQueuedAudioSize(device_) / kBytesPerFrame);
}

// Splits what does not fit the buffer: 22050 frames go out as four chunks of 5292 and one of 882.
void AudioOutput::Queue(engine::AudioMixer& mixer, int frames) {
  const int capacity = static_cast<int>(buffer_.size() / kChannels);
  while (frames > 0) {
    const int chunk = std::min(frames, capacity);
    mixer.Render(buffer_.data(), chunk);
    if (SDL_QueueAudio(device_, buffer_.data(), static_cast<Uint32>(chunk * kBytesPerFrame)) != 0) {
      engine::Log::Error(std::string("Audio: queueing sound on the '") + driver_ + "' device failed: " +
                         SDL_GetError() + "; sound stops until the next frame");
      return;
    }
    frames -= chunk;
  }
}

// Frame thread only. With no device the mixer still advances, so game time and music position keep
// moving.
void AudioOutput::Pump(engine::AudioMixer& mixer, double frameSeconds) {
  if (!HasDevice()) {
    mixer.AdvanceSeconds(frameSeconds);
    return;
  }
  if (options_.deviceThread) {
    // Beats before the mixer is handed over, so the first block of a new world is not measured
    // against an old heartbeat and held.
    heartbeatNs_.store(NowNs(), std::memory_order_release);
    if (mixer_ != &mixer) {
      // Another world's mixer is let go first, which also clears the heard source it was given.
      Detach();
      {
        std::lock_guard lock(renderMutex_);
        mixer_ = &mixer;
      }
      mixer.SetHeardFrameSource([this] { return HeardMixerFrame(); });
    }
    SayPending();
    return;
  }
  if (options_.followFrameTime) {
    // The part of a frame left over is carried on so that rounding does not add up: at 144 frames
    // a second each share is 306.25, so most pumps render 306 and about every fourth 307.
    const double exact = std::max(frameSeconds, 0.0) * kRate + frameFraction_;
    const double whole = std::floor(exact);
    frameFraction_ = exact - whole;
    Queue(mixer, static_cast<int>(whole));
    return;
  }
  // Fills up to the target whatever the frame took, so a slow frame is followed by a larger share.
  Queue(mixer, FramesToTopUp(QueuedFrames(), targetFrames_, static_cast<int>(buffer_.size() / kChannels)));
}

}  // namespace desktop
