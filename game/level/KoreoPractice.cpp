// The level in practice (PracticeSession): one section of the song, slowed, looped until the
// player leaves. The whole level's game time runs at the section's speed (the world's time scale)
// and so does the music (a time-stretch on its source, which keeps the pitch): the road, which
// follows the heard song, and every delay and physics step keep the relations of a normal run,
// only each real second holds speed x a second of song.
#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/level/KoreoManager.h"
#include "game/level/Linked.h"
#include "game/level/PracticeSession.h"
#include "game/level/UI_Manager.h"
#include "game/progress/Settings.h"
#include "game/progress/TrackScriptableObject.h"
#include "game/services/TavrelManager.h"
#include "music/MusicPlayer.h"

namespace {
// Song seconds played past the loop end before the loop starts again: the last catch's effects.
constexpr double kLoopTailSeconds = 0.3;

void TrackPracticeEvent(const std::string& what, const PracticeSection& section) {
  auto* bridge = Tavrel::TavrelManager::Instance();
  if (!bridge || !bridge->analyticsManager) return;
  const auto track = Orvane::Velmora::Settings::GetTargetTrack();
  bridge->analyticsManager->TrackEvent(
      what + (track ? track->Title : std::string()),
      sdk::EventParameters{{"practice", true},
                           {"from", section.fromSeconds},
                           {"to", section.toSeconds},
                           {"speed", section.speedPercent}});
}
}  // namespace

void KoreoManager::StartPractice() {
  const std::optional<PracticeSection>& asked = PracticeSession::Current();
  if (!asked || !koreo) return;
  const int rate = koreo->SampleRate();
  const double songSeconds = static_cast<double>(koreo->LengthSamples()) / rate;
  std::string why;
  const auto section = PracticeSection::Make(asked->fromSeconds, asked->toSeconds, asked->speedPercent, songSeconds, &why);
  if (!section) {
    engine::Log::Error(why + "; the song plays whole instead");
    return;
  }
  engine::AudioSource& music = Linked(audioSource, "KoreoManager", "audioSource");
  if (!music.SetTempo(section->Speed())) {
    engine::Log::Error(PracticeSession::Unavailable().value_or("practice: the music cannot be slowed") +
                       "; the song plays whole at full speed instead");
    return;
  }
  practiceFrom_ = static_cast<int>(std::lround(section->fromSeconds * rate));
  practiceTo_ = static_cast<int>(std::lround(section->toSeconds * rate));
  GetWorld().time().timeScale = static_cast<float>(section->Speed());
  // The tap hint says what kind of run waits.
  if (UI_Manager* ui = _uiManager.Get())
    if (engine::GameObject* finger = ui->finger.Get())
      if (auto* hint = finger->GetComponentInChildren<engine::ui::Text>(true))
        hint->text = "TAP TO PRACTISE AT " + std::to_string(section->speedPercent) + " %";
  TrackPracticeEvent("practice_start_", *section);
}

bool KoreoManager::InPracticeSection(const music::Event& event) const {
  const int end = event.IsSpan() ? event.endSample : event.startSample;
  return event.startSample >= practiceFrom_ && end < practiceTo_;
}

void KoreoManager::PracticeUpdate() {
  if (!practiceRestartDue_ && playing && roadClock_.Following()) {
    const music::MusicPlayer& player = Linked(musicPlayer, "KoreoManager", "musicPlayer");
    const std::optional<double> heard = player.HeardSampleTime();
    const double rate = koreo ? koreo->SampleRate() : 44100;
    // A loop that ends with the song ends a little before the music does, which is then heard no more.
    const double end = std::min(practiceTo_ + kLoopTailSeconds * rate, (koreo ? koreo->LengthSamples() : 0) - 0.05 * rate);
    if ((heard && *heard >= end) || (!heard && !player.IsPlaying() && player.SampleTime() >= end)) {
      PracticeSession::CountLoop();
      if (const auto& section = PracticeSession::Current()) TrackPracticeEvent("practice_loop_", *section);
      practiceRestartDue_ = true;
    }
  }
  if (practiceRestartDue_) RestartPracticeLoop();
}

void KoreoManager::RestartPracticeLoop() {
  practiceRestartDue_ = false;
  engine::World& world = GetWorld();
  music::MusicPlayer& player = Linked(musicPlayer, "KoreoManager", "musicPlayer");
  player.Pause();
  player.Seek(practiceFrom_);
  CancelInvoke("PlayMusic");
  // What is left of the last loop goes (at the end of this frame); the section comes back fresh.
  for (const auto& object : allObjectsOnRoad)
    if (engine::GameObject* o = object.Get()) world.Destroy(*o);
  allObjectsOnRoad.clear();
  chips.clear();
  Linked(chipsParent, "KoreoManager", "chipsParent").SetPosition(roadStart_);
  roadClock_ = RoadClock{};
  death = false;
  strick = 0;
  KoreoStart();
  // The count-in of a first tap, without waiting for one: the loop goes on by itself.
  playing = true;
  firstStart = true;
  Invoke("PlayMusic", startMusicDelay);
  engine::AudioSource& countIn = Linked(counterAS, "KoreoManager", "counterAS");
  countIn.PlayOneShot(countIn.Clip());
}
