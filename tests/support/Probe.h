// A component that records its hook calls into a shared journal, for lifecycle tests.
#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace testing_support {

using Journal = std::vector<std::string>;

class Probe : public engine::ComponentOf<Probe> {
 public:
  Probe(Journal& journal, std::string tag) : journal_(&journal), tag_(std::move(tag)) {}
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void LateUpdate() override { Note("LateUpdate"); }
  void FixedUpdate() override { Note("FixedUpdate"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }

 private:
  void Note(const char* hook) { journal_->push_back(tag_ + "." + hook); }
  Journal* journal_;
  std::string tag_;
};

// Same, but declared to run early.
class EarlyProbe : public engine::ComponentOf<EarlyProbe, Probe> {
 public:
  static constexpr int kExecutionOrder = -100;
  using ComponentOf::ComponentOf;
};

}  // namespace testing_support
