/*
 * Follow remembers the player it last tapped, so calling it every frame changes nothing until the
 * level has another player, and makeFilter runs once for each change.
 */
#include "game/replay/MusicClockTap.h"

#include "game/level/KoreoManager.h"

MusicClockTap::~MusicClockTap() {
  if (music::MusicPlayer* player = tapped_.Get()) player->SetHeardFilter({});
}

void MusicClockTap::Follow(const std::function<music::MusicPlayer::HeardFilter()>& makeFilter) {
  const KoreoManager* koreo = KoreoManager::instance.Get();
  music::MusicPlayer* player = koreo ? koreo->musicPlayer.Get() : nullptr;
  if (!player || player == tapped_.Get()) return;
  tapped_ = koreo->musicPlayer;
  player->SetHeardFilter(makeFilter());
}
