// A component that writes every trigger report it gets into a shared journal ("Part enter Chip"),
// and can run an action from a report, for tests of what hooks may do during dispatch.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"

namespace testing_support {

using TriggerJournal = std::vector<std::string>;

class TriggerRecorder : public engine::ComponentOf<TriggerRecorder> {
 public:
  using Action = std::function<void(engine::Collider& other)>;

  explicit TriggerRecorder(TriggerJournal& journal) : journal_(&journal) {}

  void OnTriggerEnter(engine::Collider& other) override { Note("enter", other, onEnter); }
  void OnTriggerStay(engine::Collider& other) override { Note("stay", other, onStay); }
  void OnTriggerExit(engine::Collider& other) override { Note("leave", other, onExit); }

  Action onEnter;
  Action onStay;
  Action onExit;

 private:
  void Note(const char* what, engine::Collider& other, const Action& action) {
    journal_->push_back(Object().Name() + " " + what + " " + other.Object().Name());
    if (action) action(other);
  }
  TriggerJournal* journal_;
};

}  // namespace testing_support
