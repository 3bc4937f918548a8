// A sphere trigger volume. Under a non-uniform scale it stays a sphere, of the radius times the
// largest scale.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
 public:
  float Radius() const { return radius_; }
  void SetRadius(float radius);

  geom::Shape WorldShape() const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
