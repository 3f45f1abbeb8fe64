#pragma once
// All the engine's controls at once: Button, Toggle, Slider and HitArea, each in its own header.
// Include the one a file uses; this is for a file that builds screens out of all of them.

#include "platform/input/button.h"
#include "platform/input/hit_area.h"
#include "platform/input/slider.h"
#include "platform/input/toggle.h"
