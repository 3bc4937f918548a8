/*
 * Decides what a song offers from its cost and purchase state, and sets the buttons, stars and
 * best score to match. It keeps no state, so callers must call again after a change.
 */
#include "game/menu/SongDisplay.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/progress/TrackScriptableObject.h"

namespace Orvane::Velmora {

namespace {
void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (auto* o = object.Get()) o->SetActive(shown);
}
}  // namespace

SongOffer OfferFor(const TrackScriptableObject& track) {
  // Checked first, so a purchased song is playable whatever its cost. Unpurchased, a cost of 100
  // gives Buy and -1 gives Free.
  if (track.Cost == 0 || track.GetIsPurchased()) return SongOffer::Play;
  return track.Cost > 0 ? SongOffer::Buy : SongOffer::Free;
}

void ShowSongButtons(const TrackScriptableObject& track, const SongButtons& buttons) {
  const SongOffer offer = OfferFor(track);
  SetShown(buttons.play, offer == SongOffer::Play);
  SetShown(buttons.buy, offer == SongOffer::Buy);
  SetShown(buttons.free, offer == SongOffer::Free);
  if (offer == SongOffer::Buy)
    if (auto* cost = buttons.cost.Get()) cost->text = std::to_string(track.Cost);
}

// Does not look at the track, so the caller must have recorded the unlock.
void ShowPlayOnly(const SongButtons& buttons) {
  SetShown(buttons.play, true);
  SetShown(buttons.buy, false);
  SetShown(buttons.free, false);
}

void ShowStars(const std::vector<engine::Ref<engine::ui::Image>>& images, int stars, const std::string& on,
               const std::string& off) {
  // Comparing as int matters: a negative count would turn huge as unsigned and light every star.
  for (size_t i = 0; i < images.size(); ++i)
    if (auto* image = images[i].Get()) image->sprite = static_cast<int>(i) < stars ? on : off;
}

std::string BestText(int highScore) { return "Best: " + std::to_string(highScore); }

}  // namespace Orvane::Velmora
