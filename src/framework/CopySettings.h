#pragma once
// What differs between the studio framework and the map editor's private
// copy of it. Every class of the framework is one template over the copy's
// tag (framework_detail::FrameworkCopy or MapEditorCopy, Singleton.h); its
// two instantiations read their differences from here and share nothing else.

#include <string_view>

#include "framework/Singleton.h"

namespace framework_detail {

template <class Copy>
struct CopySettings;

template <>
struct CopySettings<FrameworkCopy> {
  // Screen templates: the folder and the path format ({0} folder, {1} name).
  static constexpr std::string_view uiDir = "Assets/3rd/Vexor/";
  static constexpr std::string_view uiPathFormat = "{0}{1}.prefab";
  // The error line for a template that does not load; the path follows it
  // directly when withPath is set.
  static constexpr std::string_view uiMissing = "无法加载UI:";
  static constexpr bool uiMissingWithPath = true;
  static constexpr bool keepUIRootAcrossLoads = false;
  // Prefix of the component class names the copy registers for templates.
  static constexpr std::string_view classPrefix = "";
};

template <>
struct CopySettings<MapEditorCopy> {
  static constexpr std::string_view uiDir = "Assets/3rd/MapEditor/UI/";
  static constexpr std::string_view uiPathFormat = "{0}View/{1}.prefab";
  static constexpr std::string_view uiMissing = "无法加载UI";
  static constexpr bool uiMissingWithPath = false;
  static constexpr bool keepUIRootAcrossLoads = true;
  static constexpr std::string_view classPrefix = "MapEditor.";
};

}  // namespace framework_detail
