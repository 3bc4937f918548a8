// The free-coins button: 20 gold for a rewarded video (at once when adverts are off).
#pragma once

#include "engine/core/Component.h"

namespace Orvane::Velmora {

class FreeCoin : public engine::ComponentOf<FreeCoin> {
 public:
  static constexpr int kReward = 20;

  void OnFreeCoinButtonClick();
  void OnRewardUser();
  void ReloadAd();
  const engine::CallTable& Calls() const override;  // ReloadAd
};

}  // namespace Orvane::Velmora
