// The level driver's life in the scene: creation, start-up, the per-frame road motion and run
// state, the pitch fade after a miss, scoring, and the forwarding to the equalizers.
#include "game/level/KoreoManager.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "game/catcher/CatcherController.h"
#include "game/level/EffectManager.h"
#include "game/level/IndependentEQ.h"
#include "game/level/Linked.h"
#include "game/level/UI_Manager.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/Settings.h"
#include "game/progress/StoredKeys.h"
#include "music/MusicPlayer.h"

using Orvane::Velmora::ProgressStore;
using Orvane::Velmora::Settings;
namespace Keys = Orvane::Velmora::StoredKeys;

void KoreoManager::Awake() {
  instance = *this;
  musicPlayer = Object().GetComponent<music::MusicPlayer>();
  audioSource = Object().GetComponent<engine::AudioSource>();
}

void KoreoManager::Start() {
  _uiManager = UI_Manager::instance;
  _effectManager = EffectManager::instance;
  _catcherController = CatcherController::instance;
  Presets(Settings::GetTargetTrackID(), Settings::GetTargetBallID());
  // One finger turns the ring; a second touch must not become the primary pointer.
  GetWorld().input().SetMultiTouchEnabled(false);
  KoreoStart();
  Linked(Linked(_uiManager, "KoreoManager", "_uiManager").finger, "UI_Manager", "finger").SetActive(true);
}

const engine::CallTable& KoreoManager::Calls() const {
  static const engine::CallTable table = engine::CallTable::Of<KoreoManager>({
      {"PlayMusic", &KoreoManager::PlayMusic},
      {"ReloadAd", &KoreoManager::ReloadAd},
  });
  return table;
}

void KoreoManager::Update() {
  if (!playing) {
    const engine::Input& input = GetWorld().input();
    UI_Manager& ui = Linked(_uiManager, "KoreoManager", "_uiManager");
    if (!death && !firstStart && input.PointerDown() && !ui.tutorial) {
      playing = true;
      Invoke("PlayMusic", startMusicDelay);
      firstStart = true;
      Linked(counter, "KoreoManager", "counter").SetActive(true);
      engine::AudioSource& countIn = Linked(counterAS, "KoreoManager", "counterAS");
      countIn.PlayOneShot(countIn.Clip());
      Linked(ui.finger, "UI_Manager", "finger").SetActive(false);
    }
    if (!playing && !death && firstStart && input.PointerDown()) {
      StartAfterDeath();
      Linked(ui.finger, "UI_Manager", "finger").SetActive(false);
    }
    if (!playing) return;
  }
  // The whole road moves through its one parent; no road object is visited per frame.
  engine::Transform& road = Linked(chipsParent, "KoreoManager", "chipsParent");
  road.SetPosition(road.Position() - (engine::Vec3::Forward() * speed) * GetWorld().time().deltaTime);
}

void KoreoManager::LateUpdate() {
  engine::AudioSource& source = Linked(audioSource, "KoreoManager", "audioSource");
  if (death) {
    source.pitch = std::clamp(source.pitch + GetWorld().time().deltaTime * -2.0f, 0.0f, 1.0f);
    if (source.pitch == 0.0f) source.Pause();
  }
  if (!source.IsPlaying()) source.pitch = 1;
  if (!death) toEvent = Linked(musicPlayer, "KoreoManager", "musicPlayer").SampleTime();
}

void KoreoManager::PlayMusic() { Linked(musicPlayer, "KoreoManager", "musicPlayer").Play(); }

void KoreoManager::StartAfterDeath() {
  Linked(audioSource, "KoreoManager", "audioSource").pitch = 1;
  playing = true;
  Linked(musicPlayer, "KoreoManager", "musicPlayer").Play();
}

namespace {
// The chosen song's record takes every score that reaches it; the store saves at once.
void StoreHighScore(int scores) {
  const auto track = Settings::GetTargetTrack();
  if (track && scores >= track->GetHighScore()) track->SetHighScore(scores);
}
}  // namespace

void KoreoManager::UpdateScores(int plusScores) {
  scores += plusScores;
  StoreHighScore(scores);
}

void KoreoManager::UpdateScores(int plusScores, bool middle) {
  if (middle) {
    // The bonus grows on every second perfect catch in a row.
    if (getStrick) {
      ++strick;
      getStrick = false;
    } else {
      getStrick = true;
    }
    scores += plusScores + strick;
  } else {
    strick = 0;
    scores += plusScores;
  }
  StoreHighScore(scores);
}

void KoreoManager::CheckChips() {
  // A song with fewer chips than the screen holds shows all it has.
  const int shown = std::min(static_cast<int>(chips.size()), chipsOnScreen);
  for (int k = 0; k < shown; ++k) {
    engine::GameObject* chip = chips[static_cast<size_t>(k)].Get();
    if (chip && !chip->ActiveSelf()) chip->SetActive(true);
  }
}

void KoreoManager::FrequencyForce() {
  for (const auto& eq : eqs)
    if (IndependentEQ* bars = eq.Get()) bars->FrequencyForce();
}

void KoreoManager::UpdateEQ(engine::Vec3 last, engine::Vec3 next) {
  for (const auto& eq : eqs) {
    if (IndependentEQ* bars = eq.Get()) {
      bars->lastObjectForBreakForce = last;
      bars->nextObjectForBreakForce = next;
    }
  }
}

void KoreoManager::RemoveFrom(std::deque<engine::Ref<engine::GameObject>>& list, const engine::GameObject* object) {
  // Objects leave in road order, so the match is almost always at the front.
  const auto found = std::find_if(list.begin(), list.end(), [object](const auto& ref) { return ref.Get() == object; });
  if (found != list.end()) list.erase(found);
}

namespace {
// The developer switches must not outlive the session in which they were turned on.
void ClearDeveloperSwitches() {
  engine::Preferences& prefs = ProgressStore::Preferences();
  prefs.SetInt(Keys::Immortal, 0);
  prefs.SetInt(Keys::AlPerf, 0);
}
}  // namespace

void KoreoManager::OnApplicationPause(bool pause) {
  if (!pause) return;
  ClearDeveloperSwitches();
  // The system may end a paused game without warning: the run's progress goes to disk now.
  ProgressStore::Preferences().Flush();
}

void KoreoManager::OnApplicationQuit() { ClearDeveloperSwitches(); }
