// The in-game screen tests run on the shared game test board of tests/game. Each test folder
// builds its own executable from its own sources, so the board's definitions are compiled into
// this one here.
#include "game/test_board.cpp"  // NOLINT(bugprone-suspicious-include)
