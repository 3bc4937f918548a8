/*
 * Instantiates templates and checks that the copy is a live object tree of its own, with
 * references inside the tree pointing at copies and references out of it unchanged. Linker holds
 * both kinds, passes them through RemapRefs, and notes in Awake whether the remapping had already
 * happened. Hooks are counted too: none run on a template, and an inactive child of a copy wakes
 * when it is activated.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {
struct Linker : engine::ComponentOf<Linker> {
  int value = 0;
  int awakes = 0;
  engine::Ref<engine::GameObject> inside;
  engine::Ref<engine::GameObject> outside;
  engine::Ref<Linker> sibling;
  std::vector<engine::Ref<engine::Transform>> list;
  bool sawRemappedRefInAwake = false;
  void Awake() override {
    ++awakes;
    // Before remapping, inside would still name the template's own body, so a true here proves
    // that remapping comes before Awake.
    sawRemappedRefInAwake = inside && !inside->IsTemplate();
  }
  // Fields are copied as they are, so a reference left out here would keep pointing into the
  // template.
  void RemapRefs(const engine::RefRemap& map) override {
    inside.Remap(map);
    outside.Remap(map);
    sibling.Remap(map);
    engine::RemapAll(list, map);
  }
};
}  // namespace

TEST(Instantiate, CopiesTreeAndComponentsAndRemapsInsideReferences) {
  engine::World world;
  auto& external = world.CreateObject("external");
  auto& tpl = world.CreateTemplate("chip");
  tpl.transform().SetLocalPosition({1, 2, 3});
  auto& body = world.CreateTemplate("body", &tpl.transform());
  auto& rootLink = tpl.AddComponent<Linker>();
  auto& bodyLink = body.AddComponent<Linker>();
  rootLink.value = 7;
  rootLink.inside = body;
  rootLink.outside = external;
  rootLink.sibling = bodyLink;
  rootLink.list = {engine::Ref<engine::Transform>(body.transform())};
  world.Frame(1.0 / 60);
  EXPECT_EQ(rootLink.awakes, 0) << "templates receive no hooks";

  auto& road = world.CreateObject("road");
  road.transform().SetLocalPosition({0, 0, 100});
  auto& copy = world.Instantiate(tpl, &road.transform());
  auto* link = copy.GetComponent<Linker>();
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->value, 7);
  EXPECT_EQ(link->awakes, 1);
  EXPECT_TRUE(link->sawRemappedRefInAwake);
  EXPECT_EQ(link->inside.Get(), &copy.transform().GetChild(0).Object());
  EXPECT_EQ(link->outside.Get(), &external) << "references out of the tree stay";
  EXPECT_EQ(link->sibling.Get(), copy.transform().GetChild(0).Object().GetComponent<Linker>());
  EXPECT_EQ(link->list[0].Get(), &copy.transform().GetChild(0));
  EXPECT_FALSE(copy.IsTemplate());
  // The parent's 100 plus the template's local 3: the local position is kept under the new parent.
  EXPECT_FLOAT_EQ(copy.transform().Position().z, 103);
  EXPECT_EQ(world.Find("chip"), &copy) << "the template itself is never found";
}

TEST(Instantiate, InactiveTemplateChildStaysInactiveUntilActivated) {
  engine::World world;
  auto& tpl = world.CreateTemplate("obj");
  auto& chip = world.CreateTemplate("chip", &tpl.transform());
  chip.AddComponent<Linker>();
  chip.SetActive(false);
  auto& copy = world.Instantiate(tpl);
  auto& copiedChip = copy.transform().GetChild(0).Object();
  EXPECT_FALSE(copiedChip.ActiveInHierarchy());
  EXPECT_EQ(copiedChip.GetComponent<Linker>()->awakes, 0);
  copiedChip.SetActive(true);
  EXPECT_EQ(copiedChip.GetComponent<Linker>()->awakes, 1);
}
