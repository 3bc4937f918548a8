// A box trigger volume: `size` edges around `center`, turned with the object.
#pragma once

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider : public ComponentOf<BoxCollider, Collider> {
 public:
  Vec3 Size() const { return size_; }
  void SetSize(Vec3 size);

  geom::Shape WorldShape() const override;

 private:
  Vec3 size_{1, 1, 1};
};

}  // namespace engine
