/*
 * Passes each update to the network's Tick, unless constructed without one.
 */
#include "sdk/ads/AdNetworkDriver.h"

#include "sdk/ads/AdNetwork.h"

namespace sdk {

void AdNetworkDriver::Update() {
  if (network_) network_->Tick();
}

}  // namespace sdk
