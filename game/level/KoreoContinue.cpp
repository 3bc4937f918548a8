// The end of a run by a miss, and the second chance after it: the continue button (free, or paid with a rewarded video), the
// rewind of music and road, and keeping the next rewarded video loaded.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/Preferences.h"
#include "game/level/KoreoManager.h"
#include "game/level/Linked.h"
#include "game/level/RoadTiming.h"
#include "game/level/UI_Manager.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/StoredKeys.h"
#include "game/services/TavrelManager.h"
#include "music/MusicPlayer.h"

namespace {
constexpr float kReloadAdDelaySeconds = 5.0f;
// The second chance lasts until the result screen, this long after the miss.
constexpr float kResultScreenDelaySeconds = 6.5f;
constexpr int kRewindBeats = 3;

// The services bridge outlives every scene; without it no video can be shown or reloaded.
Tavrel::TavrelManager* Bridge(const char* what) {
  Tavrel::TavrelManager* bridge = Tavrel::TavrelManager::Instance();
  if (!bridge || !bridge->adsManager || !bridge->analyticsManager) {
    engine::Log::Error(std::string("KoreoManager.") + what +
                       ": the services bridge (TavrelManager with its ads and analytics modules) is not running; "
                       "the menu scene must create it before the level");
    return nullptr;
  }
  return bridge;
}
}  // namespace

void KoreoManager::EndRunByMiss(Miss miss) {
  if (Practicing()) {
    // Practice has no end by a miss: the section starts again (after this frame's contacts).
    ++practiceMisses_;
    practiceRestartDue_ = true;
    return;
  }
  UI_Manager& ui = Linked(_uiManager, "KoreoManager", "_uiManager");
  playing = false;
  death = true;
  if (miss == Miss::unspunZone) hasSpin = true;
  figures.Missed();
  ui.SecondChance();
  ui.ScheduleWinScreen(kResultScreenDelaySeconds);
  // No points; the perfect streak starts again (and the score may still be the song's best).
  UpdateScores(0, false);
}

void KoreoManager::Continue() {
  UI_Manager& ui = Linked(_uiManager, "KoreoManager", "_uiManager");
  if (Orvane::Velmora::ProgressStore::Preferences().GetInt(Orvane::Velmora::StoredKeys::Ad) != 1) {
    ui.CancelWinScreen();
    GetContinue();
    return;
  }
  Tavrel::TavrelManager* bridge = Bridge("Continue");
  if (!bridge || !bridge->adsManager->RVAdUnitReady()) return;  // the press is lost; the result screen follows
  // The continue is granted as soon as the video is asked to show; its end is not awaited.
  bridge->adsManager->ShowRewardedVideo();
  bridge->analyticsManager->TrackEvent("show_rewarded");
  bridge->analyticsManager->TrackEvent("get_continue");
  GetContinue();
  ui.CancelWinScreen();
  Invoke("ReloadAd", kReloadAdDelaySeconds);
}

void KoreoManager::GetContinue() {
  UI_Manager& ui = Linked(_uiManager, "KoreoManager", "_uiManager");
  Linked(ui.finger, "UI_Manager", "finger").SetActive(true);
  Linked(ui.secondChancePanel, "UI_Manager", "secondChancePanel").SetActive(false);

  if (!koreo) throw std::logic_error("KoreoManager.GetContinue: no song is set");
  // Beats of the tempo in force where the run stopped.
  const int beat = static_cast<int>(koreo->SamplesPerBeat(toEvent));
  const int target = toEvent - kRewindBeats * beat;
  music::MusicPlayer& player = Linked(musicPlayer, "KoreoManager", "musicPlayer");
  player.Seek(target);
  // A continue in the middle of the fade after the miss must not leave the rewound song playing
  // at the faded pitch while the road waits for the tap: it waits, paused, at pitch 1.
  player.Pause();
  Linked(audioSource, "KoreoManager", "audioSource").pitch = 1;
  roadClock_.StopFollowing();

  // The road goes back as far as the music did. Near the song's start the music can only go back
  // to sample 0; the road then goes back by that shorter way, or it would stay behind the music
  // for the rest of the run.
  const RoadTiming timing = RoadTiming::Of(*koreo, speed, startMusicDelay, overDistance, toEvent);
  const float back =
      target >= 0 ? timing.ThreeBeatsBack() : speed * timing.Seconds(static_cast<float>(std::max(toEvent, 0))) + 0.3f;
  engine::Transform& road = Linked(chipsParent, "KoreoManager", "chipsParent");
  road.SetPosition(road.Position() + engine::Vec3{0, 0, back});
  roadClock_.Shift(-back / speed);

  hasSpin = false;
  death = false;
}

void KoreoManager::ReloadAd() {
  if (Tavrel::TavrelManager* bridge = Bridge("ReloadAd")) bridge->LoadRewardedVideo();
}
