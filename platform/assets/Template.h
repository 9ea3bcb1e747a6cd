#pragma once
// Object trees as JSON, the form templates and scenes take inside bundles:
//
//   {"name": "Panel", "active": true, "layer": 5, "tag": "Untagged",
//    "position": [0, 0, 0], "rotation": [0, 0, 0, 1], "scale": [1, 1, 1],
//    "components": [{"type": "Click", "enabled": true, "fields": {"sound": "ok"}}],
//    "children": [ ...nodes of the same form... ]}
//
// Every member is optional (defaults: name given by the caller, active,
// layer 0, tag "Untagged", the identity transform, no components, no
// children). "rotation" is a quaternion [x, y, z, w] or Euler degrees
// [x, y, z]. A scene is {"roots": [node, ...]}.
//
// The structure is checked strictly (unknown members, wrong kinds, layers
// outside 0..31, numbers beyond the float range, nesting deeper than
// kMaxTreeDepth are errors) so a typo fails when the bundle is packed.
// Component types and fields are resolved only when a tree is built, since
// the classes register at start-up: an unregistered type is skipped with an
// error log, a field value of the wrong form keeps its default with one.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Result.h"
#include "platform/json/Json.h"

namespace platform {

inline constexpr int kMaxTreeDepth = 64;

// Whether `node` is a valid tree; the error says what is wrong and where.
Status CheckTemplateJson(const JsonData& node);
Status CheckSceneJson(const JsonData& scene);

// A detached tree (see GameObject::CreateDetached) built from a checked
// node; `defaultName` names a root without "name", `context` prefixes logs.
std::shared_ptr<GameObject> BuildTemplate(const JsonData& node, std::string_view defaultName, std::string_view context);
// The detached roots of a checked scene, in order.
std::vector<std::shared_ptr<GameObject>> BuildSceneRoots(const JsonData& scene, std::string_view context);

// The node of a live or template tree. Components whose class is not
// registered are left out with an error log.
JsonData WriteTemplate(const GameObject& root);

// Text that nlohmann can parse without deep recursion: false when brackets
// nest deeper than `maxDepth` (strings are skipped).
[[nodiscard]] bool JsonNestingWithin(std::string_view text, int maxDepth);

}  // namespace platform
