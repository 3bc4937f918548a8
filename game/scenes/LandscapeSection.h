// Reads a "landscape" section of a UI asset: for each widget path below `root`, the rect placement it
// takes on a screen wider than tall, on top of the placement it was built with (kept for portrait).
#pragma once

namespace engine {
class GameObject;
class JsonFields;
}  // namespace engine

void AddLandscapePlacements(engine::GameObject& root, const engine::JsonFields& landscape);
