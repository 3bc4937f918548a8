/*
 * Turns a score into stereo samples by adding its notes into one shared mix and then finishing the
 * whole. Render walks the notes in order: percussion goes to its own sine and noise routines,
 * while pitched notes go through VoiceFor and RenderTone, which run oscillators, a low-pass filter
 * and an envelope sample by sample. They write through Mix::Add to the dry channels and, scaled,
 * to a send bus. Once the notes are in, ApplyDelay turns the send bus into echoes; the tail fade
 * and final gain come last so that they cover the echoes too.
 */
#include "tools/songgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/songgen/Random.h"

namespace songgen {
namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// Equal temperament from A4: note 69 gives 440 Hz, and note 57, an octave lower, gives 220 Hz.
double MidiToHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// PolyBLEP removes most of the aliasing of naive saw and square waves at a tiny cost.
double PolyBlep(double t, double dt) {
  // t is the phase in [0, 1) and dt the phase step per sample. The correction is nonzero only
  // within one step of the wrap: it rises from -1 to 0 just after it, and from 0 to 1 just before
  // it.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// One template instance per wave shape keeps the shape's choice out of the per-sample loop.
template <Tone T>
double Oscillator(double phase, double dt) {
  if constexpr (T == Tone::Saw) {
    // At phase 0 the naive saw is -1 and the correction is -1, giving 0; just before the wrap 1 -
    // 1 also gives 0, so the jump is smoothed from both sides.
    return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
  } else if constexpr (T == Tone::Square) {
    // The square also falls at phase 0.5. Shifting by half a cycle moves that edge to 0, where
    // PolyBlep can correct it with the opposite sign.
    const double shifted = phase < 0.5 ? phase + 0.5 : phase - 0.5;
    return (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(shifted, dt);
  } else if constexpr (T == Tone::Triangle) {
    // A triangle has corners but no jumps, so it goes without the correction.
    return 1.0 - 4.0 * std::abs(phase - 0.5);
  } else {
    return std::sin(kTwoPi * phase);
  }
}

// Topology-preserving state-variable filter: stable while its cutoff moves every sample.
class Filter {
 public:
  // Must be called before the first Process, since the initial coefficients pass no low or band
  // signal. It leaves the integrator state alone, so the cutoff can move in mid-note without a
  // restart.
  void Set(double cutoffHz, double resonance, int rate) {
    // The upper limit stays below half the sample rate, where the tangent would blow up.
    const double fc = std::clamp(cutoffHz, 20.0, rate * 0.45);
    g_ = std::tan(std::numbers::pi * fc / rate);
    // Damping falls as resonance rises: 0 gives 2, and the cap of 0.95 gives 0.1, which keeps some
    // damping at any setting.
    k_ = 2.0 - 2.0 * std::clamp(resonance, 0.0, 0.95);
    a1_ = 1.0 / (1.0 + g_ * (g_ + k_));
  }
  // Returns {low, band, high}.
  void Process(double x, double& low, double& band, double& high) {
    const double v3 = x - ic2_;
    const double v1 = a1_ * ic1_ + g_ * a1_ * v3;
    const double v2 = ic2_ + g_ * v1;
    // ic1_ and ic2_ are the two integrators' memories. They are updated after v1 and v2 are
    // solved, because both solutions need the previous sample's values.
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    low = v2;
    band = v1;
    high = x - k_ * v1 - v2;
  }

 private:
  double g_ = 0, k_ = 1, a1_ = 0, ic1_ = 0, ic2_ = 0;
};

// Attack-decay-sustain-release stepped once per sample: the exponential parts are kept as per-sample
// factors, so a note costs multiplications, not exp() calls.
class Envelope {
 public:
  // Times are in seconds. Decay and release are time constants, not full durations: after one of
  // them the moving part has dropped to about 37%. Both must be above zero because they are
  // divisors.
  Envelope(double attack, double decay, double sustain, double release, double length, int rate)
      : attackStep_(1.0 / std::max(1.0, attack * rate)),
        decayFactor_(std::exp(-1.0 / (decay * rate))),
        releaseFactor_(std::exp(-1.0 / (release * rate))),
        sustain_(sustain),
        releaseAt_(static_cast<long>(length * rate)) {}
  double Next() {
    if (n_ >= releaseAt_) {
      // Release starts from the level reached so far, so a note shorter than its attack fades from
      // there instead of jumping to the sustain level.
      if (n_ == releaseAt_) released_ = Current();
      released_ *= releaseFactor_;
      ++n_;
      return released_;
    }
    ++n_;
    if (attack_ < 1.0) {
      attack_ = std::min(1.0, attack_ + attackStep_);
      return attack_;
    }
    excess_ *= decayFactor_;
    return Current();
  }

 private:
  // excess_ is the part above sustain, running from 1 towards 0. With sustain 0.6 and excess_ 0.5
  // the level is 0.6 + 0.4 * 0.5 = 0.8.
  double Current() const { return attack_ < 1.0 ? attack_ : sustain_ + (1.0 - sustain_) * excess_; }
  double attackStep_, decayFactor_, releaseFactor_, sustain_;
  long releaseAt_;
  long n_ = 0;
  double attack_ = 0, excess_ = 1, released_ = 0;
};

// A decaying level: multiply once per sample.
struct Decay {
  Decay(double seconds, int rate) : factor(std::exp(-1.0 / (seconds * rate))) {}
  double Next() {
    // The old level is returned before the step, so the first call gives exactly 1.
    const double v = level;
    level *= factor;
    return v;
  }
  double factor;
  double level = 1;
};

// Constant-power panning: -1 is hard left, 1 hard right, and the squares of the two gains always
// add up to 1. The centre gives about 0.707 on each side.
struct Pan {
  double left, right;
  explicit Pan(double pan) {
    const double angle = (pan + 1.0) * std::numbers::pi / 4.0;
    left = std::cos(angle);
    right = std::sin(angle);
  }
};

// The four buffers must have the same length, because Add checks the frame against left alone.
struct Mix {
  std::vector<float> left, right, sendLeft, sendRight;
  int rate;
  void Add(long frame, double value, const Pan& pan, double send) {
    // Notes may ring past the end of the song; whatever falls outside the buffers is dropped.
    if (frame < 0 || frame >= static_cast<long>(left.size())) return;
    const double l = value * pan.left, r = value * pan.right;
    left[static_cast<size_t>(frame)] += static_cast<float>(l);
    right[static_cast<size_t>(frame)] += static_cast<float>(r);
    if (send > 0) {
      sendLeft[static_cast<size_t>(frame)] += static_cast<float>(l * send);
      sendRight[static_cast<size_t>(frame)] += static_cast<float>(r * send);
    }
  }
};

void Kick(Mix& mix, long start, float velocity) {
  const int n = static_cast<int>(0.45 * mix.rate);
  const Pan centre(0);
  Decay sweep(0.03, mix.rate), body(0.22, mix.rate), click(0.004, mix.rate);
  const double norm = 1.0 / std::tanh(1.6);
  double phase = 0;
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / mix.rate;
    // The pitch falls from 166 Hz towards 46 Hz. Phase is accumulated because the frequency
    // changes with every sample, so sin(2 * pi * f * t) would give the wrong pitch.
    phase += (46.0 + 120.0 * sweep.Next()) / mix.rate;
    const double b = std::sin(kTwoPi * phase) * body.Next();
    const double c = std::sin(kTwoPi * 1800 * t) * click.Next() * 0.25;
    // tanh rounds off the peaks, and norm rescales so that an input of 1 still comes out as 1.
    const double value = std::tanh(1.6 * (b + c)) * norm;
    // The gain starts at 0.2 and reaches 1 after 1.2 ms, which softens the onset but keeps its
    // punch.
    mix.Add(start + i, value * 0.85 * velocity * std::min(1.0, t / 0.0015 + 0.2), centre, 0);
  }
}

void Snare(Mix& mix, long start, float velocity, Random& rng, double decay) {
  // Five time constants bring the noise below 1% of its start, so the cut-off is not heard.
  const int n = static_cast<int>((decay * 5) * mix.rate);
  Filter bp;
  bp.Set(2600, 0.3, mix.rate);
  const Pan pan(0.05);
  Decay noiseLevel(decay, mix.rate), toneLevel(0.06, mix.rate);
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / mix.rate;
    double low, band, high;
    bp.Process(rng.Bipolar(), low, band, high);
    const double noise = (band * 1.2 + high * 0.35) * noiseLevel.Next();
    const double tone = std::sin(kTwoPi * 190 * t) * toneLevel.Next() * 0.5;
    mix.Add(start + i, (noise + tone) * 0.42 * velocity * std::min(1.0, t / 0.001), pan, 0.15);
  }
}

void Hat(Mix& mix, long start, float velocity, Random& rng, double decay, double panPosition) {
  const int n = static_cast<int>((decay * 6) * mix.rate);
  const Pan pan(panPosition);
  Filter hp;
  hp.Set(7500, 0.2, mix.rate);
  Decay level(decay, mix.rate);
  for (int i = 0; i < n; ++i) {
    double low, band, high;
    hp.Process(rng.Bipolar(), low, band, high);
    mix.Add(start + i, high * level.Next() * 0.22 * velocity, pan, 0.05);
  }
}

void Riser(Mix& mix, long start, double seconds, float velocity, Random& rng) {
  const int n = static_cast<int>(seconds * mix.rate);
  Filter bp;
  for (int i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) / n;
    // The cutoff climbs exponentially from 300 Hz towards 9000 Hz, so it rises evenly to the ear.
    // Updating it every 32 samples saves pow and tan calls.
    if (i % 32 == 0) bp.Set(300.0 * std::pow(30.0, x), 0.5, mix.rate);
    double low, band, high;
    bp.Process(rng.Bipolar(), low, band, high);
    // The level swells with x squared, then drops to zero over the last 0.5% of the length to
    // avoid a click.
    const double level = x * x * velocity * 0.3 * std::min(1.0, (1.0 - x) * 200.0);
    mix.Add(start + i, band * level, Pan(0.0), 0.3);
  }
}

// VoiceFor fills this by position, so the order of the fields must match its lists.
struct ToneVoice {
  Tone tone;
  double attack, decay, sustain, release;
  double cutoffBase, cutoffEnv, resonance;
  double level, pan, send;
  double detune;  // cents of a second oscillator (0: one oscillator)
  double vibrato;
};

template <Tone T>
void RenderToneShaped(Mix& mix, const ToneVoice& v, long start, double lengthSeconds, int midi, float velocity) {
  const double tail = v.release * 4;  // e^-4: under 2% of the level, below the mix
  const int n = static_cast<int>((lengthSeconds + tail) * mix.rate);
  const double freq = MidiToHz(midi);
  // The second oscillator starts a quarter cycle away, so the pair does not begin in phase.
  double phaseA = 0, phaseB = 0.25;
  const double detuneRatio = std::pow(2.0, v.detune / 1200.0);
  const Pan pan(v.pan);
  Envelope envelope(v.attack, v.decay, v.sustain, v.release, lengthSeconds, mix.rate);
  Filter lp;
  double wobble = 1.0;
  for (int i = 0; i < n; ++i) {
    const double env = envelope.Next();
    // Filter and vibrato move slowly enough to be updated every 16 samples. Index 0 is included,
    // so the filter is set before its first use.
    if (i % 16 == 0) {
      lp.Set(v.cutoffBase + v.cutoffEnv * env * velocity, v.resonance, mix.rate);
      const double t = static_cast<double>(i) / mix.rate;
      // Vibrato fades in over the first 0.4 s, leaving the onset at true pitch. A depth of 0.004
      // moves the frequency by at most 0.4% either way.
      wobble = v.vibrato > 0 ? 1.0 + v.vibrato * std::sin(kTwoPi * 5.2 * t) * std::min(1.0, t / 0.4) : 1.0;
    }
    const double f = freq * wobble;
    const double dtA = f / mix.rate;
    phaseA += dtA;
    // Wrapping keeps the phase in [0, 1), the range the oscillators and PolyBlep expect.
    phaseA -= std::floor(phaseA);
    double x = Oscillator<T>(phaseA, dtA);
    if (v.detune != 0) {
      const double dtB = f * detuneRatio / mix.rate;
      phaseB += dtB;
      phaseB -= std::floor(phaseB);
      // Averaging keeps a detuned voice in about the same range as a single oscillator.
      x = 0.5 * (x + Oscillator<T>(phaseB, dtB));
    }
    double low, band, high;
    lp.Process(x, low, band, high);
    mix.Add(start + i, low * env * v.level * velocity, pan, v.send);
  }
}

// Picks the template instance once per note, so the sample loop never tests the shape.
void RenderTone(Mix& mix, const ToneVoice& v, long start, double lengthSeconds, int midi, float velocity) {
  switch (v.tone) {
    case Tone::Saw: return RenderToneShaped<Tone::Saw>(mix, v, start, lengthSeconds, midi, velocity);
    case Tone::Square: return RenderToneShaped<Tone::Square>(mix, v, start, lengthSeconds, midi, velocity);
    case Tone::Triangle: return RenderToneShaped<Tone::Triangle>(mix, v, start, lengthSeconds, midi, velocity);
    case Tone::Sine: return RenderToneShaped<Tone::Sine>(mix, v, start, lengthSeconds, midi, velocity);
  }
}

ToneVoice VoiceFor(Instrument instrument, const SongPlan& plan) {
  switch (instrument) {
    case Instrument::Bass:
      if (plan.bass == BassStyle::Sub || plan.bass == BassStyle::Drone)
        return {Tone::Sine, 0.01, 0.4, 0.8, 0.08, 400, 300, 0.1, 0.42, 0, 0, 0, 0};
      // Both bass voices have a send of 0, which keeps low notes out of the echoes.
      return {Tone::Saw, 0.004, 0.12, 0.5, 0.05, 180, 900, 0.35, 0.36, 0, 0, 0, 0};
    case Instrument::Lead:
      return {plan.lead, 0.012, 0.25, 0.6, 0.12, 900, 2600, 0.25, 0.2, 0.15, 0.28, 7, 0.004};
    case Instrument::Pad:
      return {plan.pad, 0.35, 1.2, 0.7, 0.35, 500, 900, 0.1, 0.065, 0, 0.2, 11, 0};
    case Instrument::Arp:
      return {Tone::Square, 0.003, 0.09, 0.0, 0.05, 1200, 3500, 0.3, 0.08, -0.35, 0.35, 0, 0};
    // A pitched instrument without a case of its own gets this plain sine.
    default:
      return {Tone::Sine, 0.01, 0.1, 0.5, 0.1, 1000, 0, 0, 0.1, 0, 0, 0, 0};
  }
}

// Ping-pong delay on the send bus: three-quarters of a beat, fed back softly.
void ApplyDelay(Mix& mix, double bpm) {
  // At 120 bpm and 48000 Hz this is 24000 * 0.75 = 18000 samples.
  const size_t delay = static_cast<size_t>(std::lround(mix.rate * 60.0 / bpm * 0.75));
  const float feedback = 0.38f, wet = 0.5f;
  std::vector<float> bufL(delay, 0), bufR(delay, 0);
  size_t pos = 0;
  Filter damp;
  damp.Set(4500, 0, mix.rate);
  for (size_t i = 0; i < mix.left.size(); ++i) {
    // The slot is read before it is overwritten, so it holds what went in one full delay earlier.
    const float outL = bufL[pos], outR = bufR[pos];
    double low, band, high;
    damp.Process(outL, low, band, high);
    // Each side is fed from the other, so echoes change sides at 38% per hop. Only the
    // left-to-right hop is filtered, dulling the sound once per round trip.
    bufL[pos] = mix.sendLeft[i] + outR * feedback;
    bufR[pos] = mix.sendRight[i] + static_cast<float>(low) * feedback;
    mix.left[i] += outL * wet;
    mix.right[i] += outR * wet;
    pos = (pos + 1) % delay;
  }
}

}  // namespace

RenderedAudio Render(const Score& score, const SongPlan& plan, int sampleRate, double tailSeconds) {
  const double secondsPerBeat = 60.0 / score.bpm;
  const int frames = static_cast<int>(std::ceil((score.TotalBeats() * secondsPerBeat + tailSeconds) * sampleRate));
  Mix mix;
  mix.rate = sampleRate;
  mix.left.assign(static_cast<size_t>(frames), 0);
  mix.right.assign(static_cast<size_t>(frames), 0);
  mix.sendLeft.assign(static_cast<size_t>(frames), 0);
  mix.sendRight.assign(static_cast<size_t>(frames), 0);
  // Noise is drawn in note order, so the same plan and score repeat exactly, but moving or adding
  // a snare, hat, crash or riser changes the noise of those after it.
  Random noise(plan.seed ^ 0xA5A5A5A5ULL);

  const double snareDecay = plan.drums == DrumStyle::Synthwave ? 0.11 : plan.drums == DrumStyle::Ambient ? 0.05 : 0.07;
  for (const Note& note : score.notes) {
    // Rounded from the absolute beat, so errors do not build up over the song.
    const long start = std::lround(note.beat * secondsPerBeat * sampleRate);
    const double seconds = note.length * secondsPerBeat;
    switch (note.instrument) {
      case Instrument::Kick: Kick(mix, start, note.velocity); break;
      case Instrument::Snare: Snare(mix, start, note.velocity, noise, snareDecay); break;
      case Instrument::Hat: Hat(mix, start, note.velocity, noise, 0.025, 0.3); break;
      case Instrument::OpenHat: Hat(mix, start, note.velocity, noise, 0.12, -0.25); break;
      case Instrument::Crash: Hat(mix, start, note.velocity * 1.4f, noise, 0.5, -0.1); break;
      case Instrument::Riser: Riser(mix, start, seconds, note.velocity, noise); break;
      default: RenderTone(mix, VoiceFor(note.instrument, plan), start, seconds, note.midi, note.velocity); break;
    }
  }
  ApplyDelay(mix, score.bpm);

  // Fade the tail so the file ends in silence, then scale the loudest sample to about -2 dBFS.
  const int fade = std::min(frames, static_cast<int>(tailSeconds * sampleRate));
  // Runs backwards from the end: the last sample gets gain 0. Without a tail the loop does not
  // run, so there is no division by zero.
  for (int i = 0; i < fade; ++i) {
    const float g = static_cast<float>(i) / fade;
    mix.left[static_cast<size_t>(frames - 1 - i)] *= g;
    mix.right[static_cast<size_t>(frames - 1 - i)] *= g;
  }
  float peak = 0;
  for (int i = 0; i < frames; ++i) peak = std::max({peak, std::abs(mix.left[static_cast<size_t>(i)]), std::abs(mix.right[static_cast<size_t>(i)])});
  // One gain for both channels keeps the stereo balance. A silent mix is left as it is.
  const float gain = peak > 0 ? 0.8f / peak : 1.0f;

  RenderedAudio out;
  out.sampleRate = sampleRate;
  out.frames = frames;
  out.peakBeforeNormalising = peak;
  out.interleaved.resize(static_cast<size_t>(frames) * 2);
  for (int i = 0; i < frames; ++i) {
    // Left and right alternate, and the index is widened before doubling so that it cannot
    // overflow an int.
    out.interleaved[2 * static_cast<size_t>(i)] = mix.left[static_cast<size_t>(i)] * gain;
    out.interleaved[2 * static_cast<size_t>(i) + 1] = mix.right[static_cast<size_t>(i)] * gain;
  }
  return out;
}

}  // namespace songgen
