#pragma once
// Deep copies of templates and scene objects.

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace platform {

// A copy of `original` and everything below it: names, layers, tags, active
// flags, transforms and the registered components with their saved fields
// (components of unregistered classes are skipped with an error log). The
// copy's root is named "<name>(Clone)".
//
// The whole copy is built detached, then placed (GameObject::Place): below
// `parent` with the original's local values, or without a parent as a root
// of the active scene at the original's world position and rotation. Only
// then do Awake/OnEnable run for its active objects; Start follows before
// their first update. Returns nullptr with an error log when `original` is
// null or destroyed, or `parent` is destroyed.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
// The same, with the root at a world position and rotation.
GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

}  // namespace platform
