/*
 * Gives each new scene its own root node, named "SceneRoot".
 */
#include "platform/scene/scene.h"

namespace eng {

Scene::Scene(int buildIndex, std::string name)
    : index_(buildIndex), name_(std::move(name)), root_(std::make_unique<Node>("SceneRoot")) {}

}  // namespace eng
