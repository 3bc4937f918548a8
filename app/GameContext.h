// Everything one run of the game owns: where its data lives, the preferences, the assets, the
// world with the game's scenes registered, the progress store bound and the services installed.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/storage/AppInfo.h"
#include "engine/storage/Preferences.h"
#include "engine/storage/ProfileLock.h"
#include "engine/storage/Resources.h"

class GameContext {
 public:
  // `prefsOverride`: the --prefs value, if given; `assetRoots`: the folders assets are read from,
  // first first (see AssetRoots.h); `songFolders`: the --song-dir values, scanned for the
  // player's songs after <data folder>/Songs; `waitForSongs`: a long scan is waited for rather
  // than finished in the background (a run that needs the whole song list at once); `dataFolder`:
  // a data folder in place of the player's own (the headless demo's scratch folder); `savedHook`:
  // runs after each write of the preferences, on the thread that wrote them; `profileLock`: the
  // profile's lock, already taken (WaitForProfile).
  GameContext(const std::optional<std::string>& prefsOverride, std::vector<std::filesystem::path> assetRoots,
              const std::vector<std::string>& songFolders = {}, bool waitForSongs = true,
              const std::optional<std::filesystem::path>& dataFolder = std::nullopt, std::function<void()> savedHook = {},
              std::unique_ptr<engine::ProfileLock> profileLock = nullptr);
  ~GameContext();
  GameContext(const GameContext&) = delete;
  GameContext& operator=(const GameContext&) = delete;

  engine::World& World() { return *world_; }
  engine::Preferences& Prefs() { return *prefs_; }
  const engine::Resources& Resources() const { return *resources_; }
  const engine::AppInfo& App() const { return app_; }
  // Another game holds this profile: this one runs without saving (it said so at start).
  bool SharesProfile() const { return sharedProfile_; }
  // A window's run: the menu offers to wait for the profile (the panel tries its lock, never
  // waiting on it). True once it took the lock: the game is to start again on the profile.
  void OfferProfileWait();
  bool ProfileTakenSinceStart() const;
  const std::vector<std::filesystem::path>& AssetRoots() const { return roots_; }
  // What runs after each file the game writes into its data folder (see the constructor).
  const std::function<void()>& SavedHook() const { return savedHook_; }

  // Checks a song ID against the catalogue and a colour-set ID against the level's styles;
  // returns an error message naming what is wrong, or nothing.
  std::optional<std::string> CheckSong(int id) const;
  std::optional<std::string> CheckColorSet(int id) const;

  // Clean quit: quit hooks, then the unsaved preferences go to disk. False when they could not be
  // saved (the preferences have said why); the game then ends with a failure code.
  bool Shutdown();

 private:
  engine::AppInfo app_;
  std::vector<std::filesystem::path> roots_;
  // Held for the whole run; null when another game holds the profile (sharedProfile_).
  std::unique_ptr<engine::ProfileLock> profileLock_;
  std::filesystem::path prefsFile_;
  bool sharedProfile_ = false;
  std::unique_ptr<engine::Preferences> prefs_;
  std::unique_ptr<engine::Resources> resources_;
  std::unique_ptr<engine::World> world_;
  std::function<void()> savedHook_;
  bool shutDown_ = false;
  bool saved_ = true;
};

// Waits (at start, before any window or frame) until no other game holds the profile of
// `prefsFile`, saying so once, and returns its lock; null when the lock cannot be made at all.
std::unique_ptr<engine::ProfileLock> WaitForProfile(const std::filesystem::path& prefsFile);
