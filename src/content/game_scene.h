#pragma once
// The game scene (build index 3): the board with its 24 points, two trays and two bars, the
// thirty checkers' templates, the dice with their tumbling roll and the roll button, the top
// panel (menu, both players' plates with their turn markers, sound), and the dialogs: toss,
// no move, winner, in-game menu ("MenuDB"), statistics and the reset confirmation. The game's
// components find one another by the node names below and by the fields set here.
//
// Node names relied on: "GamePlayManager", "CheckersController", "PipeController",
// "DiceParent_Controller", "Board", "Point_0".."Point_23", "Bar_Player1", "Bar_Player2",
// "BearOff_Player1", "BearOff_Player2", "MySounds", "MenuDB". Also named for tests and tools:
// "RollButton", "MenuButton", "TopPanel", "TopBand", "Player1TurnShow", "Player2TurnShow",
// "PlayerTurnDb", "NoMovesDialoge", "WiningDialoge", "StatisticsDialoge",
// "ResetPlayerPrefabWarningDialoge", "UIController", "GamePlayBg", "Main Camera", "Canvas" (the UI), "BoardCanvas".
//
// Two canvases, both laid out for 1280 x 720: "BoardCanvas" holds the board (with its points,
// bars, trays, checkers, dice and the roll button), "Canvas" the top corners (the players'
// panel "TopPanel" on the left, the menu button on the right, both hanging from "TopBand") and
// the dialogs. CameraMultiResolution (on "Canvas", the game table) fits them to the window's
// shape when the scene starts and on every resize; the bottom eighth of the window stays free
// for the promotion banner.
//
// The art is painted for the board canvas's scale at the size the scene is built at (engine
// screen()) and cached per resolution.

#include "platform/scene/scene.h"

namespace content {

void buildGameScene(eng::Scene& scene);

// The scale (pixels per unit) of the board canvas on a w x h screen, the game table applied:
// the art is painted at it.
float gameBoardCanvasScale(int w, int h);

}  // namespace content
