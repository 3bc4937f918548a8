/*
 * Raises a Signal whose listeners remove themselves, add others or throw in the middle of the
 * raise, then checks who ran and how many stay registered.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/progress/Signal.h"

using Orvane::Velmora::Signal;

TEST(Signal, ListenersMayAddAndRemoveListenersWhileItIsRaised) {
  Signal event;
  std::string calls;
  int self = 0;
  int late = 0;
  // Add returns the id only after the lambda exists, so the lambda captures self by reference and
  // reads it when raised.
  self = event.Add([&] {
    calls += "a";
    event.Remove(self);  // removes itself while running
    late = event.Add([&] { calls += "c"; });
  });
  const int other = event.Add([&] { calls += "b"; });

  event.Invoke();
  EXPECT_EQ(calls, "ab") << "a listener added during a raise waits for the next one";
  event.Invoke();
  EXPECT_EQ(calls, "abbc");
  // Left are b and c; a ran once, so it added c once.
  EXPECT_EQ(event.ListenerCount(), 2);

  event.Remove(other);
  event.Remove(late);
  event.Remove(late);  // removing twice is harmless
  event.Invoke();
  EXPECT_EQ(calls, "abbc");
  EXPECT_EQ(event.ListenerCount(), 0);
}

TEST(Signal, AThrowingListenerDoesNotLeaveTheEventRaising) {
  Signal event;
  int calls = 0;
  int id = 0;
  id = event.Add([&] {
    ++calls;
    event.Remove(id);
    throw std::runtime_error("listener failed");
  });
  EXPECT_THROW(event.Invoke(), std::runtime_error);
  EXPECT_EQ(event.ListenerCount(), 0);
  event.Invoke();
  EXPECT_EQ(calls, 1);
}
