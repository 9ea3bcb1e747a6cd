#pragma once
// Renderers: what draws an object's mesh and with which materials, one per
// slot. Nothing is drawn; the slots are there to be read and changed.

#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace platform::render {

void RegisterComponents();

class Renderer : public Behaviour {
 public:
  // The materials in their slots as assigned (shared with every renderer
  // that uses them); a destroyed material reads as nullptr.
  std::vector<Material*> sharedMaterials() const;
  void set_sharedMaterials(const std::vector<Material*>& materials);
  // The first slot's material, or nullptr.
  Material* sharedMaterial() const;
  // The renderer's own materials: the first read replaces each shared
  // material by a copy the renderer owns ("<name> (Instance)"); later reads
  // give the same copies. Changing them changes no other renderer.
  std::vector<Material*> materials();
  // The first of those, or nullptr.
  Material* material();
  // Puts materials the renderer owns from now on into its slots.
  void set_materials(std::vector<std::shared_ptr<Material>> materials);

  // Set once the renderer has been statically batched (StaticBatchingUtility).
  bool isPartOfStaticBatch() const { return staticBatched_; }

 private:
  friend class StaticBatchingUtility;
  // Saves the slots in templates and scenes as material names (Components.h).
  friend void RegisterComponents();
  std::vector<Ref<Material>> slots_;
  std::vector<std::shared_ptr<Material>> owned_;
  bool staticBatched_ = false;
};

class MeshRenderer : public Renderer {};
class SkinnedMeshRenderer : public Renderer {};

}  // namespace platform::render
