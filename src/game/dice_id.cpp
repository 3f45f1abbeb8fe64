#include "game/dice_id.h"

// DiceID is a plain data component; this unit gives its class a home in the game library.
