// A song's picture in the list and the preview. A player's song has no picture of its own: it gets
// a plain shape in a colour worked out from its title, so rows tell apart at a glance and the same
// song looks the same at every start, with no picture file to read or decode.
#pragma once

#include <string_view>

#include "engine/core/Math.h"

namespace engine::ui {
class Image;
}

namespace Orvane::Velmora {

class TrackScriptableObject;

// A bright, not too pale colour from the title (the same title, the same colour).
engine::Color PlaceholderColor(std::string_view title);

// The song's own picture in white, or `shape` in the title's colour when it has none.
void ShowSongArtwork(engine::ui::Image& image, const TrackScriptableObject& track, std::string_view shape);

}  // namespace Orvane::Velmora
