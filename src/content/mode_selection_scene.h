#pragma once
// The mode-selection screen (build index 2).
//
// A horizontally scrolled content ("ScrollContent" inside the viewport "ScrollView") holds two
// pages: the two mode cards ("VsAIBtn", "VsPlayerBtn", each with its turning ring
// "VSAICircleRotater" / "VSPlayerCircleRotater") and the option switches, one plate per row of
// the options table (ui/option_switches.h), each switch named by its row's key
// ("ShowLegalMovesSwitch", ...). The content rests at an anchored x of 300 on the first page and
// of -600 on the second (one viewport further); the page dots ("ModCircle1", "modCircle2")
// follow the rule of UI_ControllerBackGammon (first page while 110 < x <= 300), and a tap on a
// dot slides the content to its page (CircleTapMovement). The viewport is the engine's
// ScrollView with those two pages: dragged, flicked or turned by a wheel notch, it settles on a
// page, springs back past either end and clips the pages to itself. "PlayButton"
// starts the game, "BackButton" and the back key return to the main menu. Each time the screen
// opens the switches and the mode cards show the current values.

#include "platform/scene/scene.h"

namespace content {

inline constexpr float kFirstPageX = 300;
inline constexpr float kSecondPageX = -600;

void buildModeSelectionScene(eng::Scene& scene);

}  // namespace content
