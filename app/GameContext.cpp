/*
 * Assembles one run in order of dependence: profile lock, preferences, assets, world, then the
 * progress store, songs, services and scenes that use them. Shutdown and the destructor end it:
 * quit, save, drop the world, unbind the store. When another game holds the lock, sharedProfile_
 * turns saving off for the whole run, and OfferProfileWait gives the menu a way to try the lock
 * again. WaitForProfile is the alternative for use before construction, and its lock is passed in.
 */
#include "app/GameContext.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Printable.h"
#include "engine/storage/JsonFields.h"
#include "game/progress/ProfileHold.h"
#include "game/progress/ProgressStore.h"
#include "game/progress/Settings.h"
#include "game/progress/TrackScriptableObject.h"
#include "game/scenes/GameScenes.h"
#include "game/songs/LoadUserSongs.h"
#include "game/services/BridgeSetup.h"

GameContext::GameContext(const std::optional<std::string>& prefsOverride, std::vector<std::filesystem::path> assetRoots,
                         const std::vector<std::string>& songFolders, bool waitForSongs,
                         const std::optional<std::filesystem::path>& dataFolder, std::function<void()> savedHook,
                         std::unique_ptr<engine::ProfileLock> profileLock)
    : app_(engine::AppInfo::Default()), roots_(std::move(assetRoots)), profileLock_(std::move(profileLock)) {
  // Has to come before the preferences path is resolved, since that path is worked out from app_.
  if (dataFolder) app_.dataFolder = *dataFolder;
  const std::filesystem::path prefsFile = engine::ResolvePreferencesPath(app_, prefsOverride);
  prefsFile_ = prefsFile;
  // Taken before the preferences are read, so a second game never writes over the first's saves.
  std::string lockMessage;
  // A lock passed in is kept as it is, and sharedProfile_ then stays false.
  if (!profileLock_) profileLock_ = engine::ProfileLock::Take(prefsFile, sharedProfile_, lockMessage);
  if (!lockMessage.empty()) engine::Log::Error(lockMessage);
  prefs_ = std::make_unique<engine::Preferences>(prefsFile);
  // Set before background saving starts, so the writer thread never runs without this rule.
  if (sharedProfile_) prefs_->WriteNothing();
  // Copied before the next line moves the hook away; SavedHook() hands out this copy.
  savedHook_ = savedHook;
  prefs_->SetWrittenHook(std::move(savedHook));
  // The frame never waits for the disk: progress is written by the preferences' own thread.
  prefs_->StartBackgroundSaving();
  resources_ = std::make_unique<engine::Resources>(roots_);
  world_ = std::make_unique<engine::World>();
  world_->SetPreferences(prefs_.get());
  world_->SetResources(resources_.get());
  Orvane::Velmora::ProgressStore::Bind(*prefs_, *resources_, app_.productName);
  Orvane::Velmora::LoadUserSongs(app_.dataFolder, {songFolders.begin(), songFolders.end()}, *resources_, waitForSongs);
  Tavrel::InstallServices(*world_, {.dataFolder = app_.dataFolder, .resourceRoots = roots_, .recordInBackground = true});
  RegisterGameScenes(*world_);
}

void GameContext::OfferProfileWait() {
  if (!sharedProfile_) return;
  auto& hold = world_->Service<Orvane::Velmora::ProfileHold>();
  hold.preferencesFile = prefsFile_.string();
  // Captures this, so the context must outlive the calls. A lock gained here is kept in
  // profileLock_, but sharedProfile_ stays true and the preferences still write nothing: they were
  // read while the other game could still change the file.
  hold.tryTake = [this] {
    bool heldElsewhere = false;
    std::string message;
    profileLock_ = engine::ProfileLock::Take(prefsFile_, heldElsewhere, message);
    return profileLock_ != nullptr;
  };
}

bool GameContext::ProfileTakenSinceStart() const {
  const auto* hold = world_->FindService<Orvane::Velmora::ProfileHold>();
  return hold && hold->taken;
}

std::unique_ptr<engine::ProfileLock> WaitForProfile(const std::filesystem::path& prefsFile) {
  bool said = false;
  for (;;) {
    bool heldElsewhere = false;
    std::string message;
    if (auto lock = engine::ProfileLock::Take(prefsFile, heldElsewhere, message)) return lock;
    // No lock, yet no other holder either: waiting cannot cure that, so the loop gives up instead
    // of running forever.
    if (!heldElsewhere) return nullptr;
    if (!said)
      engine::Log::Warning("another game is running on this profile (" + prefsFile.string() +
                           "): waiting for it to close (--wait-for-profile)");
    said = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

// The world goes while the store is still bound and the preferences and resources it points to
// still exist. The remaining members are destroyed in reverse order of declaration, so the
// preferences are gone before the profile lock is released.
GameContext::~GameContext() {
  Shutdown();
  world_.reset();
  Orvane::Velmora::ProgressStore::Unbind();
}

std::optional<std::string> GameContext::CheckSong(int id) const {
  // A few songs by name and the range of IDs: a folder of thousands of songs stays a short line.
  constexpr size_t kNamed = 8;
  const auto& tracks = Orvane::Velmora::Settings::Tracks();
  std::string known;
  int lowest = 0, highest = 0;
  for (size_t i = 0; i < tracks.size(); ++i) {
    const auto& track = tracks[i];
    if (track->ID == id) return std::nullopt;
    lowest = i == 0 ? track->ID : std::min(lowest, track->ID);
    highest = i == 0 ? track->ID : std::max(highest, track->ID);
    if (i < kNamed) known += (known.empty() ? "" : ", ") + std::to_string(track->ID) + " (" + engine::Printable(track->Title.substr(0, 60)) + ")";
  }
  // The tail is added before the range is put in front. Ten songs with IDs 1 to 10 read "songs 1
  // to 10: 1 (...), ..., 8 (...) and 2 more"; a single song gets no range.
  if (tracks.size() > kNamed) known += " and " + std::to_string(tracks.size() - kNamed) + " more";
  if (tracks.size() > 1) known = "songs " + std::to_string(lowest) + " to " + std::to_string(highest) + ": " + known;
  return "unknown song " + std::to_string(id) + "; the catalogue has " + (known.empty() ? "no songs" : known);
}

std::optional<std::string> GameContext::CheckColorSet(int id) const {
  constexpr const char* kStyles = "level/styles.json";
  auto asset = resources_->Load(kStyles);
  if (!asset) return std::string("cannot check the colour set: ") + kStyles + " is missing from the assets";
  try {
    // A JsonError from here or the next line becomes the returned message, so the caller handles a
    // broken styles file like a bad ID.
    const auto json = engine::ParseJson(asset->text, asset->file.string());
    const auto styles = engine::JsonFields(json, asset->file.string()).Objects("styles");
    // IDs are positions in the styles list: with five styles, 0 to 4 pass and 5 is refused.
    if (id >= 0 && id < static_cast<int>(styles.size())) return std::nullopt;
    return "unknown colour set " + std::to_string(id) + "; the level has colour sets 0 to " +
           std::to_string(static_cast<int>(styles.size()) - 1);
  } catch (const engine::JsonError& e) {
    return std::string(e.what());
  }
}

bool GameContext::Shutdown() {
  // The destructor calls this too, so a second call must only repeat the first result and not quit
  // the world again.
  if (shutDown_) return saved_;
  shutDown_ = true;
  // Quitting comes before the save so that preferences changed by the quit hooks are written as
  // well.
  world_->Quit();
  // A game that shares its profile saved nothing on purpose and said so at start.
  saved_ = prefs_->Save() || sharedProfile_;  // waits for the writer: the process may end right after
  return saved_;
}
