/*
 * Runs a single rewarded video through None, Loading, Ready and Showing, and back to None when it
 * closes or its load fails. Game calls change the state and queue event strings, and Tick, called
 * by the driver object, finishes loads and then empties the queue to the named listener. Calls
 * that can queue an event before any driver exists create one first, since nothing else delivers
 * the queue. A video has to reach Ready before it can be shown.
 */
#include "sdk/ads/AdNetwork.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "sdk/ads/AdEventListener.h"
#include "sdk/ads/AdEvents.h"
#include "sdk/ads/AdNetworkDriver.h"

namespace sdk {

namespace {
constexpr const char* kDriverObjectName = "AdNetwork (local stand-in)";

const char* StateName(AdNetwork::VideoState state) {
  switch (state) {
    case AdNetwork::VideoState::None: return "none";
    case AdNetwork::VideoState::Loading: return "loading";
    case AdNetwork::VideoState::Ready: return "ready";
    case AdNetwork::VideoState::Showing: return "showing";
  }
  return "?";
}
}  // namespace

AdNetwork::AdNetwork(engine::World& world) : world_(world), self_(std::make_shared<AdNetwork*>(this)) {}

// Clears the shared pointer so that a presenter callback arriving late finds null and does
// nothing.
AdNetwork::~AdNetwork() { *self_ = nullptr; }

void AdNetwork::SetSdkKey(std::string key) {
  sdkKey_ = std::move(key);
  // The key itself never goes into a record or a log line.
  recorder_.Record("set_sdk_key", {{"keySet", !sdkKey_->empty()}});
}

void AdNetwork::Initialize() {
  // A real network refuses to start without its key. This stand-in serves local test videos
  // either way, so a fresh checkout can play the rewarded paths; it says so once.
  const bool keySet = sdkKey_ && !sdkKey_->empty();
  if (!keySet && !missingKeyReported_) {
    missingKeyReported_ = true;
    engine::Log::Info(
        "ad network (local stand-in): no SDK key is set; serving local test videos. Set the advertising "
        "SDK key in the services settings to run as a configured build would.");
  }
  initialized_ = true;
  recorder_.Record("initialise", {{"result", "ok"}, {"keySet", keySet}});
  EnsureDriver();
}

void AdNetwork::SetListenerName(std::string name) {
  listenerName_ = std::move(name);
  recorder_.Record("set_listener", {{"listener", listenerName_}});
}

void AdNetwork::LoadRewardedVideo() {
  EnsureDriver();
  if (!initialized_) {
    recorder_.Record("load_rewarded", {{"result", "failed"}, {"reason", "not initialised"}});
    Send(AdEvents::RewardedLoadFailed);
    return;
  }
  // A request while Showing is ignored too, and an ignored request queues no event, so the
  // listener hears nothing back.
  if (state_ != VideoState::None) {
    recorder_.Record("load_rewarded", {{"result", "ignored"}, {"state", StateName(state_)}});
    return;
  }
  state_ = VideoState::Loading;
  // Unscaled time keeps the wait independent of the time scale: requested at 10.0 with a delay of
  // 2.0, the load finishes on the first Tick at or after 12.0.
  readyAt_ = world_.time().unscaledTime + settings_.loadDelaySeconds;
  recorder_.Record("load_rewarded", {{"result", "loading"}, {"delaySeconds", settings_.loadDelaySeconds}});
}

void AdNetwork::ShowRewardedVideo(std::optional<std::string> placement) {
  nlohmann::ordered_json fields = {{"placement", placement ? nlohmann::ordered_json(*placement) : nullptr}};
  if (state_ != VideoState::Ready) {
    fields["result"] = "failed";
    fields["state"] = StateName(state_);
    recorder_.Record("show_rewarded", fields);
    // A show can fail before any load or initialisation, when no driver exists yet to deliver the
    // failure.
    EnsureDriver();
    Send(AdEvents::RewardedDisplayFailed);
    return;
  }
  // The state and the displayed event must be set before presenter.Show, because the immediate
  // presenter closes the video inside that call. OnVideoClosed would otherwise drop the close, or
  // queue its events ahead of the displayed one.
  state_ = VideoState::Showing;
  fields["result"] = "shown";
  fields["seconds"] = settings_.showSeconds;
  recorder_.Record("show_rewarded", fields);
  Send(AdEvents::RewardedDisplayed);
  std::weak_ptr<AdNetwork*> self = self_;
  AdPresenter& presenter = presenter_ ? *presenter_ : immediatePresenter_;
  presenter.Show(settings_.showSeconds, [self](bool watchedToEnd) {
    if (auto alive = self.lock(); alive && *alive) (*alive)->OnVideoClosed(watchedToEnd);
  });
}

void AdNetwork::OnVideoClosed(bool watchedToEnd) {
  if (state_ != VideoState::Showing) return;  // a presenter calling twice
  state_ = VideoState::None;
  recorder_.Record("closed_rewarded", {{"watchedToEnd", watchedToEnd}});
  // As with real networks, a video left early earns no approval; the game decides its own reward.
  if (watchedToEnd) Send(AdEvents::RewardApproved);
  Send(AdEvents::RewardedHidden);
}

void AdNetwork::Tick() {
  // The load check precedes delivery, so its result goes out in the same Tick. A listener that
  // reloads on failure finds the state None, and its new load completes in a later Tick at the
  // earliest.
  if (state_ == VideoState::Loading && world_.time().unscaledTime >= readyAt_) {
    if (settings_.failLoads) {
      state_ = VideoState::None;
      recorder_.Record("load_rewarded_done", {{"result", "failed"}, {"reason", "configured to fail"}});
      Send(AdEvents::RewardedLoadFailed);
    } else {
      state_ = VideoState::Ready;
      recorder_.Record("load_rewarded_done", {{"result", "ready"}});
      Send(AdEvents::RewardedLoaded);
    }
  }
  if (!pendingEvents_.empty()) DeliverPending();
}

void AdNetwork::Send(std::string_view event) { pendingEvents_.emplace_back(event); }

void AdNetwork::DeliverPending() {
  // A listener may call back into the network while it handles an event; what that sends waits
  // for the next frame, as the first events did.
  deliveringEvents_.swap(pendingEvents_);
  for (const std::string& event : deliveringEvents_) {
    // Looked up again for each event, so a name changed while handling one applies to the next.
    // Without a listener the event is recorded as undelivered and dropped, not retried.
    engine::GameObject* target = listenerName_.empty() ? nullptr : world_.Find(listenerName_);
    AdEventListener* listener = target ? target->GetComponent<AdEventListener>() : nullptr;
    recorder_.Record("event", {{"event", event}, {"listener", listenerName_}, {"delivered", listener != nullptr}});
    if (!listener) continue;
    // A standard exception from one event is logged and the remaining events still go out.
    try {
      listener->ReceiveAdEvent(event);
    } catch (const std::exception& failure) {
      engine::Log::Error("ad network (local stand-in): the listener \"" + listenerName_ + "\" failed on event " +
                         event + ": " + failure.what());
    }
  }
  deliveringEvents_.clear();
}

void AdNetwork::EnsureDriver() {
  if (driver_) return;
  engine::GameObject& object = world_.CreateObject(kDriverObjectName);
  object.AddComponent<AdNetworkDriver>(this);
  world_.DontDestroyOnLoad(object);
  driver_.Reset(&object);
}

}  // namespace sdk
