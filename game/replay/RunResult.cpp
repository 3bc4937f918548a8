/*
 * Reads a run's final figures from the level and its HUD into a map by name, and lists where two
 * such maps disagree. Both sides must use the same names for a figure to be compared.
 */
#include "game/replay/RunResult.h"

#include "game/level/KoreoManager.h"
#include "game/level/UI_Manager.h"

std::map<std::string, int> RunResult(const KoreoManager& koreo, const UI_Manager& hud) {
  // Passed objects are the total less those still on the road: 200 in all with 15 left gives 185.
  return {{"score", koreo.scores},
          {"runStars", int(hud.firstStar) + int(hud.secondStar) + int(hud.thirdStar)},
          {"gold", koreo.currentMoney},
          {"objectsPassed", koreo.allObj - static_cast<int>(koreo.allObjectsOnRoad.size())},
          {"objectsTotal", koreo.allObj}};
}

std::string RunResultDifference(const std::map<std::string, int>& played, const std::map<std::string, int>& recorded) {
  std::string text;
  for (const auto& [name, value] : recorded) {
    const auto it = played.find(name);
    if (it == played.end() || it->second == value) continue;
    text += (text.empty() ? "" : ", ") + name + " " + std::to_string(it->second) + " (recorded " +
            std::to_string(value) + ")";
  }
  return text;
}
