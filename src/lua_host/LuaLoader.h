#pragma once
// Finds scripts inside the two Lua bundles: a script is the text asset
// "assets/temp/lua/" + its lower-case name (".lua" added when missing) +
// ".bytes"; names holding both "Config" and "/StaticTable/" come from the
// configuration bundle, every other one from "lua".

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/assets/AssetBundle.h"
#include "platform/core/Object.h"

class LuaLoader {
 public:
  bool beZip = true;
  std::map<std::string, platform::Ref<platform::AssetBundle>, std::less<>> zipMap;

  // Under the lower-case file name of `path` without its extension; a second
  // bundle under one name replaces the first.
  void AddLuaBundle(std::string_view path, platform::AssetBundle* bundle);
  [[nodiscard]] std::optional<std::string> ReadFile(std::string_view fileName);

  // "lua", or the configuration bundle's name for configuration tables.
  static std::string BundleNameFor(std::string_view fileName);
  static std::string AssetNameFor(std::string_view fileName);
  // The configuration bundle of this build's way of reading tables.
  static std::string ConfigBundleFile();
};
