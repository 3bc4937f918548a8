/*
 * Checks the ordered component lists behind the engine's hooks, with insertions and removals made
 * both between visits and from inside them. Each test takes live components from a fixture,
 * inserts them by hand with a two-number key, and compares the tags a visit yields with the
 * expected order. A removal takes effect at once, even for a visit under way, while an insertion
 * made during a visit waits until the outermost one ends. Nested visits test that boundary, as the
 * inner one finishing must not settle anything.
 */
#include "engine/core/HookLists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

namespace {
// Visits nothing by itself: the lists under test are the test's own, not the world's.
struct Member : engine::ComponentOf<Member> {
  std::string tag;
};

// members[i] carries the tag "m" plus i. The world owns the components and the vector only points
// at them, so the fixture must outlive their use; each test declares its lists after it, and they
// are destroyed first.
struct Fixture {
  engine::World world;
  std::vector<Member*> members;
  Fixture(int count) {
    for (int i = 0; i < count; ++i) {
      // Appended rather than literal + string: GCC 12's -Wrestrict misfires on that in release builds.
      const std::string name = std::string("m").append(std::to_string(i));
      auto& m = world.CreateObject(name).AddComponent<Member>();
      m.tag = name;
      members.push_back(&m);
    }
    world.Frame(0.02);  // every member live
  }
};

// The cast is valid only because the tests insert nothing but Member components.
std::vector<std::string> Visited(engine::HookLists& lists, engine::Hook hook) {
  std::vector<std::string> out;
  lists.Visit(hook, [&](engine::Component& c) { out.push_back(static_cast<Member&>(c).tag); });
  return out;
}
}  // namespace

TEST(HookLists, VisitInExecutionOrderThenCreationOrderWhateverTheInsertionOrder) {
  Fixture f(4);
  engine::HookLists lists;
  lists.Insert(*f.members[0], engine::Hook::Update, {0, 20});
  lists.Insert(*f.members[1], engine::Hook::Update, {-100, 30});
  lists.Insert(*f.members[2], engine::Hook::Update, {0, 10});
  lists.Insert(*f.members[3], engine::Hook::Update, {-100, 5});
  // Keys compare by first number, then second: {-100, 5}, {-100, 30}, {0, 10}, {0, 20}.
  EXPECT_EQ(Visited(lists, engine::Hook::Update), (std::vector<std::string>{"m3", "m1", "m2", "m0"}));
  EXPECT_TRUE(Visited(lists, engine::Hook::LateUpdate).empty()) << "each hook has its own list";

  // Removal passes the same key that the member was inserted with.
  lists.Remove(*f.members[1], engine::Hook::Update, {-100, 30});
  lists.Remove(*f.members[1], engine::Hook::Update, {-100, 30});  // a second removal changes nothing
  EXPECT_EQ(Visited(lists, engine::Hook::Update), (std::vector<std::string>{"m3", "m2", "m0"}));
}

TEST(HookLists, ChangesDuringAVisitSettleWhenTheOutermostVisitEnds) {
  Fixture f(4);
  engine::HookLists lists;
  lists.Insert(*f.members[0], engine::Hook::Update, {0, 1});
  lists.Insert(*f.members[1], engine::Hook::Update, {0, 2});
  lists.Insert(*f.members[2], engine::Hook::Update, {0, 3});

  std::vector<std::string> seen;
  std::vector<std::string> nested;
  lists.Visit(engine::Hook::Update, [&](engine::Component& c) {
    const std::string tag = static_cast<Member&>(c).tag;
    seen.push_back(tag);
    if (tag == "m0") {
      lists.Remove(*f.members[2], engine::Hook::Update, {0, 3});  // later in this visit: skipped
      // The key {0, 0} sorts ahead of m0, the entry being visited, so placing it now would shift
      // the entries under the running visit.
      lists.Insert(*f.members[3], engine::Hook::Update, {0, 0});  // waits for the visit to end
      // A visit inside a visit (a hook that runs another pass) settles nothing yet.
      nested = Visited(lists, engine::Hook::Update);
      EXPECT_EQ(lists.Listed(engine::Hook::Update), (std::vector<engine::Component*>{f.members[0], f.members[1]}));
    }
  });
  EXPECT_EQ(seen, (std::vector<std::string>{"m0", "m1"}));
  EXPECT_EQ(nested, (std::vector<std::string>{"m0", "m1"}));
  EXPECT_EQ(Visited(lists, engine::Hook::Update), (std::vector<std::string>{"m3", "m0", "m1"}));
}

TEST(HookLists, ARemovalBehindTheVisitLeavesTheRestOfItInPlaceThroughANestedVisit) {
  Fixture f(4);
  engine::HookLists lists;
  // The keys follow the index, so the list starts as m0, m1, m2, m3.
  for (uint64_t i = 0; i < 4; ++i) lists.Insert(*f.members[i], engine::Hook::Update, {0, i});
  std::vector<std::string> seen;
  std::vector<std::string> nested;
  lists.Visit(engine::Hook::Update, [&](engine::Component& c) {
    const std::string tag = static_cast<Member&>(c).tag;
    seen.push_back(tag);
    if (tag == "m1") {
      // m0 lies behind the current position. If the list closed the gap now, or when the nested
      // visit ends, m2 would slide into m1's place and the outer visit would skip it.
      lists.Remove(*f.members[0], engine::Hook::Update, {0, 0});
      nested = Visited(lists, engine::Hook::Update);
    }
  });
  EXPECT_EQ(nested, (std::vector<std::string>{"m1", "m2", "m3"}));
  EXPECT_EQ(seen, (std::vector<std::string>{"m0", "m1", "m2", "m3"}));
  EXPECT_EQ(Visited(lists, engine::Hook::Update), (std::vector<std::string>{"m1", "m2", "m3"}));
}

TEST(HookLists, AnInsertionWaitingOnAVisitIsDroppedWhenRemovedOrNoLongerLive) {
  Fixture f(3);
  engine::HookLists lists;
  lists.Insert(*f.members[0], engine::Hook::Update, {0, 1});
  // Only m0 is listed when the visit starts, so the callback runs once.
  lists.Visit(engine::Hook::Update, [&](engine::Component&) {
    lists.Insert(*f.members[1], engine::Hook::Update, {0, 2});
    lists.Remove(*f.members[1], engine::Hook::Update, {0, 2});
    lists.Insert(*f.members[2], engine::Hook::Update, {0, 3});
    // These lists are not the world's, so disabling m2 does not remove it from them; the waiting
    // insertion has to be dropped by a check for liveness when the visit ends.
    f.members[2]->SetEnabled(false);
  });
  EXPECT_EQ(Visited(lists, engine::Hook::Update), (std::vector<std::string>{"m0"}));
}
