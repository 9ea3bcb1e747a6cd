#pragma once
// The record of one asset id: the bundle name (whose underscores stand for
// folders) and the asset's name, from which its load path is made.

#include <string>

#include "framework/CopySettings.h"

namespace framework_detail {

template <class Copy>
class AssetInfo {
 public:
  explicit AssetInfo(int _id) : id(_id) {}
  void SetParam(std::string _bundle, std::string _asset) {
    bundle_name = std::move(_bundle);
    asset_name = std::move(_asset);
  }

  const std::string& AssetName() const { return asset_name; }
  // bundle_name with every "_" as "/".
  std::string FolderPath() const;
  // FolderPath + "/" + the asset's name: the built-in resources' path.
  std::string ResourcePath() const { return FolderPath() + "/" + asset_name; }
  std::string AssetBundleName() const { return bundle_name + ".orbis"; }
  // "ID=<id> Path=<ResourcePath>".
  std::string ToString() const { return "ID=" + std::to_string(id) + " Path=" + ResourcePath(); }

  int id;
  std::string bundle_name;
  std::string asset_name;
};

template <class Copy>
std::string AssetInfo<Copy>::FolderPath() const {
  std::string path = bundle_name;
  for (char& c : path)
    if (c == '_') c = '/';
  return path;
}

}  // namespace framework_detail

namespace Vexor {
using AssetInfo = framework_detail::AssetInfo<framework_detail::FrameworkCopy>;
}
namespace Vexor::MapEditor {
using AssetInfo = framework_detail::AssetInfo<framework_detail::MapEditorCopy>;
}
