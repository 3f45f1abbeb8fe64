#pragma once
// One place that puts every process-wide static of the game back to its start value, so a test
// (or anything that needs a fresh run inside one process) can start clean.
//
// The libraries above game (ui, promo) hold statics of their own that game cannot name: each
// such class registers its reset here from its own source file, so the reset runs wherever that
// class is linked in.

namespace bg {

void resetAllStatics();

// Adds `reset` to what resetAllStatics runs (after game's own). Returns true, so that it can
// initialise a namespace-scope constant.
bool registerStaticsReset(void (*reset)());

}  // namespace bg
