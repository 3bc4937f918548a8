// The play feedback (sounds, judgement word, streak, death flash) and the second chance's offer from the "feedback" section of
// assets/level/hud.json, its widgets named by paths below the HUD root.
#pragma once

namespace engine {
class GameObject;
class JsonFields;
}  // namespace engine

void BuildPlayFeedback(engine::GameObject& hud, const engine::JsonFields& feedback);
// What the second-chance panel says it costs, and its decline button ("secondChance").
void BuildSecondChanceOffer(engine::GameObject& hud, const engine::JsonFields& offer);
// The result screen's headline: a clear or how far a failed run came ("outcome").
void BuildResultOutcome(engine::GameObject& hud, const engine::JsonFields& outcome);
