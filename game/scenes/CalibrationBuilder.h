// Builds the audio calibration screen from assets/menu/calibration.json (layout) into the current
// scene: a hidden overlay the menu's settings open (CalibrationScreen::Open).
#pragma once

namespace engine {
class World;
}
namespace Orvane::Velmora {
class CalibrationScreen;
}

Orvane::Velmora::CalibrationScreen& BuildCalibrationScreen(engine::World& world);
