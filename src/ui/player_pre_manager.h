#pragma once
// The statistics counters moved to the game library, below the screens that show them.
#include "game/player_pre_manager.h"
