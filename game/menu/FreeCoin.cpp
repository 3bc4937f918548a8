#include "game/menu/FreeCoin.h"

#include "game/menu/MainMenu.h"
#include "game/menu/MenuServices.h"
#include "game/progress/Settings.h"

namespace Orvane::Velmora {

namespace {
constexpr float kReloadAdSeconds = 5;
}

void FreeCoin::OnFreeCoinButtonClick() {
  const MainMenu* menu = MainMenu::instance.Get();
  if (!menu || !menu->haveAd) {
    OnRewardUser();
    return;
  }
  if (!MenuServices::RewardedVideoReady()) return;
  MenuServices::ShowRewardedVideo({"get_free_coins", "show_rewarded"});
  OnRewardUser();
  Invoke("ReloadAd", kReloadAdSeconds);
}

void FreeCoin::OnRewardUser() { Settings::SetGold(Settings::GetGold() + kReward); }

void FreeCoin::ReloadAd() { MenuServices::ReloadAd(); }

const engine::CallTable& FreeCoin::Calls() const {
  static const auto table = engine::CallTable::Of<FreeCoin>({{"ReloadAd", &FreeCoin::ReloadAd}});
  return table;
}

}  // namespace Orvane::Velmora
