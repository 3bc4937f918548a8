// Names scene objects by their path from a root object ("MainMenu/Column/TabBar/TabSongs"), the
// way UI scripts and the UI dump see them. Among children of one name the first is meant; "Name[2]"
// picks the third.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace Orvane::Velmora {

// The object at `path` (inactive ones included), or null with `why` saying which step is missing.
engine::GameObject* FindByPath(const engine::World& world, std::string_view path, std::string& why);
std::string PathOf(const engine::GameObject& object);

// The widgets drawn now, in draw order: path, kind, text, sprite, state (button, toggle, fill),
// whether it catches touches and whether any of it is on screen.
nlohmann::ordered_json DumpUi(engine::World& world);

}  // namespace Orvane::Velmora
