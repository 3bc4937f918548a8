/*
 * Runs a tap test against a click track and turns the taps into an audio offset. Open clears the
 * earlier run, sets the mixer's heard offset to zero and starts the clicks; Update then collects
 * taps until the track stops and asks for their median. Confirm stores that result, and Close
 * hands an offset back to the mixer, so each way out has to go through Close.
 */
#include "game/menu/CalibrationScreen.h"

#include <algorithm>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/level/CalibrationRequest.h"
#include "game/progress/SoundSettings.h"

namespace Orvane::Velmora {

void CalibrationScreen::Start() {
  auto* request = GetWorld().FindService<CalibrationRequest>();
  if (!request || !request->openOnMenu) return;
  // The request is used up here, so a later start of the menu does not open the screen again.
  request->openOnMenu = false;
  Open();
}

void CalibrationScreen::Open() {
  engine::AudioMixer& mixer = GetWorld().Service<engine::AudioMixer>();
  // Read only when the screen was closed: on a retry the mixer already holds the zero set below,
  // and reading it would lose the offset to restore.
  if (!open_) previousOffsetSeconds_ = mixer.HeardOffsetSeconds();
  mixer.SetHeardOffsetSeconds(0);  // taps are measured against the sound as the device plays it
  open_ = true;
  started_ = false;
  result_.reset();
  calibration_.Reset();
  if (auto* panel = Panel.Get()) panel->SetActive(true);
  if (auto* confirm = ConfirmButton.Get()) confirm->SetActive(false);
  if (auto* retry = RetryButton.Get()) retry->SetActive(false);
  openedFrame_ = GetWorld().time().frameCount;
  ShowBeat(0);
  if (auto* clicks = Clicks.Get()) {
    clicks->Stop();
    clicks->Play();
    started_ = true;
  }
  Show("Tap along with the " + std::to_string(OffsetCalibration::kBeats) + " clicks");
}

void CalibrationScreen::Close() {
  // A second Close must not write the remembered offset over one set since.
  if (!open_) return;
  open_ = false;
  if (auto* clicks = Clicks.Get()) clicks->Stop();
  GetWorld().Service<engine::AudioMixer>().SetHeardOffsetSeconds(previousOffsetSeconds_);
  if (auto* panel = Panel.Get()) panel->SetActive(false);
}

void CalibrationScreen::Confirm() {
  if (!result_) return;
  SoundSettings::SetAudioOffsetMs(*result_);
  // Close puts this value into the mixer, so it has to become the new offset first. It is read
  // back from the settings in milliseconds: 120 becomes 0.12 s.
  previousOffsetSeconds_ = SoundSettings::AudioOffsetMs() / 1000.0;
  Close();
}

void CalibrationScreen::Update() {
  // With a result the run is finished; after too few taps started_ is false, which keeps the
  // verdict below from repeating every frame.
  if (!open_ || !started_ || result_) return;
  engine::AudioSource* clicks = Clicks.Get();
  if (!clicks || !clicks->Clip()) return;
  const engine::Input& input = GetWorld().input();
  if (const std::optional<double> heard = clicks->HeardTimeSamples())
    ShowBeat(*heard / clicks->Clip()->Frequency());
  const bool freshPress = GetWorld().time().frameCount != openedFrame_;
  if (freshPress && (input.PointerDown() || input.KeyDown(engine::Key::Space))) {
    // The tap is timed by its own event: how long before the moment the heard position describes.
    const double earlier = input.PointerDown() ? input.PointerDownSecondsEarlier()
                                               : input.KeyDownSecondsEarlier(engine::Key::Space);
    if (const std::optional<double> heard = clicks->HeardTimeSamples()) {
      // Heard at 2.50 s with a press 0.01 s earlier gives a tap at 2.49 s, so the frame rate does
      // not blur the measurement.
      calibration_.AddTap(*heard / clicks->Clip()->Frequency() - earlier);
      Show(std::to_string(calibration_.Taps()) + " of " + std::to_string(OffsetCalibration::kBeats));
    }
  }
  // Checked after the tap handling, so a tap taken in this frame still counts towards the median.
  if (clicks->IsPlaying()) return;
  result_ = calibration_.MedianOffsetMs();
  if (!result_) {
    started_ = false;
    Show("Too few taps to tell. Press TRY AGAIN and tap with each click");
    if (auto* retry = RetryButton.Get()) retry->SetActive(true);
    return;
  }
  if (auto* retry = RetryButton.Get()) retry->SetActive(true);
  Show("Your sound comes " + std::to_string(*result_) + " ms " + (*result_ >= 0 ? "late" : "early") +
       " (saved now: " + std::to_string(SoundSettings::AudioOffsetMs()) + " ms). Confirm to save it");
  if (auto* confirm = ConfirmButton.Get()) confirm->SetActive(true);
}

void CalibrationScreen::ShowBeat(double heardSeconds) {
  // The click last heard, and how long ago: the beat mark is large and bright as it sounds.
  int beat = -1;
  // Stops at the first click still to come, which relies on ClickAt rising with its index; beat
  // stays -1 before the first click.
  for (int b = 0; b < OffsetCalibration::kBeats && OffsetCalibration::ClickAt(b) <= heardSeconds; ++b) beat = b;
  if (auto* counter = BeatCounter.Get()) {
    const std::string text = beat < 0 ? "Get ready" : "Click " + std::to_string(beat + 1) + " of " +
                                                          std::to_string(OffsetCalibration::kBeats);
    if (counter->text != text) counter->text = text;
  }
  if (engine::GameObject* mark = Beat.Get()) {
    const double since = beat < 0 ? 1.0 : heardSeconds - OffsetCalibration::ClickAt(beat);
    // The pulse fades from 1 to 0 within 0.25 s of the click. At 0.05 s it is 0.8, giving a scale
    // of 1.1; at rest the scale is 0.7.
    const float pulse = static_cast<float>(std::max(0.0, 1.0 - since / 0.25));
    const float scale = 0.7f + 0.5f * pulse;
    mark->transform().SetLocalScale({scale, scale, 1});
  }
}

void CalibrationScreen::Show(const std::string& text) {
  if (auto* message = Message.Get()) message->text = text;
}

void CalibrationScreen::RemapRefs(const engine::RefRemap& map) {
  Panel.Remap(map);
  Message.Remap(map);
  ConfirmButton.Remap(map);
  RetryButton.Remap(map);
  Beat.Remap(map);
  BeatCounter.Remap(map);
  Clicks.Remap(map);
}

}  // namespace Orvane::Velmora
