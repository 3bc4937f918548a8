// Builds the practice picker (assets/menu/practice.json) over the menu and wires it to the song
// preview's PRACTICE button.
#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine
namespace Orvane::Velmora {
class PracticePicker;
class SongPreview;
}  // namespace Orvane::Velmora

Orvane::Velmora::PracticePicker& BuildPracticePicker(engine::World& world, engine::GameObject& menuRoot,
                                                     Orvane::Velmora::SongPreview& preview);
