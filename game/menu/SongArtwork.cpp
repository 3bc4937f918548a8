/*
 * Gives an image either the song's own picture or a tinted shape, the tint being computed from a
 * hash of the title, so nothing has to be stored for it.
 */
#include "game/menu/SongArtwork.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "engine/ui/Image.h"
#include "game/progress/TrackScriptableObject.h"

namespace Orvane::Velmora {

engine::Color PlaceholderColor(std::string_view title) {
  uint32_t hash = 2166136261u;  // FNV-1a: spreads titles that differ in one letter
  // The cast keeps bytes above 0x7F from turning negative where char is signed, which would change
  // the colour.
  for (char c : title) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  const float hue = static_cast<float>(hash % 360u);
  // Shifted bits vary saturation (0.55 to 0.84) and value (0.75 to 0.94) apart from the hue.
  const float saturation = 0.55f + static_cast<float>((hash >> 9) % 30u) / 100.0f;
  const float value = 0.75f + static_cast<float>((hash >> 17) % 20u) / 100.0f;
  // HSV to RGB.
  const float chroma = value * saturation;
  const float h = hue / 60.0f;
  // Hue 90 gives h = 1.5 and x = half of chroma, so the second case applies.
  const float x = chroma * (1 - std::fabs(std::fmod(h, 2.0f) - 1));
  float r = 0, g = 0, b = 0;
  if (h < 1) r = chroma, g = x;
  else if (h < 2) r = x, g = chroma;
  else if (h < 3) g = chroma, b = x;
  else if (h < 4) g = x, b = chroma;
  else if (h < 5) r = x, b = chroma;
  else r = chroma, b = x;
  const float m = value - chroma;
  return {r + m, g + m, b + m, 1};
}

void ShowSongArtwork(engine::ui::Image& image, const TrackScriptableObject& track, std::string_view shape) {
  if (!track.Preview.empty()) {
    image.sprite = track.Preview;
    // Clears the tint a reused image may still have from another song.
    image.color = engine::Color::White();
    return;
  }
  image.sprite = std::string(shape);
  image.color = PlaceholderColor(track.Title);
}

}  // namespace Orvane::Velmora
