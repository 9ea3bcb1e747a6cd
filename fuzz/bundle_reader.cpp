// Arbitrary bytes as a bundle. A refused input leaves no bundle behind. An
// accepted one must list names that all load, load the same object again
// under any case, give templates that stay templates and copies that do
// not, build its scenes through SceneManager, and after Unload read as gone
// with its objects gone or kept as the flag says (the last input byte picks it).
// The same bytes are also read the way enciphered builds ship them:
// deciphered with the asset cipher first, then read as a bundle.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/testing/TestComponents.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Scene.h"
#include "platform/crypto/Aes128Cbc.h"

using namespace platform;

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

void Exercise(AssetBundle* ab, bool unloadAll) {
  std::vector<Ref<Object>> loaded;
  for (const std::string& name : ab->GetAllAssetNames()) {
    Object* asset = ab->LoadAsset(name);
    Check(asset != nullptr);
    Check(ab->LoadAsset(Upper(name)) == asset);
    loaded.emplace_back(asset);
    if (auto* go = dynamic_cast<GameObject*>(asset)) {
      Check(go->isTemplate());
      GameObject* copy = Instantiate(go);
      Check(copy != nullptr && !copy->isTemplate());
      Check(go->isTemplate());
    } else if (auto* tex = dynamic_cast<Texture2D*>(asset)) {
      Check(tex->pixels().size() == size_t(tex->width()) * size_t(tex->height()) * 4);
    }
  }
  const std::vector<std::string> scenes = ab->GetAllScenePaths();
  Check(scenes.empty() || ab->GetAllAssetNames().empty());
  for (const std::string& path : scenes) Check(SceneManager::LoadScene(path, LoadSceneMode::Additive));
  if (!scenes.empty()) PlayerLoop::RunFrame();

  Ref<AssetBundle> bundle(ab);
  ab->Unload(unloadAll);
  Check(!bundle);
  for (const Ref<Object>& r : loaded) Check(bool(r) == !unloadAll);
  for (const std::string& path : scenes) Check(!SceneManager::CanLoad(path));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    LogSink::SetConsoleOutput(false);
    testing::RegisterTestComponents();
    return true;
  }();
  (void)ready;
  testing::Widget::Calls().clear();

  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const bool unloadAll = size > 0 && (data[size - 1] & 1) != 0;
  auto readAsBundle = [unloadAll](std::string_view candidate) {
    AssetBundle* ab = AssetBundle::LoadFromMemory(candidate);
    if (ab == nullptr) {
      Check(AssetBundle::GetAllLoadedAssetBundles().empty());
    } else {
      Exercise(ab, unloadAll);
    }
    PlayerLoop::Reset();
    Check(AssetBundle::GetAllLoadedAssetBundles().empty());
  };
  readAsBundle(bytes);

  // The seed corpus enciphers with this key (the files named enc-*).
  static const Aes128Cbc cipher("fuzz-asset-key16", "fuzz-asset-key16");
  std::string plain;
  try {
    plain = cipher.Decipher(bytes);
  } catch (const CryptoError&) {
    return 0;  // what the queue reports as "does not decipher"
  }
  readAsBundle(plain);
  return 0;
}
