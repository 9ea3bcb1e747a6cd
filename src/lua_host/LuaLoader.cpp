/*
 * Hands out script bytes from asset bundles registered by name. AddLuaBundle files a bundle under
 * a key cut from its file name; ReadFile derives a key from the script name and looks in that one
 * bundle only. Both derivations must give the same key, or the scripts of that bundle are not
 * found.
 */
#include "lua_host/LuaLoader.h"

#include <algorithm>

#include "platform/assets/Assets.h"
#include "settings/Debug.h"
#include "settings/GameDefine.h"

namespace {
std::string Lower(std::string_view s) {
  std::string out(s);
  // Only A to Z change; bytes of multi-byte characters pass through untouched, whatever the
  // locale. Taking unsigned char keeps those bytes from turning negative in the comparisons.
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
  return out;
}
}  // namespace

void LuaLoader::AddLuaBundle(std::string_view path, platform::AssetBundle* bundle) {
  // "lua/lua_config.orbis3d" becomes "lua_config.orbis3d" here and "lua_config" after the cut at
  // the last dot. Either slash separates folders.
  std::string_view file =
      path.substr(path.find_last_of("/\\") == std::string_view::npos ? 0 : path.find_last_of("/\\") + 1);
  if (size_t dot = file.rfind('.'); dot != std::string_view::npos) file = file.substr(0, dot);
  std::string name = Lower(file);
  Debug::LogWarning("AddSearchBundle:" + name);
  zipMap[name] = bundle;
}

std::string LuaLoader::ConfigBundleFile() {
  auto t = GameDefine::curReadConfigType();
  bool overseas = t == GameDefine::ReadConfigType::OverSea || t == GameDefine::ReadConfigType::OverSea_En;
  return overseas ? "lua_config_oversea.orbis3d" : "lua_config.orbis3d";
}

std::string LuaLoader::BundleNameFor(std::string_view fileName) {
  // Tested on the name as given, before any lower-casing, so the case of both parts matters.
  if (fileName.find("Config") != std::string_view::npos && fileName.find("/StaticTable/") != std::string_view::npos) {
    std::string file = ConfigBundleFile();
    // Without its extension the name equals the key AddLuaBundle stored.
    return file.substr(0, file.rfind('.'));
  }
  return "lua";
}

std::string LuaLoader::AssetNameFor(std::string_view fileName) {
  std::string name = Lower(fileName);
  // The size test comes first because size() - 4 would wrap around on a shorter name. "Logic/Main"
  // ends as "assets/temp/lua/logic/main.lua.bytes".
  if (!(name.size() >= 4 && name.compare(name.size() - 4, 4, ".lua") == 0)) name += ".lua";
  return "assets/temp/lua/" + name + ".bytes";
}

std::optional<std::string> LuaLoader::ReadFile(std::string_view fileName) {
  auto it = zipMap.find(BundleNameFor(fileName));
  if (it == zipMap.end() || !it->second) return std::nullopt;
  platform::AssetBundle* bundle = it->second.get();
  const std::string asset = AssetNameFor(fileName);
  for (const std::string& name : bundle->GetAllAssetNames()) {
    if (name != asset) continue;
    auto* text = bundle->LoadAsset<platform::TextAsset>(name);
    if (text == nullptr) return std::nullopt;
    // Copied out before the asset is destroyed on the next line.
    std::string bytes = text->bytes();
    platform::Object::DestroyImmediate(text);  // scripts are read once; the bundle keeps the source
    return bytes;
  }
  return std::nullopt;
}
