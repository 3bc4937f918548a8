// Mistakes in assets/level/hud.json stop the HUD's build with a message naming the file, the
// field and what is wrong with it.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/storage/Resources.h"
#include "game/scenes/LevelScene.h"
#include "storage/TempFolder.h"

namespace {

// Each case parses the shipped layout afresh, breaks one spot in memory and writes the result to a
// temporary folder. The HUD is then built from that copy and the exception text is searched for
// fragments. The path in the message must be the temporary file's, which shows that the damaged
// copy was read and not the shipped one. Parsing again for each case keeps one case's damage out
// of the next.
nlohmann::json ShippedHud() {
  std::ifstream in(std::string(VELMORA_SOURCE_ASSETS) + "/level/hud.json");
  return nlohmann::json::parse(in);
}

nlohmann::json& Child(nlohmann::json& node, const std::string& name) {
  // The result is a reference into the document, so nested calls walk down the tree and the
  // caller's edit lands in the document itself. A renamed child throws here, outside the test's
  // try block, so it can't pass for the expected error.
  for (auto& child : node["children"])
    if (child["name"] == name) return child;
  throw std::runtime_error("the shipped HUD has no child " + name);
}

}  // namespace

TEST(HudAsset, MistakesNameTheFileAndTheField) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> damage;
    std::vector<std::string> message;  // fragments the error must contain
  };
  const Case cases[] = {
      {"a link to a missing object",
       [](nlohmann::json& d) { d["fields"]["continueButton"] = "SecondChancePanel/Nope"; },
       {"field 'fields.continueButton'", "'Nope'", "'SecondChancePanel'"}},
      {"a link to an object without the widget",
       [](nlohmann::json& d) { d["fields"]["timerText"] = "SecondChancePanel/CounterFill"; },
       {"field 'fields.timerText'", "no text"}},
      {"a star icon without an animator",
       [](nlohmann::json& d) {
         // The animator is removed from the icon, yet the error is expected under the link that
         // needs it, because the object by itself is still valid.
         Child(Child(Child(d["hud"], "WinScreen"), "Panel"), "StarSlot2")["children"][0].erase("animator");
       },
       {"field 'fields.secondStarGM'", "no animator"}},
      {"a tutorial without its second step's button",
       [](nlohmann::json& d) { d["tutorial"]["children"][2].erase("button"); },
       {"field 'tutorial'", "child 2"}},
      {"an unknown alignment",
       [](nlohmann::json& d) { Child(d["hud"], "Finger")["children"][1]["text"]["alignment"] = "centre"; },
       {"field 'hud.children[0].children[1].text.alignment'", "\"centre\"", "middleCenter"}},
      {"an unknown animator",
       [](nlohmann::json& d) { Child(d["hud"], "Finger")["children"][0]["animator"] = "spin"; },
       {"animator", "\"spin\""}},
      {"a misspelt field",
       [](nlohmann::json& d) { d["hud"]["children"][0]["rectt"] = nlohmann::json::object(); },
       {"rectt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempFolder root;
    nlohmann::json document = ShippedHud();
    c.damage(document);
    const auto file = root.Write("level/hud.json", document.dump(2));
    // The temporary root holds nothing but the damaged layout; the second root supplies every
    // other asset the build asks for.
    engine::Resources resources({root.Path(), VELMORA_SOURCE_ASSETS});
    engine::World world;
    world.SetResources(&resources);
    try {
      BuildLevelHud(world);
      ADD_FAILURE() << "the HUD was built";
    } catch (const std::exception& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(file.string()), std::string::npos) << message;
      for (const std::string& fragment : c.message) EXPECT_NE(message.find(fragment), std::string::npos) << message;
    }
  }
}
