// The figures of a run that a watched replay must reach again: points, stars of the run, gold,
// objects passed. Read from the level while it exists.
#pragma once

#include <map>
#include <string>

class KoreoManager;
class UI_Manager;

std::map<std::string, int> RunResult(const KoreoManager& koreo, const UI_Manager& hud);

// "score 120 (recorded 118), runStars 2 (recorded 3)": what differs, or empty when nothing does.
// Figures missing on either side are not compared.
std::string RunResultDifference(const std::map<std::string, int>& played, const std::map<std::string, int>& recorded);
