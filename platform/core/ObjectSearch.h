#pragma once
// The engine's search of every active scene object: the objects of all
// loaded scenes that are active in the hierarchy, scene by scene in load
// order, each tree depth-first with the parent before its children.
// Templates are never reached.

#include <vector>

#include "platform/core/GameObject.h"

namespace platform {

std::vector<GameObject*> FindActiveSceneObjects();

}  // namespace platform
