// One catcher colour style (one per colour set, indexed by colour-set ID): ten colours.
// "First" is red and "second" blue, except part and aim colours, which alternate by ring position.
#pragma once

#include "engine/core/Math.h"

struct StyleSettings {
  engine::Color firstPartColor;
  engine::Color secondPartColor;
  engine::Color firstAimColor;
  engine::Color secondAimColor;
  engine::Color firstMiddleColor;
  engine::Color secondMiddleColor;
  engine::Color cageFirstColor;
  engine::Color cageSecondColor;
  engine::Color alphaFirstColor;
  engine::Color alphaSecondColor;
};
