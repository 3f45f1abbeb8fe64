#pragma once
// The mode-selection screen (build index 2).
//
// A horizontally scrolled content ("ScrollContent" inside the viewport "ScrollView") holds two
// pages: the two mode cards ("VsAIBtn", "VsPlayerBtn", each with its turning ring
// "VSAICircleRotater" / "VSPlayerCircleRotater") and the four option switches
// ("ShowLegalMovesSwitch", "FlashLegalMoveSwitch", "HelpPromoterSwitch",
// "ScreenTransitionSwitch"). The content rests at an anchored x of 300 on the first page and
// of -1000 on the second; the page dots ("ModCircle1", "modCircle2") follow the rule of
// UI_ControllerBackGammon (first page while 110 < x <= 300), and a tap on a dot slides the
// content to its page (CircleTapMovement). Dragging pages as well (PageScroller). "PlayButton"
// starts the game, "BackButton" and the back key return to the main menu. Each time the screen
// opens the switches and the mode cards show the current values.

#include "platform/scene/scene.h"

namespace content {

inline constexpr float kFirstPageX = 300;
inline constexpr float kSecondPageX = -1000;

void buildModeSelectionScene(eng::Scene& scene);

}  // namespace content
