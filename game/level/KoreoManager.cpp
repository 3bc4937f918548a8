// The level driver's life in the scene: creation, start-up, the per-frame road motion and run
// state, the pitch fade after a miss, and the forwarding to the equalizers.
#include "game/level/KoreoManager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "game/level/CatcherBase.h"
#include "game/level/EffectManager.h"
#include "game/level/IndependentEQ.h"
#include "game/level/Linked.h"
#include "game/level/RoadTiming.h"
#include "game/level/UI_Manager.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/Settings.h"
#include "game/progress/SoundSettings.h"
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
  _catcherController = CatcherBase::instance;
  Presets(Settings::GetTargetTrackID(), Settings::GetTargetBallID());
  roadStart_ = Linked(chipsParent, "KoreoManager", "chipsParent").Position();
  StartPractice();
  // One finger turns the ring; a second touch must not become the primary pointer.
  GetWorld().input().SetMultiTouchEnabled(false);
  KoreoStart();
  ApplySoundSettings();
  Linked(Linked(_uiManager, "KoreoManager", "_uiManager").finger, "UI_Manager", "finger").SetActive(true);
}

const engine::CallTable& KoreoManager::Calls() const {
  static const engine::CallTable table = engine::CallTable::Of<KoreoManager>({
      {"PlayMusic", &KoreoManager::PlayMusic},
      {"ReloadAd", &KoreoManager::ReloadAd},
  });
  return table;
}

void KoreoManager::FixedUpdate() {
  if (!playing || held_) return;
  BeginRoadFrame();
  MoveRoad(roadClock_.TakeUntil(GetWorld().time().fixedStepFrameOffset));
}

void KoreoManager::Update() {
  if (held_) return;  // paused: no tap starts or resumes anything, and the road stands
  if (Practicing()) PracticeUpdate();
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
  BeginRoadFrame();
  MoveRoad(roadClock_.TakeRest());
}

void KoreoManager::HoldLevel() {
  if (held_) return;
  held_ = true;
  music::MusicPlayer& player = Linked(musicPlayer, "KoreoManager", "musicPlayer");
  musicWasPlaying_ = player.IsPlaying();
  if (musicWasPlaying_) player.Pause();
}

void KoreoManager::ReleaseLevel() {
  if (!held_) return;
  held_ = false;
  if (!musicWasPlaying_) return;
  Linked(musicPlayer, "KoreoManager", "musicPlayer").Play();
  // The road stood where the sound stopped; the same relation carries on from the resume.
  if (roadClock_.Following()) roadClock_.Follow(roadClock_.Offset(), true);
}

void KoreoManager::ApplySoundSettings() {
  using Orvane::Velmora::SoundSettings;
  visualLeadSeconds_ = SoundSettings::VisualOffsetMs() / 1000.0;
  if (engine::AudioSource* music = audioSource.Get()) music->volume = static_cast<float>(SoundSettings::MusicVolume()) / 100;
  if (engine::AudioSource* effects = counterAS.Get())
    effects->volume = static_cast<float>(SoundSettings::EffectsVolume()) / 100;
}

void KoreoManager::BeginRoadFrame() {
  const engine::Time& time = GetWorld().time();
  std::optional<double> heard = HeardSongSeconds();
  // A display that shows frames late needs the picture that much ahead of the sound.
  if (heard) *heard += visualLeadSeconds_;
  roadClock_.BeginFrame(time.frameCount, time.deltaTime, heard);
}

void KoreoManager::MoveRoad(double seconds) {
  if (seconds == 0) return;
  // The whole road moves through its one parent; no road object is visited per frame.
  engine::Transform& road = Linked(chipsParent, "KoreoManager", "chipsParent");
  road.SetPosition(road.Position() - (engine::Vec3::Forward() * speed) * static_cast<float>(seconds));
}

double KoreoManager::SongSeconds(double sample) const {
  // The layout's own arithmetic, so the road and the objects on it agree on where a sample lies.
  if (!koreo) return 0;
  return RoadTiming::Of(*koreo, speed, startMusicDelay, overDistance).Seconds(static_cast<float>(sample - practiceFrom_));
}

std::optional<double> KoreoManager::HeardSongSeconds() const {
  const music::MusicPlayer* player = musicPlayer.Get();
  if (!player) return std::nullopt;
  const std::optional<double> heard = player->HeardSampleTime();
  if (!heard) return std::nullopt;
  return SongSeconds(*heard);
}

void KoreoManager::LateUpdate() {
  engine::AudioSource& source = Linked(audioSource, "KoreoManager", "audioSource");
  if (death) {
    source.pitch = std::clamp(source.pitch + GetWorld().time().deltaTime * -2.0f, 0.0f, 1.0f);
    if (source.pitch == 0.0f) source.Pause();
  }
  if (!source.IsPlaying()) source.pitch = 1;
  if (!death) {
    // The position the player hears, which the road is in step with: a continue rewinds from what
    // was heard at the miss, not from what the mixer had already rendered ahead of it.
    const music::MusicPlayer& player = Linked(musicPlayer, "KoreoManager", "musicPlayer");
    const std::optional<double> heard = player.HeardSampleTime();
    toEvent = heard ? static_cast<int>(*heard) : player.SampleTime();
  }
}

void KoreoManager::PlayMusic() {
  music::MusicPlayer& player = Linked(musicPlayer, "KoreoManager", "musicPlayer");
  // The layout puts sample s at startMusicDelay + t(s) seconds of road: that relation, exactly.
  // The delayed start runs in the first frame past its time, after that frame's road travel, so
  // the road is already up to a frame further: the music starts that far in rather than the road
  // waiting for it.
  const double late = roadClock_.RoadSeconds() - startMusicDelay;
  const int lateSamples = late > 0 && koreo ? static_cast<int>(std::lround(late * koreo->SampleRate())) : 0;
  if (Practicing())
    player.Seek(practiceFrom_ + lateSamples);  // every loop starts at the section's start
  else if (lateSamples > 0)
    player.Seek(player.SampleTime() + lateSamples);
  player.Play();
  roadClock_.Follow(startMusicDelay, false);
}

void KoreoManager::StartAfterDeath() {
  Linked(audioSource, "KoreoManager", "audioSource").pitch = 1;
  playing = true;
  music::MusicPlayer& player = Linked(musicPlayer, "KoreoManager", "musicPlayer");
  player.Play();
  // The road stood since the continue put it and the music where they are: keep that relation
  // (the continue's extra 0.3 included) and start both together when the sound is heard.
  roadClock_.Follow(roadClock_.RoadSeconds() - SongSeconds(player.SampleTime()), true);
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
