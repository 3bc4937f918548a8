#include "game/services/Ads.h"

#include "game/services/TavrelManager.h"

Ads::~Ads() {
  if (instance == this) instance = nullptr;
}

void Ads::OnDestroy() {
  if (instance == this) instance = nullptr;
}

// One routine that loops, rather than a fresh routine per round: the same test every 5 s, without
// starting a routine from inside another.
engine::Routine Ads::Request() {
  for (;;) {
    co_await engine::WaitSeconds{kRequestIntervalSeconds};
    Tavrel::TavrelManager* manager = Tavrel::TavrelManager::Instance();
    if (!manager || !manager->adsManager) continue;  // no bridge in this world: nothing to keep loaded
    if (!manager->adsManager->RVAdUnitReady()) manager->adsManager->RequestRewardedVideo();
  }
}
