// What the ad network calls on the listener object it was told the name of: each event arrives as
// one string. A component implements this to receive them.
#pragma once

#include <string_view>

namespace sdk {

class AdEventListener {
 public:
  virtual ~AdEventListener() = default;
  virtual void ReceiveAdEvent(std::string_view event) = 0;
};

}  // namespace sdk
