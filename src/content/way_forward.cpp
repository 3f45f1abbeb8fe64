/*
 * Passes a node through only while it is active in the hierarchy.
 */
#include "content/way_forward.h"

#include "platform/scene/node.h"

namespace content {

eng::Node* WayForward::Shown(eng::Node* n) { return n && n->activeInHierarchy() ? n : nullptr; }

}  // namespace content
