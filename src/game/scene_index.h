#pragma once
// The build indices of the application's four scenes, named once. Every scene change goes
// through these names; the scene table in content/ is built in this order.

namespace bg::SceneIndex {

inline constexpr int Splash = 0;
inline constexpr int MainMenu = 1;  // also loaded by the name "MainMenue"
inline constexpr int ModeSelection = 2;
inline constexpr int Game = 3;
inline constexpr int Count = 4;

inline constexpr const char* kMainMenuName = "MainMenue";

}  // namespace bg::SceneIndex
