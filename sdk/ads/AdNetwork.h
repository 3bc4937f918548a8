// Local stand-in for the rewarded-video ad network. It serves no real ads: after a configurable
// delay a requested video counts as loaded, it reports that to its listener, and showing it goes
// through an AdPresenter. Every event reaches the listener object (found by name in the world) as
// a string, one frame later at the earliest, never from inside the call that caused it. What the
// network receives is written to a JSON-lines file so a developer can see it. The SDK key is never
// written anywhere; without one the network still serves local test videos and says so once.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/World.h"
#include "sdk/ads/AdPresenter.h"
#include "sdk/record/JsonLinesRecorder.h"

namespace sdk {

struct AdNetworkSettings {
  double loadDelaySeconds = 2.0;  // real seconds from a load request to a ready video
  float showSeconds = 5.0f;       // how long the presenter shows a video
  bool failLoads = false;         // every load ends in a load failure (to try the game's retries)
};

class AdNetwork : public engine::WorldService {
 public:
  enum class VideoState { None, Loading, Ready, Showing };

  explicit AdNetwork(engine::World& world);
  ~AdNetwork() override;

  // --- Set up by the application ---
  void Configure(const AdNetworkSettings& settings) { settings_ = settings; }
  const AdNetworkSettings& Settings() const { return settings_; }
  void RecordTo(const std::filesystem::path& file, RecordWriting writing = RecordWriting::AsRecorded) {
    recorder_.Open(file, writing);
  }
  // Not owned; null puts videos on the ImmediateAdPresenter.
  void SetPresenter(AdPresenter* presenter) { presenter_ = presenter; }
  AdPresenter* Presenter() const { return presenter_; }

  // --- What a game calls ---
  void SetSdkKey(std::string key);
  // Works without an SDK key too (local test videos); initialising again keeps a loaded video.
  void Initialize();
  bool IsInitialized() const { return initialized_; }
  // The name of the scene object whose AdEventListener receives the events.
  void SetListenerName(std::string name);
  // Loads a rewarded video for the default zone; nothing new starts while one is loading or ready.
  void LoadRewardedVideo();
  bool IsRewardedVideoReady() const { return state_ == VideoState::Ready; }
  void ShowRewardedVideo(std::optional<std::string> placement = std::nullopt);

  // --- Driven every frame (by the network's own scene object) ---
  void Tick();

  VideoState State() const { return state_; }
  const std::filesystem::path& RecordFile() const { return recorder_.File(); }

 private:
  void EnsureDriver();
  void Send(std::string_view event);
  void OnVideoClosed(bool watchedToEnd);
  void DeliverPending();

  engine::World& world_;
  AdNetworkSettings settings_;
  ImmediateAdPresenter immediatePresenter_;
  AdPresenter* presenter_ = nullptr;
  JsonLinesRecorder recorder_;
  std::optional<std::string> sdkKey_;
  bool initialized_ = false;
  bool missingKeyReported_ = false;
  std::string listenerName_;
  VideoState state_ = VideoState::None;
  double readyAt_ = 0;
  std::vector<std::string> pendingEvents_;
  std::vector<std::string> deliveringEvents_;
  engine::Ref<engine::GameObject> driver_;
  // Presenter callbacks may come after the network is gone (the presenter outlives the world).
  std::shared_ptr<AdNetwork*> self_;
};

}  // namespace sdk
