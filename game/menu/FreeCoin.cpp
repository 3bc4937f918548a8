/*
 * Passes the click to the shared rewarded-video call, with a reward callback that adds kReward to
 * the stored gold.
 */
#include "game/menu/FreeCoin.h"

#include "game/menu/MenuServices.h"
#include "game/progress/Settings.h"

namespace Orvane::Velmora {

void FreeCoin::OnFreeCoinButtonClick() {
  MenuServices::RewardForVideo(*this, {"get_free_coins", "show_rewarded"}, [this] { OnRewardUser(); });
}

void FreeCoin::OnRewardUser() { Settings::SetGold(Settings::GetGold() + kReward); }

void FreeCoin::ReloadAd() { MenuServices::ReloadAd(); }

const engine::CallTable& FreeCoin::Calls() const {
  // RewardForVideo schedules the reload by this name, so the string must match its Invoke call.
  static const auto table = engine::CallTable::Of<FreeCoin>({{"ReloadAd", &FreeCoin::ReloadAd}});
  return table;
}

}  // namespace Orvane::Velmora
