#pragma once
// The stand-in mode-selection scene (build index 2), see ModeSelectStandIn.

#include "platform/scene/scene.h"

namespace content {

void buildModeSelectScene(eng::Scene& scene);

}  // namespace content
