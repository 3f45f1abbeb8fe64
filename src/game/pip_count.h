#pragma once
// Pip count: how many pips a side still has to travel to bear everything off. A checker on its
// own point p counts p, a checker on the bar 25, a checker borne off 0.
//
// For the live board: bg::PipCount(bg::BoardReader::Read(*pipeController, *checkerController), side)
// with side 0 for PLAYER_1 and 1 for the other side.

#include "game/board_position.h"

namespace bg {

int PipCount(const BoardPosition& position, int side);

}  // namespace bg
