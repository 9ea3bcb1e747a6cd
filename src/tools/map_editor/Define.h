#pragma once
// Constants of the map editor: its project folders and the spacing of cells
// in the preview.

namespace Vexor::MapEditor {

struct Define {
  static constexpr const char* MapsDir = "Assets/Data/mapdata/";
  static constexpr const char* MapDataFileEnds = ".mapdata";
  static constexpr const char* MapPrefabDir = "Assets/Model/";
  static constexpr const char* MapGridPrefabDir = "Assets/3rd/MapEditor/Model/";
  static constexpr const char* MapOutPutDir = "Assets/Scene/SceneRes/MapEditorOutput/";
  // Distance between neighbouring cell centres in the preview.
  static constexpr float scale = 2.0f;
};

}  // namespace Vexor::MapEditor
