/*
 * Manages the material slots of a renderer and the mesh baking of skinned ones. Slots are weak
 * references, while `owned_` holds the owners of the renderer's private copies, so a material
 * counts as its own when both lists name it. Reading materials() turns shared slots into owned
 * copies, and set_sharedMaterials drops the owners that no slot uses any more.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/render/Mesh.h"

namespace platform::render {

std::vector<Material*> Renderer::sharedMaterials() const {
  std::vector<Material*> out;
  for (const auto& m : slots_) out.push_back(m.get());
  return out;
}

void Renderer::set_sharedMaterials(const std::vector<Material*>& materials) {
  // The slots must be replaced first, since the pruning below compares the owned materials with
  // the new ones.
  slots_.assign(materials.begin(), materials.end());
  // Copies no slot holds any more are no longer the renderer's.
  std::erase_if(owned_, [&](const std::shared_ptr<Material>& m) {
    return std::none_of(slots_.begin(), slots_.end(), [&](const Ref<Material>& s) { return s.get() == m.get(); });
  });
}

Material* Renderer::sharedMaterial() const { return slots_.empty() ? nullptr : slots_.front().get(); }

std::vector<Material*> Renderer::materials() {
  for (auto& slot : slots_) {
    Material* m = slot.get();
    if (m == nullptr) continue;
    const bool own = std::any_of(owned_.begin(), owned_.end(), [&](const auto& o) { return o.get() == m; });
    if (own) continue;
    // The copy is made per slot, so one shared material in two slots becomes two separate copies.
    // Empty or destroyed slots were skipped above and stay nullptr.
    auto copy = Material::Instantiate(*m);
    slot = copy.get();
    owned_.push_back(std::move(copy));
  }
  return sharedMaterials();
}

Material* Renderer::material() {
  auto all = materials();
  return all.empty() ? nullptr : all.front();
}

std::shared_ptr<Material> Renderer::ownMaterialHandle(size_t slot) {
  const std::vector<Material*> own = materials();
  if (slot >= own.size() || own[slot] == nullptr) return nullptr;
  for (const auto& o : owned_)
    if (o.get() == own[slot]) return o;
  return nullptr;
}

void Renderer::set_materials(std::vector<std::shared_ptr<Material>> materials) {
  slots_.clear();
  // The slots are filled before the vector is moved away. A null entry keeps its place as an empty
  // slot but is removed from the owners.
  for (const auto& m : materials) slots_.emplace_back(m.get());
  owned_ = std::move(materials);
  std::erase(owned_, nullptr);
}

void Renderer::AdoptMaterial(size_t slot, std::shared_ptr<Material> material) {
  if (material == nullptr) return;
  if (slot >= slots_.size()) slots_.resize(slot + 1);
  std::vector<Material*> now = sharedMaterials();
  now[slot] = material.get();
  // A material given back (ownMaterialHandle) may still be owned here.
  if (std::none_of(owned_.begin(), owned_.end(), [&](const auto& o) { return o == material; }))
    owned_.push_back(std::move(material));
  // Runs last: it writes the changed list back and lets go of the replaced copy, unless another
  // slot still holds it.
  set_sharedMaterials(now);
}

void SkinnedMeshRenderer::BakeMesh(Mesh* into) const {
  if (into == nullptr) return;
  // Counts bakes without a shared mesh too, but not calls with a null `into`.
  ++bakes_;
  if (mesh_) {
    into->CopyFrom(*mesh_);
  } else {
    into->Clear();
  }
}

}  // namespace platform::render
