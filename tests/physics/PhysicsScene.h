// A small world for physics tests: moving bodies, a road root with static volumes under it, and
// one journal of every trigger report.
#pragma once

#include <string>
#include <utility>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "physics/TriggerRecorder.h"

namespace testing_support {

struct PhysicsScene {
  engine::World world;
  TriggerJournal journal;

  engine::GameObject& Body(const std::string& name, engine::Vec3 position, engine::Vec3 size = {1, 1, 1}) {
    engine::GameObject& o = world.CreateObject(name);
    o.transform().SetLocalPosition(position);
    o.AddComponent<engine::Rigidbody>();
    o.AddComponent<engine::BoxCollider>().SetSize(size);
    o.AddComponent<TriggerRecorder>(journal);
    return o;
  }

  engine::GameObject& Static(const std::string& name, engine::Transform* parent, engine::Vec3 localPosition,
                             engine::Vec3 size = {1, 1, 1}) {
    engine::GameObject& o = world.CreateObject(name, parent);
    o.transform().SetLocalPosition(localPosition);
    o.AddComponent<engine::BoxCollider>().SetSize(size);
    o.AddComponent<TriggerRecorder>(journal);
    return o;
  }

  engine::Physics& physics() { return world.Service<engine::Physics>(); }

  // Frames of exactly one fixed step each.
  void Steps(int count = 1) {
    for (int i = 0; i < count; ++i) world.Frame(world.time().fixedDeltaTime);
  }

  TriggerJournal Take() { return std::exchange(journal, {}); }
};

}  // namespace testing_support
