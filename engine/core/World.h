// The running game: every scene object, scene loading, game time, input and the frame loop. The
// world delegates by concern: HookLists keeps who is visited for Update / LateUpdate / FixedUpdate
// and in what order, Scheduler holds delayed calls and waiting routines, ServiceRegistry holds the
// engine services (preferences, resources, physics, audio, ...).
//
// One frame, in this order (World::Frame is the single place that runs it):
//   1. Input for the frame is already in input() (the backend fills it before calling Frame).
//   2. Pending Awake calls, then Start of every component that has not started (execution order,
//      then creation order; a Start may create more, which start in the same pass).
//   3. Fixed steps due by the accumulator: for each, every FixedUpdate, then the fixed-step
//      systems (physics: trigger enter / stay / leave). Each step knows where it falls inside the
//      frame's time (Time::fixedStepFrameOffset), so what moves with time can be placed there
//      before the step's trigger tests.
//   4. Every Update.
//   5. Delayed calls that are due, then waiting routines that are due.
//   6. Every LateUpdate.
//   7. The render callback.
//   8. End of frame: destruction of what was asked to be destroyed, then a pending scene load.
//   9. The frame counter advances.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/HookLists.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/WorldService.h"
#include "engine/input/Input.h"

namespace engine {

// An asynchronous scene load: progress climbs over a few frames, the scene is built at the end of
// the frame in which progress reaches 0.9 (if activation is allowed), then done is set.
struct SceneLoad {
  int sceneIndex = -1;
  float progress = 0;
  bool done = false;
  bool allowActivation = true;
};

class World {
 public:
  using SceneBuilder = std::function<void(World&)>;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // --- Objects ---
  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // A template (prefab): lives outside the running scene, receives no hooks, is found by no search.
  GameObject& CreateTemplate(std::string name, Transform* parent = nullptr);
  // Copies the tree with its components; references inside the tree are remapped to the copies.
  // The copy keeps the original's local placement under `parent` (or its world placement without one).
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
  // Destruction takes effect at the end of the frame (immediately when no frame is running).
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  // Marks the object's root to survive scene loads.
  void DontDestroyOnLoad(GameObject& object);
  // First active scene object with this name, or null.
  GameObject* Find(std::string_view name) const;
  GameObject* FindIncludingInactive(std::string_view name) const;
  template <class T>
  T* FindComponent() const {
    for (auto& o : objects_)
      if (o && !o->IsTemplate() && !o->IsDestroyPending())
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  size_t ObjectCount() const { return liveObjectCount_; }
  // Every object slot (null where destroyed); backends walk it to draw.
  const std::vector<std::shared_ptr<GameObject>>& Objects() const { return objects_; }

  // --- Frame ---
  void Frame(double realDeltaSeconds);
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Input& input() { return input_; }
  const Input& input() const { return input_; }
  bool InFrame() const { return inFrame_; }
  void SetRenderCallback(std::function<void(World&)> render) { render_ = std::move(render); }
  // The part of a fixed step carried into the next frame. A watched replay starts its first frame
  // with the remainder its run started with, so its fixed steps fall at the same moments.
  double FixedStepRemainder() const { return stepper_.Accumulated(); }
  void SetFixedStepRemainder(double seconds) { stepper_.SetAccumulated(seconds); }
  // When set and it answers, the coming frame lasts what it says instead of what the backend
  // measured (a watched replay gives every frame its recorded time, so the fixed steps fall where
  // they fell). Asked once at the start of each frame.
  void SetFrameSecondsSource(std::function<std::optional<double>()> source) { frameSeconds_ = std::move(source); }
  // Runs after the fixed-step hooks of every fixed step (physics registers here).
  void AddFixedStepSystem(std::function<void()> step) { fixedSystems_.push_back(std::move(step)); }
  // Runs Awake (and queues Start) for components made since the last flush.
  void FlushAwake();

  // --- Application ---
  void SetApplicationPaused(bool paused);
  // Calls every OnApplicationQuit, then destroys every object.
  void Quit();
  bool QuitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  // --- Scenes ---
  void RegisterScene(int index, SceneBuilder builder);
  // Replaces the scene at the end of the frame (at once when no frame is running).
  void LoadScene(int index);
  std::shared_ptr<SceneLoad> LoadSceneAsync(int index);
  int ActiveScene() const { return activeScene_; }

  // --- Services ---
  void SetPreferences(Preferences* prefs) { services_.SetPreferences(prefs); }
  Preferences& Prefs() const { return services_.Prefs(); }  // throws std::logic_error when none is installed
  void SetResources(const Resources* resources) { services_.SetResources(resources); }
  const Resources& GetResources() const { return services_.GetResources(); }
  // The world's service of type S, made from the world on first use.
  template <class S>
  S& Service() {
    return services_.Get<S>(*this);
  }
  template <class S>
  S* FindService() const {
    return services_.Find<S>();
  }

 private:
  friend class Component;
  friend class GameObject;

  GameObject& NewObject(std::string name, Transform* parent, bool isTemplate);
  void OnAttached(Component& component);
  void RefreshLiveness(Component& component);
  void RunStarts();
  void RunHook(Hook hook);
  void ListHooks(Component& component);
  void UnlistHooks(Component& component);
  void EndOfFrame();
  void DestroyNow(GameObject& object);
  void DestroyAll(bool includingPersistent);
  void ReleaseComponent(Component& component);
  void BuildScene(int index);
  template <class F>
  void Guard(Component& component, std::string_view what, F&& body);
  void ReportFailure(const Component& component, std::string_view what, std::string_view reason);

  // Scheduling on behalf of Component.
  void Schedule(Component& component, std::string_view name, float delay);
  void Cancel(const Component& component, std::string_view name);
  void CancelAll(const Component& component);
  bool IsScheduled(const Component& component, std::string_view name) const;
  void StartRoutine(Component& component, Routine routine);
  void StopRoutines(const Component& component);

  Time time_;
  FixedStepper stepper_;
  Input input_;
  std::vector<std::shared_ptr<GameObject>> objects_;
  size_t liveObjectCount_ = 0;
  // Per listed hook: the live, started components that override it.
  HookLists hooks_;
  Scheduler scheduler_{time_};
  std::vector<std::weak_ptr<Component>> pendingAwake_;
  // Components waiting for their Start. Leaving is not recorded here (the start pass skips what is no
  // longer live), so taking a component out of the running scene costs nothing however many wait.
  std::vector<std::weak_ptr<Component>> pendingStart_;
  std::vector<std::weak_ptr<GameObject>> pendingDestroy_;
  std::vector<std::weak_ptr<Component>> pendingComponentDestroy_;
  std::vector<std::function<void()>> fixedSystems_;
  std::function<void(World&)> render_;
  std::function<std::optional<double>()> frameSeconds_;
  std::unordered_map<int, SceneBuilder> scenes_;
  int activeScene_ = -1;
  int pendingScene_ = -1;
  std::vector<std::shared_ptr<SceneLoad>> asyncLoads_;
  ServiceRegistry services_;
  // The last failure reported per component and hook, so a repeating one is logged once.
  std::map<std::pair<const Component*, std::string>, std::string> lastFailures_;
  // Scratch of Instantiate, kept so that copying a template allocates only the copy itself.
  RefRemap copyRemap_;
  std::vector<Component*> copyScratch_;
  uint64_t nextSequence_ = 1;
  bool inFrame_ = false;
  bool building_ = false;
  bool quitRequested_ = false;
};

}  // namespace engine
