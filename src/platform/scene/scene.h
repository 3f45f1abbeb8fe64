#pragma once
// Scenes: a build index, a name and a root node. Scenes are made by builder functions from a
// table (SceneTable); the engine replaces the current scene at the end of the frame in which a
// load was asked for.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/node.h"

namespace eng {

class Scene {
 public:
  Scene(int buildIndex, std::string name);
  int buildIndex() const { return index_; }
  const std::string& name() const { return name_; }
  Node& root() { return *root_; }

 private:
  friend class Engine;
  int index_;
  std::string name_;
  std::unique_ptr<Node> root_;
};

struct SceneEntry {
  std::string name;
  std::function<void(Scene&)> build;
};
using SceneTable = std::vector<SceneEntry>;  // element i is build index i

}  // namespace eng
