#include "platform/assets/Resources.h"

#include <map>

#include "platform/core/PlayerLoop.h"

namespace platform {
namespace {

std::map<std::string, std::shared_ptr<Object>, std::less<>>& Shipped() {
  static std::map<std::string, std::shared_ptr<Object>, std::less<>> shipped;
  static const bool listening = (PlayerLoop::AddResetListener([] { Resources::Clear(); }), true);
  (void)listening;
  return shipped;
}

}  // namespace

Object* Resources::Load(std::string_view path) {
  auto& shipped = Shipped();
  auto it = shipped.find(path);
  if (it == shipped.end() || it->second == nullptr || it->second->IsDestroyed()) return nullptr;
  return it->second.get();
}

void Resources::Add(std::string path, std::shared_ptr<Object> asset) { Shipped()[std::move(path)] = std::move(asset); }

void Resources::Clear() {
  // Moved out first: a destroyed asset's callbacks may look resources up.
  auto gone = std::move(Shipped());
  Shipped().clear();
}

}  // namespace platform
