#pragma once
// Static batching: the engine merges the meshes below a root into batches
// that are drawn together. Headless, a batch is a record of the root and the
// renderers it took, for tests to read. GlobalState::Reset forgets them.

#include <vector>

#include "platform/core/GameObject.h"

namespace platform::render {

class Renderer;

struct StaticBatch {
  Ref<GameObject> root;
  std::vector<Ref<Renderer>> renderers;  // in tree order
};

class StaticBatchingUtility {
 public:
  // Batches the mesh renderers on objects active in the hierarchy below
  // `root` (its own included) that no earlier batch took; each is marked
  // isPartOfStaticBatch. A null root does nothing.
  static void Combine(GameObject* root);
  // Every batch made since the last reset, in order.
  static const std::vector<StaticBatch>& batches();
};

}  // namespace platform::render
