/*
 * Runs the song picker from stored progress: Refresh rebuilds the labels at the start, on a gold
 * change, after an unlock and after a colour step. PressSong either starts a song through Play or
 * tries to unlock it, so a newly unlocked song needs a second press to play. Play stores the song
 * and colour set before the level begins to load, and AsyncLoad then moves the loading bar. The
 * gold listener added in Start is removed in OnDestroy.
 */
#include "game/menu/StartMenu.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/SceneIndices.h"
#include "game/progress/Settings.h"
#include "game/progress/StoredKeys.h"
#include "game/progress/TrackScriptableObject.h"
#include "game/services/AdsHandler.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/TavrelManager.h"

using Orvane::Velmora::Settings;
namespace keys = Orvane::Velmora::StoredKeys;

namespace {

// Searches by ID and not by position; null when no song has it, which both callers check.
std::shared_ptr<Orvane::Velmora::TrackScriptableObject> TrackByID(int id) {
  for (auto& t : Settings::Tracks())
    if (t->ID == id) return t;
  return nullptr;
}

// Always three characters: 2 gives "**-", and counts out of range are cut off, so 5 gives "***"
// and -1 gives "---".
std::string Stars(int n) {
  std::string s;
  for (int i = 0; i < 3; ++i) s += i < n ? "*" : "-";
  return s;
}
}  // namespace

void StartMenu::Awake() { instance = *this; }

void StartMenu::Start() {
  auto& prefs = GetWorld().Prefs();
  prefs.SetInt(keys::Ad, haveAd ? 1 : 0);
  prefs.SetInt(keys::Splash, 0);  // this menu has no splash to skip; the flag is consumed all the same
  if (auto* bridge = Tavrel::TavrelManager::Instance()) {
    bridge->adsManager->InitializeAds();
    bridge->adsManager->RequestRewardedVideo();
    bridge->analyticsManager->RefreshActivation();
  }
  // Gives a new player the first colour set and leaves a stored choice alone.
  if (!prefs.HasKey(keys::Selected)) prefs.SetInt(keys::Selected, 0);
  // Holds a Ref and not `this`, so a call that comes when the menu is gone does nothing.
  goldListener_ = Settings::OnGoldValueChanged().Add([ref = engine::Ref<StartMenu>(*this)] {
    if (ref) ref->Refresh();
  });
  Refresh();
}

void StartMenu::OnDestroy() {
  // 0 is the value before Start has run, when there is no listener to remove.
  if (goldListener_) Settings::OnGoldValueChanged().Remove(goldListener_);
}

void StartMenu::FixedUpdate() {
  // The menu's developer key: A gives 100 gold.
  if (GetWorld().input().KeyDown(engine::Key::A)) Settings::SetGold(Settings::GetGold() + 100);
}

const engine::CallTable& StartMenu::Calls() const {
  static const auto table = engine::CallTable::Of<StartMenu>({{"ReloadAd", &StartMenu::ReloadAd}});
  return table;
}

void StartMenu::Refresh() {
  if (goldText) goldText->text = "Gold " + std::to_string(Settings::GetGold());
  auto& prefs = GetWorld().Prefs();
  // The stored index counts from 0 and the label from 1: index 0 reads "Colours 1".
  if (colorSetText) colorSetText->text = "Colours " + std::to_string(prefs.GetInt(keys::Selected, 0) + 1);
  for (auto& row : rows) {
    auto track = TrackByID(row.trackID);
    // A row with an unknown song or no label is skipped, and the others are still updated.
    if (!track || !row.label) continue;
    std::string state;
    // The sign of Cost chooses the way in: 0 is free, above 0 is a price in gold, below 0 asks for
    // a video. A purchased song shows its best score whatever its cost.
    if (track->Cost == 0 || track->GetIsPurchased())
      state = "best " + std::to_string(track->GetHighScore()) + "  " + Stars(track->GetStars());
    else if (track->Cost > 0)
      state = "buy for " + std::to_string(track->Cost) + " gold";
    else
      state = "watch a video to unlock";
    row.label->text = track->Title + "   " + state;
  }
}

void StartMenu::PressSong(int trackID) {
  // Play sets this flag and nothing here clears it, so further presses are ignored once a load has
  // begun.
  if (loading_) return;
  auto track = TrackByID(trackID);
  if (!track) return;
  if (track->Cost == 0 || track->GetIsPurchased()) {
    Play(trackID);
    return;
  }
  auto* bridge = Tavrel::TavrelManager::Instance();
  if (track->Cost > 0) {
    if (Settings::GetGold() < track->Cost) return;
    Settings::SetGold(Settings::GetGold() - track->Cost);
    track->SetIsPurchased(true);
    if (bridge) bridge->analyticsManager->TrackEvent("unlock_" + track->Title);
  } else if (!haveAd) {
    // With rewarded videos switched off, a song that would ask for one is unlocked by the press
    // alone.
    track->SetIsPurchased(true);
  } else {
    // Without the bridge or a video that is ready, the press changes nothing and the song stays
    // locked.
    if (!bridge || !bridge->adsManager->RVAdUnitReady()) return;
    bridge->adsManager->ShowRewardedVideo();
    bridge->analyticsManager->TrackEvent("show_rewarded");
    bridge->analyticsManager->TrackEvent("unlock_" + track->Title);
    track->SetIsPurchased(true);
    // Calls ReloadAd by its name in the Calls table, to request the next video after this one.
    Invoke("ReloadAd", 5);
  }
  // Needed although a gold change also refreshes: SetGold comes before SetIsPurchased, so that
  // refresh can still find the song unbought.
  Refresh();
}

void StartMenu::NextColorSet() {
  auto& prefs = GetWorld().Prefs();
  // Wraps round: with 3 sets, 0, 1, 2 is followed by 0. A count of 0 or less is taken as 1, which
  // avoids a division by zero and gives index 0.
  const int next = (prefs.GetInt(keys::Selected, 0) + 1) % (colorSetCount > 0 ? colorSetCount : 1);
  prefs.SetInt(keys::Selected, next);
  Refresh();
}

void StartMenu::Play(int trackID) {
  Settings::SetTargetTrackID(trackID);
  Settings::SetTargetBallID(GetWorld().Prefs().GetInt(keys::Selected, 0));
  loading_ = true;
  if (loadPanel) loadPanel->SetActive(true);
  StartRoutine(AsyncLoad());
}

// Yields once a frame until the load is done, so the bar can be redrawn in between.
engine::Routine StartMenu::AsyncLoad() {
  auto load = GetWorld().LoadSceneAsync(kLevelSceneIndex);
  while (!load->done) {
    if (loadingBar) loadingBar->SetFillAmount(load->progress);
    co_await engine::WaitFrame{};
  }
}

void StartMenu::ReloadAd() {
  if (auto* bridge = Tavrel::TavrelManager::Instance()) {
    bridge->adsManager->InitializeAds();
    bridge->adsManager->RequestRewardedVideo();
  }
}
