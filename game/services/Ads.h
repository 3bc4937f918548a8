// Keeps a rewarded video loaded: every 5 s of game time, while its object lives, it asks the
// bridge's ads handler whether a video is ready and requests one when not.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class Ads : public engine::ComponentOf<Ads> {
 public:
  static constexpr double kRequestIntervalSeconds = 5.0;

  // The last Ads created.
  static inline Ads* instance = nullptr;

  Ads() = default;
  Ads(const Ads& other) : ComponentOf(other) {}
  ~Ads() override;

  void Awake() override { instance = this; }
  void Start() override { StartRoutine(Request()); }
  void OnDestroy() override;

  engine::Routine Request();
};
