/*
 * Keeps the one practice state of the process in a function-local static and ties it to the hold
 * on the preferences: Begin takes the hold, End lets it go.
 */
#include "game/level/PracticeSession.h"

#include "engine/audio/TimeStretch.h"
#include "engine/storage/Preferences.h"
#include "game/progress/ProgressStore.h"

namespace {
struct State {
  std::optional<PracticeSection> section;
  int loops = 0;
};
State& Session() {
  static State state;
  return state;
}
}  // namespace

void PracticeSession::Begin(PracticeSection section) {
  Orvane::Velmora::ProgressStore::Preferences().HoldChanges();
  // Replacing the whole state also sets the loop count back to 0.
  Session() = State{section, 0};
}

void PracticeSession::End() {
  // Without a section there is no hold of this session's to release, so a repeated End stops here.
  if (!Session().section) return;
  Session() = State{};
  if (Orvane::Velmora::ProgressStore::IsBound()) Orvane::Velmora::ProgressStore::Preferences().ReleaseHeldChanges();
}

const std::optional<PracticeSection>& PracticeSession::Current() { return Session().section; }

int PracticeSession::LoopsDone() { return Session().loops; }

void PracticeSession::CountLoop() { ++Session().loops; }

std::optional<std::string> PracticeSession::Unavailable() {
  if (engine::TimeStretch::Available()) return std::nullopt;
  return std::string("Practice needs the time-stretch library (SoundTouch), which this build does not have");
}
