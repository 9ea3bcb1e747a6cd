#pragma once
// Renderers: what draws an object's mesh and with which materials, one per
// slot. Nothing is drawn; the slots are there to be read and changed.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace platform::render {

class Renderer : public Behaviour {
 public:
  // The materials in their slots as assigned (shared with every renderer
  // that uses them); a destroyed material reads as nullptr.
  std::vector<Material*> sharedMaterials() const;
  void set_sharedMaterials(const std::vector<Material*>& materials);
  // The renderer's own materials: the first read replaces each shared
  // material by a copy the renderer owns ("<name> (Instance)"); later reads
  // give the same copies. Changing them changes no other renderer.
  std::vector<Material*> materials();

 private:
  std::vector<Ref<Material>> slots_;
  std::vector<std::shared_ptr<Material>> owned_;
};

class MeshRenderer : public Renderer {};
class SkinnedMeshRenderer : public Renderer {};

}  // namespace platform::render
