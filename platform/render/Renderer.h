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
  // The renderer's own material of a slot (made as materials() makes it),
  // as a handle that keeps it alive while other materials take the slot,
  // so it can be given back (AdoptMaterial). nullptr for an empty slot.
  std::shared_ptr<Material> ownMaterialHandle(size_t slot = 0);
  // Puts materials the renderer owns from now on into its slots.
  void set_materials(std::vector<std::shared_ptr<Material>> materials);
  // Puts a material the renderer owns from now on into one slot (the list
  // grows to reach it); a copy of its own that the slot held goes.
  void AdoptMaterial(size_t slot, std::shared_ptr<Material> material);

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

class Mesh;
class SkinnedMeshRenderer : public Renderer {
 public:
  Mesh* sharedMesh() const { return mesh_.get(); }
  void set_sharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }
  // Writes the current pose into `into`: headless nothing animates the
  // bones, so the pose is the shared mesh as it stands (copied, sub-meshes
  // and bounds included). Without a shared mesh `into` is emptied.
  void BakeMesh(Mesh* into) const;
  int bakeCount() const { return bakes_; }

 private:
  std::shared_ptr<Mesh> mesh_;
  mutable int bakes_ = 0;
};

}  // namespace platform::render
