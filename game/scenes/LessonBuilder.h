// The result screen's lesson (figures, timing chart, calibration hint) and its replay buttons, from
// hud.json's "lesson" section.
#pragma once

namespace engine {
class GameObject;
class JsonFields;
class World;
}  // namespace engine

void BuildResultLesson(engine::World& world, engine::GameObject& hud, const engine::JsonFields& lesson);
