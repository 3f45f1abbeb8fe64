#pragma once
// The application's scene table: element i is the scene with build index i.

#include "platform/scene/scene.h"

namespace content {

struct SceneOptions {
  std::string feedUrl;  // main promotion feed; empty: no promotions are fetched
};

eng::SceneTable makeSceneTable(const SceneOptions& options);

// The build index the application starts with.
int firstSceneIndex();

}  // namespace content
