/*
 * Runs objects and components through their lifetime and drives the frame that calls their hooks.
 * New components wait in pendingAwake_; FlushAwake passes them to RefreshLiveness, which wakes and
 * enables them and queues those with a Start or a listed hook for RunStarts, after which RunHook
 * finds them in hooks_. Component hooks run through Guard, so an exception is logged and the frame
 * goes on. inFrame_ decides whether Destroy and LoadScene act at once or wait for EndOfFrame,
 * while building_ holds back Awake during a scene build. objects_ owns the objects, and
 * worldIndex_ must match each object's slot there.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

#include "engine/core/BlockPool.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// The names end up in failure reports as Guard's `what`. Count and values outside the enum give
// "?".
constexpr const char* HookName(Hook hook) {
  switch (hook) {
    case Hook::Update: return "Update";
    case Hook::LateUpdate: return "LateUpdate";
    case Hook::FixedUpdate: return "FixedUpdate";
    case Hook::TriggerEnter: return "OnTriggerEnter";
    case Hook::TriggerStay: return "OnTriggerStay";
    case Hook::TriggerExit: return "OnTriggerExit";
    case Hook::Start: return "Start";
    case Hook::Count: break;
  }
  return "?";
}

// Hooks the world visits from its own lists; trigger hooks are dispatched by physics.
constexpr Hook kListedHooks[] = {Hook::Update, Hook::LateUpdate, Hook::FixedUpdate};
// What the start pass does for a component: run its Start, then list its hooks.
constexpr HookMask kStartPassHooks =
    HookBit(Hook::Start) | HookBit(Hook::Update) | HookBit(Hook::LateUpdate) | HookBit(Hook::FixedUpdate);
}  // namespace

World::World() = default;

World::~World() {
  // Tear down without hooks: components may refer to each other in destructors only through Refs.
  scheduler_.Clear();
  // Child lists hold raw pointers, so they are emptied before objects_ frees the objects one after
  // another.
  for (auto& o : objects_)
    if (o) o->transform_.children_.clear();
  objects_.clear();
  services_.Clear();
}

// ---------------------------------------------------------------------------------------------
// Objects

GameObject& World::NewObject(std::string name, Transform* parent, bool isTemplate) {
  auto object = MakePooled<GameObject>(*this, std::move(name), isTemplate);
  // worldIndex_ has to equal the slot the object is about to take; DestroyNow finds and removes
  // the object through it.
  object->worldIndex_ = objects_.size();
  objects_.push_back(object);
  ++liveObjectCount_;
  if (parent) object->transform_.SetParent(parent, false);
  return *object;
}

GameObject& World::CreateObject(std::string name, Transform* parent) { return NewObject(std::move(name), parent, false); }

GameObject& World::CreateTemplate(std::string name, Transform* parent) {
  return NewObject(std::move(name), parent, true);
}

// Copies in three passes: build the tree and clone its components, remap references, then settle
// active flags and queue Awake. Remapping needs the finished tree, because a component may refer
// to an object or component that is cloned after it.
GameObject& World::Instantiate(const GameObject& original, Transform* parent) {
  // The remap and the list of copies are kept between copies (a road copies one template per event);
  // taken out while in use, so a copy made from inside this one (a hook) gets fresh ones.
  RefRemap remap = std::move(copyRemap_);
  std::vector<Component*> copies = std::move(copyScratch_);
  remap.Clear();
  copies.clear();

  auto copyTree = [&](auto& self, const GameObject& src, Transform* into) -> GameObject& {
    GameObject& dst = NewObject(src.Name(), nullptr, false);
    dst.activeSelf_ = src.activeSelf_;
    // NewObject gets false for isTemplate, so copying a template gives an ordinary object that can
    // receive hooks.
    dst.activeInHierarchy_ = false;  // settled below, once the copy is complete
    dst.transform_.localPosition_ = src.transform_.localPosition_;
    dst.transform_.localRotation_ = src.transform_.localRotation_;
    dst.transform_.localScale_ = src.transform_.localScale_;
    if (into) {
      dst.transform_.parent_ = into;
      into->children_.push_back(&dst.transform_);
    }
    remap.Add(&src, &dst);
    dst.components_.reserve(src.components_.size());
    dst.transform_.children_.reserve(src.transform_.children_.size());
    for (const auto& component : src.components_) {
      // A component already released but still in its owner's list is not carried into the copy.
      if (component->destroyed_) continue;
      auto clone = component->Clone();
      remap.Add(component.get(), clone.get());
      copies.push_back(clone.get());
      clone->owner_ = &dst;
      clone->hooks_ = component->hooks_;
      clone->executionOrder_ = component->executionOrder_;
      // The copy gets its own sequence number, as it breaks ties in start and hook order, while
      // the execution order comes from the original.
      clone->sequence_ = nextSequence_++;
      // While this is set, RefreshLiveness returns before Awake, even if the object's active state
      // changes meanwhile.
      clone->awakeQueued_ = true;  // wakes only once the whole copy exists
      dst.components_.push_back(std::move(clone));
    }
    for (const Transform* child : src.transform_.children_) self(self, child->Object(), &dst.transform_);
    return dst;
  };

  // The copy is linked under `parent` directly: it is new (so no cycle), keeps its local placement,
  // and its active flags are settled below in one walk.
  GameObject& root = copyTree(copyTree, original, parent);
  // Without a parent the copy's local values are its world values, so the original's world
  // placement is used. An original at local x = 1 under an unrotated, unscaled parent at x = 10
  // gives a copy at x = 11.
  if (!parent && original.transform_.Parent()) {
    root.transform_.localPosition_ = original.transform_.Position();
    root.transform_.localRotation_ = original.transform_.Rotation();
    root.transform_.localScale_ = original.transform_.LossyScale();
  }
  for (Component* c : copies) c->RemapRefs(remap);

  // Settle the active flags from the root down, then queue Awake for the whole copy at once so every
  // component of the copy exists (with remapped references) before any of them wakes.
  auto settle = [](auto& self, GameObject& object) -> void {
    const Transform* p = object.transform_.Parent();
    // Reads the parent's settled flag, so parents must come before children. An inactive parent
    // makes the whole branch inactive, whatever activeSelf_ says below it.
    object.activeInHierarchy_ = object.activeSelf_ && (p == nullptr || p->Object().activeInHierarchy_);
    for (Transform* child : object.transform_.children_) self(self, child->Object());
  };
  settle(settle, root);
  for (Component* c : copies) pendingAwake_.push_back(c->weak_from_this());
  copyRemap_ = std::move(remap);
  copyScratch_ = std::move(copies);
  // During a scene build the queue is left alone; BuildScene flushes it once the builder has
  // returned.
  if (!building_) FlushAwake();
  return root;
}

void World::DontDestroyOnLoad(GameObject& object) {
  Transform* t = &object.transform_;
  while (t->Parent()) t = t->Parent();
  // Only the root carries the flag, which is enough because DestroyAll looks at roots alone and
  // takes their subtrees along.
  t->Object().persistent_ = true;
}

// Scans in slot order. Removal moves the last object into the freed slot, so among objects sharing
// a name the result need not be the oldest.
GameObject* World::Find(std::string_view name) const {
  for (const auto& o : objects_)
    if (o && !o->isTemplate_ && !o->destroyPending_ && o->activeInHierarchy_ && o->name_ == name) return o.get();
  return nullptr;
}

GameObject* World::FindIncludingInactive(std::string_view name) const {
  for (const auto& o : objects_)
    if (o && !o->isTemplate_ && !o->destroyPending_ && o->name_ == name) return o.get();
  return nullptr;
}

void World::Destroy(GameObject& object) {
  if (object.destroyPending_) return;
  // With no frame running there is no end of frame to wait for, so the hooks run and the object
  // leaves the world before this returns.
  if (!inFrame_) {
    DestroyNow(object);
    return;
  }
  // The whole subtree is marked so that searches skip it from now on, but only the top object is
  // queued, since DestroyNow collects the children itself.
  auto mark = [](auto& self, GameObject& o) -> void {
    o.destroyPending_ = true;
    for (Transform* child : o.transform_.children_) self(self, child->Object());
  };
  mark(mark, object);
  pendingDestroy_.push_back(object.weak_from_this());
}

void World::Destroy(Component& component) {
  if (component.destroyed_ || component.destroyPending_) return;
  component.destroyPending_ = true;
  pendingComponentDestroy_.push_back(component.weak_from_this());
  // Outside a frame the queue is drained here, so the component is released before the call
  // returns.
  if (!inFrame_) EndOfFrame();
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

template <class F>
void World::Guard(Component& component, std::string_view what, F&& body) {
  try {
    body();
  } catch (const std::exception& e) {
    ReportFailure(component, what, e.what());
  } catch (...) {
    ReportFailure(component, what, "an unknown exception");
  }
}

void World::ReportFailure(const Component& component, std::string_view what, std::string_view reason) {
  // A hook that fails the same way every frame is reported once, not once per frame.
  std::string& last = lastFailures_[{&component, std::string(what)}];
  if (last == reason) return;
  last = reason;
  Log::Error(component.TypeName() + "." + std::string(what) + " failed on '" + component.Object().Name() +
             "': " + std::string(reason));
}

void World::OnAttached(Component& component) {
  // The rising number records creation order, the tie-breaker between components of equal
  // execution order.
  component.sequence_ = nextSequence_++;
  component.awakeQueued_ = true;
  pendingAwake_.push_back(component.weak_from_this());
}

void World::FlushAwake() {
  // Awake may add components; those are flushed in the same call.
  for (size_t i = 0; i < pendingAwake_.size(); ++i) {
    // The locked pointer keeps the component alive while its hooks run, and indexing stays valid
    // when Awake grows the vector.
    auto component = pendingAwake_[i].lock();
    if (!component) continue;
    // Cleared even if the owner is inactive: the component then stays unawoken and wakes when
    // RefreshLiveness is called for it with the owner active.
    component->awakeQueued_ = false;
    RefreshLiveness(*component);
  }
  pendingAwake_.clear();
}

// Brings a component in line with its owner's active state and its own enabled_. Awake runs at
// most once, on the first refresh with an active owner, even for a disabled component; OnEnable
// and OnDisable follow changes of live_. Templates count as inactive, so their components never
// wake here.
void World::RefreshLiveness(Component& c) {
  if (c.destroyed_ || !c.owner_) return;
  GameObject& owner = *c.owner_;
  const bool active = owner.activeInHierarchy_ && !owner.isTemplate_;
  if (!c.awoken_) {
    if (!active || c.awakeQueued_ || building_) return;
    // Set before the call, so a refresh triggered from inside Awake, or a later one after Awake
    // threw, does not run it again.
    c.awoken_ = true;
    Guard(c, "Awake", [&] { c.Awake(); });
    if (c.destroyed_) return;
  }
  // enabled_ is read after Awake, so a component that disables itself there gets no OnEnable.
  const bool shouldLive = active && c.enabled_;
  if (shouldLive == c.live_) return;
  // Changed before the hook runs, so a refresh from within OnEnable or OnDisable compares against
  // the new state.
  c.live_ = shouldLive;
  if (shouldLive) {
    Guard(c, "OnEnable", [&] { c.OnEnable(); });
    // OnEnable may have switched the component off again, and then it must not be listed or
    // queued.
    if (!c.live_) return;
    // Start has already run in an earlier live period, so the component goes straight back into
    // the hook lists.
    if (c.started_) {
      ListHooks(c);
    } else if (c.hooks_ & kStartPassHooks) {
      pendingStart_.push_back(c.weak_from_this());
    } else {
      // Nothing for the start pass to run or list (most road objects' parts): started at once,
      // which keeps the start queue as short as the components that need it.
      c.started_ = true;
    }
  } else {
    // An unstarted component stays in pendingStart_; the start pass skips it while it is not live.
    if (c.started_) UnlistHooks(c);
    // A live component whose object goes inactive loses its routines; clearing enabled_ alone
    // leaves them running.
    if (!active) StopRoutines(c);
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
  }
}

void World::RunStarts() {
  // A Start may make objects whose components start in this same pass.
  while (!pendingStart_.empty()) {
    std::vector<std::shared_ptr<Component>> batch;
    batch.reserve(pendingStart_.size());
    for (auto& weak : pendingStart_)
      if (auto c = weak.lock(); c && c->live_ && !c->started_ && !c->destroyed_) batch.push_back(std::move(c));
    // Emptied before the batch runs, so components queued by a Start form the next batch of the
    // outer loop.
    pendingStart_.clear();
    // Lower execution order first, then older first: (0, 5), (-1, 9), (0, 3) as (order, sequence)
    // start as (-1, 9), (0, 3), (0, 5). Sequence numbers differ between components, so duplicates
    // of one component end up adjacent, as std::unique requires.
    const auto before = [](const std::shared_ptr<Component>& a, const std::shared_ptr<Component>& b) {
      if (a->executionOrder_ != b->executionOrder_) return a->executionOrder_ < b->executionOrder_;
      return a->sequence_ < b->sequence_;
    };
    // A batch queued in order already (one execution order, in creation order) is not sorted again.
    if (!std::is_sorted(batch.begin(), batch.end(), before)) std::sort(batch.begin(), batch.end(), before);
    // A component that left and came back before the pass is queued twice.
    batch.erase(std::unique(batch.begin(), batch.end()), batch.end());
    for (auto& c : batch) {
      // A component disabled or destroyed by an earlier Start of this batch is skipped.
      if (c->started_ || !c->live_ || c->destroyed_) continue;
      // Set before the call, so a Start that throws is not retried; the component still gets its
      // hooks listed below.
      c->started_ = true;
      Guard(*c, "Start", [&] { c->Start(); });
      if (c->live_ && !c->destroyed_) ListHooks(*c);
    }
  }
}

// The pair of execution order and sequence sets the place in the list; UnlistHooks passes the same
// pair to take the component out.
void World::ListHooks(Component& c) {
  for (Hook h : kListedHooks)
    if (c.hooks_ & HookBit(h)) hooks_.Insert(c, h, {c.executionOrder_, c.sequence_});
}

void World::UnlistHooks(Component& c) {
  for (Hook h : kListedHooks)
    if (c.hooks_ & HookBit(h)) hooks_.Remove(c, h, {c.executionOrder_, c.sequence_});
}

void World::RunHook(Hook hook) {
  hooks_.Visit(hook, [&](Component& c) {
    // An earlier hook of the same pass may have disabled or released this component.
    if (!c.live_) return;
    switch (hook) {
      case Hook::Update: Guard(c, HookName(hook), [&] { c.Update(); }); break;
      case Hook::LateUpdate: Guard(c, HookName(hook), [&] { c.LateUpdate(); }); break;
      case Hook::FixedUpdate: Guard(c, HookName(hook), [&] { c.FixedUpdate(); }); break;
      default: break;
    }
  });
}

// ---------------------------------------------------------------------------------------------
// Delayed calls and routines, on behalf of Component

void World::Schedule(Component& component, std::string_view name, float delay) {
  scheduler_.Schedule(component, name, delay);
}

void World::Cancel(const Component& component, std::string_view name) { scheduler_.Cancel(component, name); }

void World::CancelAll(const Component& component) { scheduler_.CancelAll(component); }

bool World::IsScheduled(const Component& component, std::string_view name) const {
  return scheduler_.IsScheduled(component, name);
}

void World::StartRoutine(Component& component, Routine routine) {
  scheduler_.StartRoutine(component, std::move(routine), inFrame_);
}

void World::StopRoutines(const Component& component) { scheduler_.StopRoutines(component); }

// ---------------------------------------------------------------------------------------------
// Frame

void World::Frame(double realDeltaSeconds) {
  // From here on Destroy and LoadScene only queue their work, so objects stay in place while hooks
  // walk over them.
  inFrame_ = true;
  if (frameSeconds_)
    if (const std::optional<double> given = frameSeconds_()) realDeltaSeconds = *given;
  // Negative time becomes zero and a long stall is cut: with a maximum of 0.25, a 2 second hitch
  // counts as 0.25. A value from frameSeconds_ is limited too.
  const double dt = std::clamp(realDeltaSeconds, 0.0, static_cast<double>(time_.maximumDeltaTime));
  time_.unscaledDeltaTime = static_cast<float>(dt);
  time_.unscaledDeltaSeconds = dt;
  // Only deltaTime and time follow timeScale: at 0.5, a dt of 0.02 gives a deltaTime of 0.01,
  // while unscaledTime still moves by 0.02.
  time_.deltaTime = static_cast<float>(dt * time_.timeScale);
  time_.time += time_.deltaTime;
  time_.unscaledTime += dt;

  FlushAwake();
  RunStarts();

  stepper_.SetStep(time_.fixedDeltaTime);
  // Rounded up so the longest allowed frame fits at normal time scale: 0.25 over a step of 0.02 is
  // 12.5, so 13 steps.
  stepper_.SetMaxStepsPerFrame(static_cast<int>(std::ceil(time_.maximumDeltaTime / time_.fixedDeltaTime)));
  // Read before Advance, which changes the remainder that the offsets below are measured from.
  const double carried = stepper_.Accumulated();
  const int steps = stepper_.Advance(time_.deltaTime);
  for (int s = 0; s < steps; ++s) {
    time_.inFixedStep = true;
    // Time from the frame's start to the end of this step. With a step of 0.02, 0.015 carried and
    // a deltaTime of 0.03, two steps fall at 0.005 and 0.025. The clamp keeps the offset inside
    // the frame.
    const double offset = (s + 1) * stepper_.Step() - carried;
    time_.fixedStepFrameOffset = static_cast<float>(std::clamp(offset, 0.0, static_cast<double>(time_.deltaTime)));
    RunHook(Hook::FixedUpdate);
    for (auto& system : fixedSystems_) system();
    time_.inFixedStep = false;
  }
  // Outside the fixed steps the offset stands for the end of the frame.
  time_.fixedStepFrameOffset = time_.deltaTime;

  RunHook(Hook::Update);
  scheduler_.RunDueCalls([&](Component& target, const std::string& name, const CallTable::Method& method) {
    if (!target.destroyed_) Guard(target, name, [&] { method(target); });
  });
  scheduler_.RunDueRoutines([](const Component& owner) { return owner.destroyed_; });
  RunHook(Hook::LateUpdate);
  if (render_) render_(*this);
  // Runs while inFrame_ is still true, so a Destroy called from OnDestroy is queued and picked up
  // by the loop in EndOfFrame.
  EndOfFrame();
  input_.EndFrame();
  ++time_.frameCount;
  inFrame_ = false;
}

void World::EndOfFrame() {
  for (size_t i = 0; i < pendingComponentDestroy_.size(); ++i) {
    auto c = pendingComponentDestroy_[i].lock();
    // The component may have been released along with its object, or been taken off its owner,
    // since it was queued.
    if (!c || c->destroyed_ || !c->owner_) continue;
    GameObject& owner = *c->owner_;
    // Released while still in its owner's list, so its last hooks see the object intact; `c` keeps
    // it alive through the erase.
    ReleaseComponent(*c);
    std::erase_if(owner.components_, [&](const std::shared_ptr<Component>& p) { return p == c; });
  }
  pendingComponentDestroy_.clear();

  // Destroying may run OnDestroy hooks that ask for more destruction: loop until settled.
  while (!pendingDestroy_.empty()) {
    auto batch = std::move(pendingDestroy_);
    // A moved-from vector has no guaranteed content, so it is cleared before hooks add to it.
    pendingDestroy_.clear();
    for (auto& weak : batch)
      if (auto o = weak.lock()) DestroyNow(*o);
  }

  for (size_t i = 0; i < asyncLoads_.size();) {
    auto& load = *asyncLoads_[i];
    if (load.progress < 0.9f) {
      // Adds 0.15 per pass, capped at 0.9: six passes reach 0.9 and the next one builds the scene,
      // provided activation is allowed. Otherwise the load waits at 0.9.
      load.progress = std::min(0.9f, load.progress + 0.15f);
      ++i;
    } else if (load.allowActivation) {
      // Holds the load across the erase and the build, whose hooks may add loads and reallocate
      // asyncLoads_. `i` stays put because the next load has moved into this slot.
      auto keep = asyncLoads_[i];
      asyncLoads_.erase(asyncLoads_.begin() + static_cast<long>(i));
      BuildScene(keep->sceneIndex);
      keep->progress = 1;
      keep->done = true;
    } else {
      ++i;
    }
  }

  if (pendingScene_ >= 0) {
    const int index = pendingScene_;
    // Reset before building, so a LoadScene called during the build is kept for the next end of
    // frame.
    pendingScene_ = -1;
    BuildScene(index);
  }
}

// Ends a component's life in a fixed order: out of the hook lists, OnDisable if it was live,
// OnDestroy if it ever woke, then destroyed_. Calls and routines are dropped after the hooks, so
// ones started by OnDestroy go too.
void World::ReleaseComponent(Component& c) {
  if (c.live_) {
    c.live_ = false;
    if (c.started_) UnlistHooks(c);
    Guard(c, "OnDisable", [&] { c.OnDisable(); });
  }
  if (c.awoken_) Guard(c, "OnDestroy", [&] { c.OnDestroy(); });
  c.destroyed_ = true;
  CancelAll(c);
  StopRoutines(c);
  // The keys are raw addresses. A later component at the same address would otherwise inherit the
  // entry and have its first matching failure silenced.
  if (!lastFailures_.empty())
    std::erase_if(lastFailures_, [&](const auto& entry) { return entry.first.first == &c; });
}

void World::DestroyNow(GameObject& object) {
  auto keep = object.shared_from_this();
  // Strong references keep the subtree alive until every hook has run and the slots are released.
  std::vector<std::shared_ptr<GameObject>> subtree;
  auto collect = [&](auto& self, GameObject& o) -> void {
    o.destroyPending_ = true;
    subtree.push_back(o.shared_from_this());
    for (Transform* child : o.transform_.children_) self(self, child->Object());
  };
  collect(collect, object);
  // All components are released before the tree is taken apart, so OnDestroy can still reach
  // parents and children. The index loop tolerates a hook adding components.
  for (auto& o : subtree)
    for (size_t i = 0; i < o->components_.size(); ++i) {
      auto c = o->components_[i];
      if (!c->destroyed_) ReleaseComponent(*c);
    }
  object.transform_.DetachFromParent();
  for (auto& o : subtree) {
    const size_t index = o->worldIndex_;
    // A hook may already have destroyed part of this subtree; an object no longer in its slot is
    // not removed or counted twice.
    if (index < objects_.size() && objects_[index] == o) {
      // Swap-remove keeps removal O(1) however many objects the scene holds.
      objects_[index] = std::move(objects_.back());
      // With five objects, removing slot 1 moves the object from slot 4 there, and its index must
      // become 1.
      objects_[index]->worldIndex_ = index;
      objects_.pop_back();
      --liveObjectCount_;
    }
  }
  for (auto& o : subtree) o->transform_.children_.clear();
}

void World::SetApplicationPaused(bool paused) {
  for (size_t i = 0; i < objects_.size(); ++i) {
    // Copying the pointer keeps the object alive if its hook destroys it, and indexing survives
    // objects being added.
    auto o = objects_[i];
    for (size_t k = 0; o && k < o->components_.size(); ++k) {
      auto c = o->components_[k];
      if (c->live_) Guard(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    }
  }
}

void World::Quit() {
  for (size_t i = 0; i < objects_.size(); ++i) {
    auto o = objects_[i];
    for (size_t k = 0; o && k < o->components_.size(); ++k) {
      auto c = o->components_[k];
      if (c->live_) Guard(*c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    }
  }
  // Comes after the loop, so every OnApplicationQuit runs before this teardown begins; persistent
  // objects go as well.
  DestroyAll(true);
  quitRequested_ = true;
}

// Roots are gathered first because DestroyNow reorders objects_. Templates are included unless
// their root is persistent.
void World::DestroyAll(bool includingPersistent) {
  std::vector<std::shared_ptr<GameObject>> roots;
  for (auto& o : objects_)
    if (o && !o->transform_.Parent() && (includingPersistent || !o->persistent_)) roots.push_back(o);
  for (auto& r : roots)
    if (r->worldIndex_ < objects_.size() && objects_[r->worldIndex_] == r) DestroyNow(*r);
}

// ---------------------------------------------------------------------------------------------
// Scenes

void World::RegisterScene(int index, SceneBuilder builder) { scenes_[index] = std::move(builder); }

void World::LoadScene(int index) {
  if (!scenes_.count(index)) {
    Log::Error("cannot load scene " + std::to_string(index) + ": no scene is registered under that index");
    return;
  }
  if (inFrame_) {
    // Holds a single index, so of several requests in one frame the last one wins.
    pendingScene_ = index;
  } else {
    BuildScene(index);
  }
}

std::shared_ptr<SceneLoad> World::LoadSceneAsync(int index) {
  auto load = std::make_shared<SceneLoad>();
  load->sceneIndex = index;
  if (!scenes_.count(index)) {
    Log::Error("cannot load scene " + std::to_string(index) + ": no scene is registered under that index");
    // Marked done though nothing loads, so a caller waiting on it is not stuck; progress stays 0.
    load->done = true;
    return load;
  }
  asyncLoads_.push_back(load);
  return load;
}

// Clears the old scene, runs the builder with Awake held back, then wakes the new components
// together, so their Awake can rely on the finished scene.
void World::BuildScene(int index) {
  auto it = scenes_.find(index);
  if (it == scenes_.end()) return;
  DestroyAll(false);
  activeScene_ = index;
  building_ = true;
  try {
    it->second(*this);
  } catch (const std::exception& e) {
    // Objects made before the failure stay in the world and are woken below.
    Log::Error("scene " + std::to_string(index) + " failed to build: " + e.what());
  }
  building_ = false;
  FlushAwake();
}

}  // namespace engine
