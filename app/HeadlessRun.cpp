/*
 * Runs the game without a window and takes one of three paths: a UI script, a short smoke run, or
 * a level played by the autoplay or a replay. RunHeadless configures the mixer, lets GameSetup
 * load the first scene, and only then can ask which path applies. RunAutoplay watches the level
 * through a callback that RunUntil consults as it runs, and afterwards prints one line of JSON. It
 * returns 0 for a completed run, 1 for a failed one and 2 for a request that cannot be played.
 */
#include "app/HeadlessRun.h"

#include <chrono>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/GameContext.h"
#include "app/GameSetup.h"
#include "app/Options.h"
#include "app/ReplayRun.h"
#include "app/ScriptRun.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Wav16Writer.h"
#include "game/level/PracticeSession.h"
#include "engine/core/GameObject.h"
#include "game/level/KoreoManager.h"
#include "game/level/UI_Manager.h"
#include "game/progress/Settings.h"
#include "game/progress/TrackScriptableObject.h"
#include "game/scenes/LevelScene.h"
#include "platform/headless/HeadlessBackend.h"
#include "sdk/analytics/AnalyticsService.h"

using Orvane::Velmora::Settings;

namespace {

bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->ActiveInHierarchy(); }

// Headless without autoplay: run the first scene a few seconds and report that it ran.
int RunSmoke(engine::World& world, HeadlessBackend& backend, const Options& options) {
  // No stop condition is given, so the frame limit ends the run: three simulated seconds, or 180
  // frames at 60 fps.
  backend.RunUntil(world, {}, options.fps * 3);
  std::printf("velmora: ran the %s headless for %lld frames; add --autoplay to play a level\n",
              world.ActiveScene() == kLevelSceneIndex ? "level" : "menu", static_cast<long long>(backend.Frames()));
  return 0;
}

}  // namespace

int RunHeadless(GameContext& game, GameSetup& setup, const Options& options) {
  engine::World& world = game.World();
  HeadlessBackend backend({.frameSeconds = 1.0 / options.fps, .renderAudio = options.renderAudio});
  const auto wallStart = std::chrono::steady_clock::now();
  // Before the scene is built, so the music does not even start decoding when nobody listens.
  world.Service<engine::AudioMixer>().SetRendering(options.renderAudio);
  std::vector<float> recorded;
  if (options.recordAudio) world.Service<engine::AudioMixer>().SetCapture(&recorded);
  setup.Start(backend);
  // A replay runs the frames it was recorded with, whatever --fps says.
  if (ReplayRun* replays = setup.Replays(); replays && replays->Playing())
    backend.SetFrameClock([replays] { return replays->NextFrameSeconds(); });
  if (setup.Script()) return RunHeadlessScript(world, backend, setup, options);
  // Replays() is also set while a run is only being recorded, hence the test of Playing(). A song
  // asked for without autoplay or a replay therefore gets the smoke run.
  const bool replaying = setup.Replays() && setup.Replays()->Playing();
  if (!options.autoplay && !replaying) return RunSmoke(world, backend, options);
  const int result = RunAutoplay(world, backend, setup, options, wallStart);
  if (options.recordAudio) {
    // The mixer holds a pointer to the local buffer, so it is detached before the samples are
    // written out and the buffer goes out of scope.
    world.Service<engine::AudioMixer>().SetCapture(nullptr);
    engine::Wav16Writer wav;
    std::string error;
    if (!wav.Open(*options.recordAudio, engine::AudioMixer::kChannels, engine::AudioMixer::kOutputRate, error) ||
        !wav.Write(recorded, error) || !wav.Close(error)) {
      std::fprintf(stderr, "velmora: --record-audio: %s\n", error.c_str());
      // A failed recording turns a good run into 1 but keeps the run's own failure code.
      return result == 0 ? 1 : result;
    }
  }
  return result;
}

int RunAutoplay(engine::World& world, platform::Backend& backend, GameSetup& setup, const Options& options,
                std::chrono::steady_clock::time_point wallStart) {
  const int song = setup.Song();
  auto koreo = KoreoManager::instance;
  auto hud = UI_Manager::instance;
  if (!koreo || !hud) {
    std::fprintf(stderr, "velmora: the level scene did not build (see the errors above)\n");
    return 1;
  }

  int deaths = 0, continues = 0;
  bool wasDead = false;
  // Practice: the real moment of each catch of the first loop, to see the section's tempo.
  const bool practising = PracticeSession::Active();
  std::vector<double> catchRealSeconds;
  size_t chipsLeft = 0;
  std::optional<double> lastMissTime, resultShownTime;
  // A miss asked for past the last chip would give a run without a miss that looks like one with it.
  std::optional<int> chipsInSong;
  // Any finite --max-seconds is taken; past what a frame count holds it means "no limit".
  const double frameLimit = options.maxSeconds * options.fps;
  // The bound lies just under the largest int64_t (about 9.22e18), because casting a double beyond
  // the range is undefined. 120 s at 60 fps gives 7200 frames.
  const int64_t maxFrames = frameLimit < 9.0e18 ? static_cast<int64_t>(frameLimit) : std::numeric_limits<int64_t>::max();
  const double settleSeconds = 2.0;  // lets the result screen's star chain finish
  backend.RunUntil(
      world,
      [&] {
        // Both references are tested again each time because the scene can be replaced during the
        // run, and everything below reads through them.
        if (!koreo || !hud || setup.ReplayRefusal()) return true;
        if (!chipsInSong && koreo->allObj > 0) {
          // Counted once, when the level first reports objects, because the list shrinks as chips
          // are caught. With 40 chips, a miss asked for at 50 stops the run here and is reported
          // after the loop.
          chipsInSong = static_cast<int>(koreo->chips.size());
          if (options.missAt && *options.missAt > *chipsInSong) return true;
        }
        const double now = world.time().time;
        if (practising) {
          // A catch shows as the list being one shorter than at the last look: 12 chips, then 11.
          // On the first look chipsLeft is 0, which cannot match, and a refilled list grows, so
          // neither counts as a catch.
          if (koreo->chips.size() + 1 == chipsLeft && PracticeSession::LoopsDone() == 0)
            catchRealSeconds.push_back(world.time().unscaledTime);
          chipsLeft = koreo->chips.size();
          // Practice returns before the death and result tracking below, so those report fields
          // keep their starting values.
          return PracticeSession::LoopsDone() >= options.practiceLoops;
        }
        // Only changes of the flag are counted, since it can stay set for many frames. Alive,
        // dead, dead, alive gives one death and one continue; lastMissTime keeps the latest death.
        if (koreo->death && !wasDead) {
          ++deaths;
          lastMissTime = now;
        }
        if (!koreo->death && wasDead) ++continues;
        wasDead = koreo->death;
        if (!resultShownTime && Shown(hud->winScreen)) resultShownTime = now;
        // A result screen first seen at 95.0 s ends the run at the first check from 97.0 s on.
        return resultShownTime && now - *resultShownTime >= settleSeconds;
      },
      maxFrames);
  const double wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();

  // Tested before the scene references, so a refused replay is reported by its own reason even if
  // the level is gone too.
  if (auto refusal = setup.ReplayRefusal()) {
    std::fprintf(stderr, "velmora: %s\n", refusal->c_str());
    return 2;
  }
  if (!koreo || !hud) {
    std::fprintf(stderr, "velmora: the level ended unexpectedly (the scene was replaced)\n");
    return 1;
  }
  if (options.missAt && chipsInSong && *options.missAt > *chipsInSong) {
    std::fprintf(stderr, "velmora: --miss-at %d is past the last chip: song %d has %d chips; nothing was played\n",
                 *options.missAt, song, *chipsInSong);
    return 2;
  }
  auto track = Settings::GetTargetTrack();
  // The ordered variant keeps keys in the order they are added, so the printed line has a steady
  // layout.
  nlohmann::ordered_json report;
  report["song"] = song;
  report["title"] = track ? track->Title : "";
  report["score"] = koreo->scores;
  report["highScore"] = track ? track->GetHighScore() : 0;
  report["storedStars"] = track ? track->GetStars() : 0;
  // Each flag converts to 0 or 1, so this counts the stars of this run, apart from the stored ones
  // above.
  report["runStars"] = int(hud->firstStar) + int(hud->secondStar) + int(hud->thirdStar);
  report["gold"] = koreo->currentMoney;
  // allObjectsOnRoad holds what is still ahead: 100 objects with 12 left gives 88 passed.
  report["objectsPassed"] = koreo->allObj - static_cast<int>(koreo->allObjectsOnRoad.size());
  report["objectsTotal"] = koreo->allObj;
  report["deaths"] = deaths;
  report["continues"] = continues;
  report["resultScreen"] = resultShownTime.has_value();
  // Time from the last death to the result screen: 40.0 s and 42.5 s give 2.5. It is null when
  // either moment is missing.
  if (resultShownTime && lastMissTime)
    report["resultDelay"] = *resultShownTime - *lastMissTime;
  else
    report["resultDelay"] = nullptr;
  nlohmann::ordered_json events = nlohmann::ordered_json::array();
  if (auto* analytics = world.FindService<sdk::AnalyticsService>())
    for (const auto& name : analytics->LoggedEventNames()) events.push_back(name);
  report["events"] = events;
  if (practising) {
    const PracticeSection& section = *PracticeSession::Current();
    nlohmann::ordered_json practice;
    practice["active"] = koreo->Practicing();
    // The section as the level plays it: clamped into the song.
    const double rate = koreo->koreo ? koreo->koreo->SampleRate() : 1.0;
    practice["from"] = koreo->Practicing() ? koreo->PracticeFromSample() / rate : section.fromSeconds;
    practice["to"] = koreo->Practicing() ? koreo->PracticeToSample() / rate : section.toSeconds;
    practice["speed"] = section.Speed();
    practice["loops"] = PracticeSession::LoopsDone();
    practice["misses"] = koreo->PracticeMisses();
    practice["catchRealSeconds"] = catchRealSeconds;
    report["practice"] = practice;
  }
  report["frames"] = backend.Frames();
  report["simSeconds"] = backend.Seconds();
  report["wallMs"] = wallMs;
  std::printf("%s\n", report.dump().c_str());
  // Comes after the report is printed, so a failure to write the other outputs does not cost the
  // caller the figures.
  if (!setup.Finish()) return 1;
  // Practice is judged by its loops and has to return here: its watch never records a result
  // screen, so the check below would fail every practice run.
  if (practising) {
    if (PracticeSession::LoopsDone() >= options.practiceLoops) return 0;
    std::fprintf(stderr, "velmora: the practice did not play %d loops within %.0f s of game time\n", options.practiceLoops,
                 options.maxSeconds);
    return 1;
  }
  if (!resultShownTime) {
    std::fprintf(stderr, "velmora: the result screen did not show within %.0f s of game time\n", options.maxSeconds);
    return 1;
  }
  return 0;
}
