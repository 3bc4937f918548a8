// What a song row and the preview panel show alike: the stars earned and which of the play, buy
// and free buttons a song offers (purchased or free of charge: play; priced: buy with its price;
// negative cost: free for a rewarded video).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace Orvane::Velmora {

class TrackScriptableObject;

struct SongButtons {
  engine::Ref<engine::GameObject> play;
  engine::Ref<engine::GameObject> buy;
  engine::Ref<engine::GameObject> free;
  engine::Ref<engine::ui::Text> cost;
};

enum class SongOffer { Play, Buy, Free };

SongOffer OfferFor(const TrackScriptableObject& track);
void ShowSongButtons(const TrackScriptableObject& track, const SongButtons& buttons);
// Play shown, buy and free hidden (the song has just been bought or unlocked).
void ShowPlayOnly(const SongButtons& buttons);
// Star image i shows `on` while i is below `stars`.
void ShowStars(const std::vector<engine::Ref<engine::ui::Image>>& images, int stars, const std::string& on,
               const std::string& off);
std::string BestText(int highScore);

}  // namespace Orvane::Velmora
