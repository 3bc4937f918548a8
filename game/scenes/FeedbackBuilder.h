// The play feedback (sounds, judgement word, streak, death flash) from the "feedback" section of
// assets/level/hud.json, its widgets named by paths below the HUD root.
#pragma once

namespace engine {
class GameObject;
class JsonFields;
}  // namespace engine

void BuildPlayFeedback(engine::GameObject& hud, const engine::JsonFields& feedback);
