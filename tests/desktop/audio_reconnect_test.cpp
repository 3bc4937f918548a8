// The output's device keeping with streams of our own making: a preferred device that goes and
// comes back, the silent stream meanwhile, the status the game shows, the heard clock across the
// change. The reconnect thread is off: the test calls what it would call, at times it chooses.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "platform/desktop/AudioOutput.h"

namespace {

using engine::AudioDeviceState;

// What the fakes share with the test: whether the "server" answers, and the streams playing.
struct FakeDevices {
  bool serverUp = true;
  int attempts = 0;
  desktop::StreamClient* preferred = nullptr;
  desktop::StreamClient* silent = nullptr;
};

class FakeStream final : public desktop::OutputStream {
 public:
  FakeStream(FakeDevices& devices, bool silent) : devices_(devices), silent_(silent) {}
  ~FakeStream() override { Close(); }
  bool Open(desktop::StreamClient& client, std::string* error) override {
    if (!silent_) {
      ++devices_.attempts;
      if (!devices_.serverUp) {
        *error = "fake: connection refused";
        return false;
      }
    }
    (silent_ ? devices_.silent : devices_.preferred) = &client;
    client_ = &client;
    return true;
  }
  void Close() override {
    if (!client_) return;
    (silent_ ? devices_.silent : devices_.preferred) = nullptr;
    client_ = nullptr;
  }
  std::string Describe() const override { return silent_ ? "fake silence" : "fake device"; }
  bool Silent() const override { return silent_; }
  bool MeasuresLatency() const override { return !silent_; }

 private:
  FakeDevices& devices_;
  bool silent_;
  desktop::StreamClient* client_ = nullptr;
};

// The device takes `frames` and reports, as a server would, the frame `heard` at `ns`.
void Pull(desktop::StreamClient* stream, int frames, double heard, int64_t ns) {
  ASSERT_NE(stream, nullptr);
  std::vector<float> out(static_cast<size_t>(frames) * 2);
  stream->Render(out.data(), frames);
  desktop::HeardReading reading;
  reading.ns = ns;
  reading.frame = heard;
  reading.advancing = false;  // stands still, so the reading does not move with the test's clock
  stream->Heard(reading);
}

struct Rig {
  engine::World world;
  engine::AudioSource* source = nullptr;
  FakeDevices devices;
  desktop::AudioOutput output;
  explicit Rig(bool serverUp)
      : output({.deviceThread = true, .reconnectThread = false}, [this](bool silent) {
          std::vector<std::unique_ptr<desktop::OutputStream>> streams;
          streams.push_back(std::make_unique<FakeStream>(devices, silent));
          return streams;
        }) {
    devices.serverUp = serverUp;
    source = &world.CreateObject("Music").AddComponent<engine::AudioSource>();
    source->SetClip(std::make_shared<engine::AudioClip>("silence", 2, 44100, std::vector<float>(44100 * 2 * 4, 0.0f)));
    world.Frame(0);
    source->Play();
  }
  engine::AudioMixer& Mixer() { return world.Service<engine::AudioMixer>(); }
};

TEST(AudioReconnect, ALostDeviceIsReplacedBySilenceThenComesBackWithTheClockGoingOn) {
  Rig rig(true);
  engine::LogCapture log;
  ASSERT_TRUE(rig.output.Open());
  EXPECT_EQ(rig.output.State(), AudioDeviceState::Playing);
  EXPECT_EQ(rig.output.DeviceName(), "fake device");
  rig.output.Pump(rig.Mixer(), 1.0 / 60);
  Pull(rig.devices.preferred, 4096, 1000, 1);
  EXPECT_NEAR(rig.output.HeardMixerFrame(), 1000, 1e-9);
  EXPECT_TRUE(rig.output.Stats().measured);

  // The server goes away: silence takes over at once and the game is told.
  rig.devices.serverUp = false;
  rig.devices.preferred->Underflow();
  rig.devices.preferred->Lost("fake: server gone");
  rig.output.ServiceDevice(10);
  EXPECT_EQ(rig.output.State(), AudioDeviceState::NoDevice);
  EXPECT_EQ(rig.output.DeviceName(), "fake silence");
  ASSERT_NE(rig.devices.silent, nullptr);
  EXPECT_EQ(rig.devices.preferred, nullptr) << "the lost stream is closed";
  EXPECT_EQ(rig.output.Stats().underflows, 1);
  const int attemptsAfterLoss = rig.devices.attempts;
  EXPECT_EQ(attemptsAfterLoss, 2) << "one attempt at once after the loss";

  // The silent stream carries the clock on from where the lost one had handed frames over.
  Pull(rig.devices.silent, 512, 300, 2);
  EXPECT_NEAR(rig.output.HeardMixerFrame(), 4096 + 300, 1e-9);

  // Back off: nothing before the next attempt is due, one attempt when it is.
  rig.output.ServiceDevice(10.4);
  EXPECT_EQ(rig.devices.attempts, attemptsAfterLoss);
  rig.output.ServiceDevice(10.5);
  EXPECT_EQ(rig.devices.attempts, attemptsAfterLoss + 1);
  EXPECT_EQ(rig.output.State(), AudioDeviceState::NoDevice);

  rig.devices.serverUp = true;
  rig.output.ServiceDevice(11.5);
  EXPECT_EQ(rig.output.State(), AudioDeviceState::Playing);
  EXPECT_EQ(rig.output.Stats().reconnects, 1);
  EXPECT_EQ(rig.devices.silent, nullptr) << "the silent stream makes way";
  Pull(rig.devices.preferred, 512, 100, 3);
  EXPECT_NEAR(rig.output.HeardMixerFrame(), 4096 + 512 + 100, 1e-9) << "the new device's frames follow on";

  rig.output.Pump(rig.Mixer(), 1.0 / 60);  // the frame thread prints what the other threads said
  EXPECT_TRUE(log.Contains("lost fake device (fake: server gone); playing silently and trying again"));
  EXPECT_TRUE(log.Contains("playing again through fake device"));
  rig.output.Close();
}

TEST(AudioReconnect, WithoutADeviceAtStartTheGameIsToldAndTheOutputKeepsTrying) {
  Rig rig(false);
  engine::LogCapture log;
  std::string report;
  ASSERT_TRUE(rig.output.Open(&report)) << "the silent stream opens";
  EXPECT_EQ(rig.output.State(), AudioDeviceState::NoDevice);
  EXPECT_EQ(log.Count(engine::LogChannel::Warning), 1);
  EXPECT_NE(report.find("fake: connection refused"), std::string::npos) << report;
  rig.output.ServiceDevice(1e9);
  EXPECT_EQ(rig.output.State(), AudioDeviceState::NoDevice);
  rig.devices.serverUp = true;
  rig.output.ServiceDevice(2e9);
  EXPECT_EQ(rig.output.State(), AudioDeviceState::Playing);
  rig.output.Close();
  EXPECT_EQ(rig.devices.preferred, nullptr);
}

}  // namespace

namespace {

// The real streams (our PulseAudio stream where a server answers and SDL_AUDIODRIVER leaves it to
// us, else SDL's): whatever opens plays the mix, hands its clock to the mixer and closes cleanly.
TEST(AudioReconnect, TheRealStreamsOpenPlayAndClose) {
  Rig rig(true);  // only for its world; the output below makes its own streams
  desktop::AudioOutput output({.deviceThread = true});
  std::string report;
  if (!output.Open(&report)) GTEST_SKIP() << report;
  EXPECT_TRUE(output.HasDevice()) << report;
  RecordProperty("opened", report);
  for (int frame = 0; frame < 20; ++frame) {
    output.Pump(rig.Mixer(), 1.0 / 60);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  output.Detach();
  output.Close();
  EXPECT_FALSE(output.HasDevice());
}

}  // namespace
