// Streamed clips: what the mixer plays from a stream is what it plays from the decoded clip, the
// clock moves the same with and without mixing, and a renderer on another thread can run while
// the frame thread plays, seeks and pauses.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "audio/AudioTestFiles.h"
#include "engine/audio/AudioDecoder.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

using namespace audio_test;

// One source in a world of its own, and so with its own mixer: two rigs can play the same script
// without hearing each other. With `rendering` false the mixer counts frames without producing
// sound.
struct Rig {
  explicit Rig(engine::ClipHandle clip, bool rendering = true) {
    mixer().SetRendering(rendering);
    source = &world.CreateObject("source").AddComponent<engine::AudioSource>();
    source->SetClip(std::move(clip));
    world.FlushAwake();
  }
  engine::AudioMixer& mixer() { return world.Service<engine::AudioMixer>(); }
  engine::World world;
  engine::AudioSource* source = nullptr;
};

// One script of what the level does to its music: play, seek back (a continue), slow down (the
// fade after a miss), pause, resume, play to the end.
template <typename Step>
void PlayTheScript(Rig& rig, int length, Step&& afterEachFrame) {
  rig.source->Play();
  // The pause at frames 230 to 239 makes IsPlaying false, so that alone would end the loop there.
  // The floor of 400 frames carries the script past the resume; after it, the loop runs until the
  // source stops.
  for (int frame = 0; rig.source->IsPlaying() || frame < 400; ++frame) {
    // For the four-second song this is frame 19200, or 0.4 s, well behind the 2.5 s already
    // played.
    if (frame == 150) rig.source->SetTimeSamples(length / 10);
    // Falls by 1/30 a frame: 1 at frame 200, 0.5 at 215 and 1/30 at 229. It never reaches 0, and
    // the last value stays in place until frame 240 resets it.
    if (frame >= 200 && frame < 230) rig.source->pitch = 1.0f - (frame - 200) / 30.0f;
    if (frame == 230) rig.source->Pause();
    if (frame == 240) {
      rig.source->pitch = 1;
      rig.source->UnPause();
    }
    rig.mixer().AdvanceSeconds(1.0 / 60);
    afterEachFrame(frame);
    // A looping source never stops by itself, so this cap is what ends its run.
    if (frame > 2000) break;
  }
}

class Streaming : public ::testing::Test {
 protected:
  void SetUp() override {
    // Longer than the stream's ring, at 48 kHz so the mixer resamples.
    ASSERT_TRUE(WriteSndfile(path(), SF_FORMAT_OGG | SF_FORMAT_VORBIS, StereoTones(kFrames, 48000), 2, 48000));
  }
  std::filesystem::path path() const { return folder_.path() / "song.ogg"; }
  static constexpr int kFrames = 48000 * 4;
  ScratchFolder folder_{"stream"};
};

TEST_F(Streaming, PlaysExactlyWhatTheDecodedClipPlays) {
  const auto decoded = engine::LoadAudioClip(path());
  const auto streamed = engine::OpenStreamedClip(path());
  ASSERT_TRUE(decoded) << decoded.error;
  ASSERT_TRUE(streamed) << streamed.error;
  EXPECT_TRUE(streamed.clip->IsStreamed());
  EXPECT_EQ(streamed.clip->FrameCount(), decoded.clip->FrameCount());

  Rig a(decoded.clip), b(streamed.clip);
  std::vector<float> heardA, heardB;
  // The mixers are handed the addresses of these vectors, so both must stay in place while the
  // scripts run.
  a.mixer().SetCapture(&heardA);
  b.mixer().SetCapture(&heardB);
  std::vector<int> positionsA, positionsB;
  PlayTheScript(a, kFrames, [&](int) { positionsA.push_back(a.source->TimeSamples()); });
  PlayTheScript(b, kFrames, [&](int) { positionsB.push_back(b.source->TimeSamples()); });
  EXPECT_EQ(positionsA, positionsB);
  ASSERT_EQ(heardA.size(), heardB.size());
  size_t differing = 0;
  // Samples must be equal bit for bit, with no tolerance. Counting the differences gives one
  // failure line instead of one for each sample.
  for (size_t i = 0; i < heardA.size(); ++i) differing += heardA[i] != heardB[i];
  EXPECT_EQ(differing, 0u) << "of " << heardA.size();
  // Two silent runs would also match, so the streamed one must show real sound; the tones peak at
  // 0.4 and 0.3.
  EXPECT_GT(*std::max_element(heardB.begin(), heardB.end()), 0.2f) << "the stream was heard";
}

TEST_F(Streaming, TheClockMovesTheSameWithoutMixing) {
  struct Case {
    const char* label;
    engine::ClipHandle clip;
    bool loop;
  };
  const auto streamed = engine::OpenStreamedClip(path());
  ASSERT_TRUE(streamed) << streamed.error;
  // The 30000-frame clip lasts about 1.36 s and ends near frame 82, so the script's seek,
  // slow-down and pause reach a source that has already stopped. The 7000-frame loop wraps about
  // every 0.16 s at normal pitch.
  const std::vector<Case> cases = {
      {"streamed 48 kHz", streamed.clip, false},
      {"decoded 22050 Hz", std::make_shared<engine::AudioClip>("c", 1, 22050, std::vector<float>(30000, 0.1f)), false},
      {"looping 44100 Hz", std::make_shared<engine::AudioClip>("c", 1, 44100, std::vector<float>(7000, 0.1f)), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Rig mixing(c.clip, true), counting(c.clip, false);
    mixing.source->loop = c.loop;
    counting.source->loop = c.loop;
    std::vector<std::pair<int, bool>> mixed, counted;
    // Position and playing flag are recorded together after each frame, so a run that stops one
    // frame early differs even where the positions agree.
    PlayTheScript(mixing, c.clip->FrameCount(), [&](int) { mixed.emplace_back(mixing.source->TimeSamples(), mixing.source->IsPlaying()); });
    PlayTheScript(counting, c.clip->FrameCount(), [&](int) { counted.emplace_back(counting.source->TimeSamples(), counting.source->IsPlaying()); });
    EXPECT_EQ(mixed, counted);
    EXPECT_EQ(mixing.mixer().FramesRendered(), counting.mixer().FramesRendered());
  }
}

// Linux lists one directory per thread of the process here, so the count covers threads started by
// libraries too.
size_t ThreadsOfThisProcess() {
  size_t n = 0;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) n += entry.is_directory();
  return n;
}

TEST_F(Streaming, NothingDecodesWhileTheMixerOnlyCountsFrames) {
  const auto streamed = engine::OpenStreamedClip(path());
  ASSERT_TRUE(streamed) << streamed.error;
  // Taken after the clip is open, so the later comparison covers just the playing, the seek and
  // the frames.
  const size_t before = ThreadsOfThisProcess();
  Rig rig(streamed.clip, false);
  rig.source->Play();
  rig.source->SetTimeSamples(kFrames / 3);
  for (int frame = 0; frame < 120; ++frame) rig.mixer().AdvanceSeconds(1.0 / 60);
  // The seek goes to frame 64000 and 120 steps of 1/60 s add 96000, which makes 160000. That is
  // short of the 192000 in the song, so the end plays no part.
  EXPECT_EQ(rig.source->TimeSamples(), kFrames / 3 + 2 * 48000);
  EXPECT_EQ(ThreadsOfThisProcess(), before) << "no decoder worker was started";
  rig.mixer().SetRendering(true);
  rig.mixer().AdvanceSeconds(1.0 / 60);
  EXPECT_EQ(ThreadsOfThisProcess(), before + 1) << "rendering starts one";
}

TEST(StreamedOpening, ACutOffFileIsTruncatedAtOpenForEveryFormatWithAnExactLength) {
  struct Case {
    const char* file;
    int format;
    int rate;
  };
  // Opus has no 44.1 kHz mode, so its case is written at 48 kHz.
  const std::vector<Case> cases = {
      {"cut.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100},
      {"cut.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 44100},
      {"cut.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100},
      {"cut.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000},
  };
  ScratchFolder folder("stream-cut");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const auto path = folder.path() / c.file;
    ASSERT_TRUE(WriteSndfile(path, c.format, StereoTones(c.rate * 2, c.rate), 2, c.rate));
    // Opening the uncut file first proves that the format is supported, so the refusal below can
    // only come from the cut.
    ASSERT_TRUE(engine::OpenStreamedClip(path)) << "the whole file opens";
    auto bytes = ReadBytes(path);
    bytes.resize(bytes.size() * 6 / 10);
    WriteBytes(path, bytes);
    const auto opened = engine::OpenStreamedClip(path);
    EXPECT_FALSE(opened);
    EXPECT_EQ(opened.error.find(path.string() + ": truncated"), 0u) << opened.error;
  }
}

TEST_F(Streaming, ARendererOnAnotherThreadRunsWhileTheFrameThreadCommands) {
  const auto streamed = engine::OpenStreamedClip(path());
  ASSERT_TRUE(streamed) << streamed.error;
  Rig rig(streamed.clip);
  std::atomic<bool> stop{false};
  std::atomic<float> loudest{0};
  // The thread uses rig, stop and loudest by reference and must be joined before they go. Only
  // EXPECT checks stand between here and the join: a failed ASSERT would return early, and
  // destroying a joinable std::thread ends the process.
  std::thread device([&] {
    std::vector<float> block(512 * 2);
    while (!stop) {
      // At 44.1 kHz a block is about 11.6 ms of sound, yet the pause after it is only 0.5 ms. The
      // song can therefore run much faster than real time, and the short waits below cover a good
      // part of it.
      rig.mixer().Render(block.data(), 512);
      // Load and store are separate steps here, which loses nothing because no other thread writes
      // `loudest`.
      for (float v : block) loudest = std::max(loudest.load(), v);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
  });
  auto waitFor = [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
  rig.source->Play();
  int last = 0;
  for (int i = 0; i < 20; ++i) {  // playing: the published position only moves forward
    waitFor(5);
    const int now = rig.source->TimeSamples();
    EXPECT_GE(now, last);
    last = now;
  }
  EXPECT_GT(last, 0);
  rig.source->SetTimeSamples(kFrames / 2);  // a seek lands at once for the frame thread
  // At least, not equal: the renderer may already have moved on between the two calls.
  EXPECT_GE(rig.source->TimeSamples(), kFrames / 2);
  waitFor(20);
  rig.source->Pause();
  const int held = rig.source->TimeSamples();
  waitFor(30);
  EXPECT_EQ(rig.source->TimeSamples(), held) << "paused: the renderer holds the position";
  rig.source->UnPause();
  rig.source->pitch = 0.5f;
  waitFor(30);
  EXPECT_GT(rig.source->TimeSamples(), held);
  rig.source->Stop();
  stop = true;
  device.join();
  // Read after the join, so a last block rendered around Stop must not have put an old position
  // back.
  EXPECT_EQ(rig.source->TimeSamples(), 0);
  EXPECT_GT(loudest.load(), 0.1f) << "the stream was heard from the device thread";
}

}  // namespace
