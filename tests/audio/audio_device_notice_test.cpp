// The notice the player sees while the backend reports no sound device, and not otherwise.
#include <gtest/gtest.h>

#include "engine/audio/AudioDeviceStatus.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/scenes/AudioDeviceNotice.h"

namespace {

TEST(AudioDeviceNotice, ShowsWhileThereIsNoDeviceOnly) {
  engine::World world;
  engine::GameObject& notice = BuildAudioDeviceNotice(world);
  engine::GameObject* panel = notice.GetComponent<AudioDeviceNotice>()->panel;
  ASSERT_NE(panel, nullptr);
  auto& status = world.Service<engine::AudioDeviceStatus>();
  using State = engine::AudioDeviceState;
  for (State state : {State::Playing, State::NoDevice, State::Silent, State::NoDevice, State::Playing}) {
    status.state = state;
    world.Frame(1.0 / 60);
    EXPECT_EQ(panel->ActiveSelf(), state == State::NoDevice) << static_cast<int>(state);
  }
}

}  // namespace
