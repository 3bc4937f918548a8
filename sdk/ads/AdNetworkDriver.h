// The ad network's own scene object component: it ticks the network every frame on real time,
// so loads finish and events arrive even while the game's time scale is 0.
#pragma once

#include "engine/core/Component.h"

namespace sdk {

class AdNetwork;

class AdNetworkDriver : public engine::ComponentOf<AdNetworkDriver> {
 public:
  explicit AdNetworkDriver(AdNetwork* network = nullptr) : network_(network) {}
  void Update() override;

 private:
  AdNetwork* network_;
};

}  // namespace sdk
