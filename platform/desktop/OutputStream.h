// A device stream that pulls the mix on a thread of its own and says when its frames are heard:
// our PulseAudio stream, or SDL's audio output. The output (AudioOutput) gives each stream a
// client to call; a stream calls it only from its own thread, and never after Close returns.
#pragma once

#include <memory>
#include <string>

#include "platform/desktop/HeardClock.h"

namespace desktop {

class StreamClient {
 public:
  virtual ~StreamClient() = default;
  // Fills `frames` interleaved stereo frames: the next frames the stream will play.
  virtual void Render(float* out, int frames) = 0;
  // Frame numbers count the frames this stream has taken from Render, from 0.
  virtual void Heard(const HeardReading& reading) = 0;
  // The device ran dry: a gap the player hears.
  virtual void Underflow() = 0;
  // The device or its server went away; the stream plays no more. `why` is one line.
  virtual void Lost(const std::string& why) = 0;
  // Something the player's log should say (moved to another device, ...).
  virtual void Note(const std::string& line) = 0;
};

struct StreamSettings {
  int rate = 44100;
  int channels = 2;
  int bufferFrames = 3528;  // how much sound is handed over ahead of the device (80 ms)
  int requestFrames = 441;  // the most the device lets the buffer drain before asking for more
};

class OutputStream {
 public:
  virtual ~OutputStream() = default;
  // Connects and starts playing, calling `client` from then on. False with a one-line `error`.
  virtual bool Open(StreamClient& client, std::string* error) = 0;
  // Stops; no calls to the client after it returns. Never from the client's callbacks.
  virtual void Close() = 0;
  // "PulseAudio sink 'null'", "SDL 'alsa' driver", ...
  virtual std::string Describe() const = 0;
  // True for a stream nobody hears (SDL's dummy driver).
  virtual bool Silent() const { return false; }
  // False once the device has gone for a stream that cannot say so itself (polled).
  virtual bool Alive() const { return true; }
  // True for streams of which only one can be open at a time (SDL's: one driver per process).
  virtual bool Exclusive() const { return false; }
  // True when the heard readings come from the device's own timing rather than an assumption.
  virtual bool MeasuresLatency() const { return false; }
};

}  // namespace desktop
