/*
 * Turns the sprite's local box into a world box through the object's transform.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/render/MeshRenderer.h"

namespace engine {

Bounds SpriteRenderer::WorldBounds() const { return TransformBounds(GetTransform(), LocalBounds()); }

}  // namespace engine
