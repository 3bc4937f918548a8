// The level driver: applies the chosen stage and colour set, lays the song's event track out as
// road objects, moves the road, keeps score and run state, and handles death and continue.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "game/level/Road.h"
#include "game/level/RoadClock.h"
#include "game/level/RunScore.h"
#include "music/Song.h"

namespace engine {
class AudioSource;
class GameObject;
class Transform;
}  // namespace engine
namespace music {
class MusicPlayer;
}
class EffectManager;
class UI_Manager;
class CatcherBase;
class IndependentEQ;

// The objects on the road and the run's score are its own values (Road, RunScore), which the level
// driver lays out, moves and answers for.
class KoreoManager : public engine::ComponentOf<KoreoManager>, public Road, public RunScore {
 public:
  // Its start-up paints the catcher and fills `chips`, which the catcher's and parts' start-ups read.
  static constexpr int kExecutionOrder = -100;

  engine::Ref<EffectManager> _effectManager;
  engine::Ref<UI_Manager> _uiManager;
  engine::Ref<CatcherBase> _catcherController;
  static inline engine::Ref<KoreoManager> instance;
  std::vector<music::Event> rawEvents;
  const music::EventTrack* rhythmTrack = nullptr;
  engine::Ref<music::MusicPlayer> musicPlayer;
  engine::Ref<engine::AudioSource> audioSource;
  music::SongHandle koreo;
  std::string eventID;
  std::vector<engine::Ref<IndependentEQ>> eqs;             // designer, plus the background's
  engine::Ref<engine::GameObject> counter;                 // designer
  engine::Ref<engine::AudioSource> counterAS;              // designer
  engine::Ref<engine::Transform> chipsParent;              // designer
  float speed = 10;                                        // designer
  int chipsOnScreen = 5;                                   // designer
  float overDistance = 0;                                  // designer
  float startMusicDelay = 2;                               // designer
  std::vector<engine::Ref<engine::GameObject>> chipsStorage;  // designer: templates by payload
  bool playing = false;
  bool death = false;
  bool firstStart = false;
  bool hasSpin = false;
  int currentMoney = 0;
  int allObj = 0;
  int toEvent = 0;

  void Awake() override;
  void Start() override;
  void FixedUpdate() override;  // the road's share of the frame up to this physics step
  void Update() override;
  void LateUpdate() override;
  void OnApplicationPause(bool pause) override;
  void OnApplicationQuit() override;
  const engine::CallTable& Calls() const override;  // PlayMusic, ReloadAd

  void Presets(int trackID, int colorSetID);
  void SpecialEffectRegister(const music::Event& evt);
  void KoreoStart();
  void CheckChips() override;
  void PlayMusic();
  void StartAfterDeath();
  void FrequencyForce() override;
  void UpdateEQ(engine::Vec3 last, engine::Vec3 next) override;
  // The end of a run by a miss: the road stops, the HUD offers the second chance, and the result
  // screen follows unless the player continues before it.
  enum class Miss { wrongChip, unspunZone };
  void EndRunByMiss(Miss miss);
  void Continue();
  void GetContinue();
  void ReloadAd();

  // A pause of the whole level (LevelPause): the road stands and the music waits where it is; the
  // resume starts both together when the music is heard again, so it adds no travel of its own.
  void HoldLevel();
  void ReleaseLevel();
  bool LevelHeld() const { return held_; }

  // Reads the player's visual offset and the music and effect volumes (at start-up, and again
  // when the settings change).
  void ApplySoundSettings();

  // Practice (PracticeSession): the section is laid out as if the song began at its start, the
  // level's game time and the music run at its speed, a miss or the section's end starts the loop
  // again, and nothing of the run is stored.
  bool Practicing() const { return practiceTo_ > practiceFrom_; }
  int PracticeFromSample() const { return practiceFrom_; }
  int PracticeToSample() const { return practiceTo_; }
  int PracticeMisses() const { return practiceMisses_; }
  // Takes what is left off the road, lays the section out again and starts its count-in.
  void RestartPracticeLoop();

  // The road's time and how it follows the heard music (sync reports and the debug overlay).
  const RoadClock& Clock() const { return roadClock_; }
  // Seconds of song the player hears now, while the music is heard playing.
  std::optional<double> HeardSongSeconds() const;

 private:
  void BeginRoadFrame();
  void StartPractice();
  void PracticeUpdate();
  bool InPracticeSection(const music::Event& event) const;
  void MoveRoad(double seconds);
  double SongSeconds(double sample) const;

  RoadClock roadClock_;
  double visualLeadSeconds_ = 0;
  bool held_ = false;
  bool musicWasPlaying_ = false;
  int practiceFrom_ = 0, practiceTo_ = 0;  // samples; equal when not practising
  int practiceMisses_ = 0;
  bool practiceRestartDue_ = false;
  engine::Vec3 roadStart_{};
};
