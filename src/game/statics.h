#pragma once
// One place that puts every process-wide static of the game back to its start value, so a test
// (or anything that needs a fresh run inside one process) can start clean.

namespace bg {

void resetAllStatics();

}  // namespace bg
