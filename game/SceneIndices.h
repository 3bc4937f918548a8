// The scene numbers the whole game agrees on: the menu and the level load each other by these.
#pragma once

inline constexpr int kMenuSceneIndex = 0;
inline constexpr int kLevelSceneIndex = 1;
