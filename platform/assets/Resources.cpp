/*
 * Keeps shipped assets in one process-wide map, from a path to a list with the asset itself first
 * and the assets inside it after. The map holds shared ownership, while lookups hand out raw
 * pointers and pass over destroyed objects. The first use of the state also hooks Clear into the
 * player loop's reset.
 */
#include "platform/assets/Resources.h"

#include <map>

#include "platform/assets/AssetBundle.h"
#include "platform/core/PlayerLoop.h"

namespace platform {
namespace {

struct Shipped {
  std::map<std::string, std::vector<std::shared_ptr<Object>>, std::less<>> byPath;
  int unloads = 0;
};

Shipped& State() {
  static Shipped shipped;
  // A static initialiser runs once, so one listener is added however often State is called.
  static const bool listening = (PlayerLoop::AddResetListener([] { Resources::Clear(); }), true);
  (void)listening;
  return shipped;
}

bool Alive(const std::shared_ptr<Object>& o) { return o != nullptr && !o->IsDestroyed(); }

}  // namespace

Object* Resources::Load(std::string_view path) {
  auto& byPath = State().byPath;
  auto it = byPath.find(path);
  // A destroyed first asset gives nullptr even when assets inside it live on; LoadAll still
  // returns those.
  if (it == byPath.end() || it->second.empty() || !Alive(it->second.front())) return nullptr;
  return it->second.front().get();
}

std::vector<Object*> Resources::LoadAll(std::string_view path) {
  std::vector<Object*> out;
  auto& byPath = State().byPath;
  auto it = byPath.find(path);
  if (it == byPath.end()) return out;
  for (const auto& o : it->second)
    if (Alive(o)) out.push_back(o.get());
  return out;
}

void Resources::Add(std::string path, std::shared_ptr<Object> asset, std::vector<std::shared_ptr<Object>> inside) {
  std::vector<std::shared_ptr<Object>> all;
  all.push_back(std::move(asset));
  for (auto& o : inside) all.push_back(std::move(o));
  State().byPath[std::move(path)] = std::move(all);
}

void Resources::Clear() {
  // Moved out first: a destroyed asset's callbacks may look resources up.
  auto gone = std::move(State().byPath);
  // A moved-from map has unspecified contents, so it is emptied explicitly. `gone` releases its
  // assets on return, when the state is already blank.
  State().byPath.clear();
  State().unloads = 0;
}

void Resources::UnloadUnusedAssets() {
  ++State().unloads;
  DestroyReleasedAssets();
}

int Resources::unloadUnusedAssetsCount() { return State().unloads; }

}  // namespace platform
