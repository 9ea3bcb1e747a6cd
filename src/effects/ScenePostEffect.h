#pragma once
// Bloom settings per scene asset: a developer-side JSON file that nothing in
// the running game reads or writes. Paths are project paths, resolved
// below `Define::projectFolder` (the working folder when empty).

#include <memory>
#include <string>
#include <vector>

#include "platform/json/Json.h"

namespace Vexor::ScenePostEffect {

struct Define {
  static inline const std::string DataDir = "Assets/Data/scenepost/Data/";
  static inline const std::string DataPath = "Assets/Data/scenepost/Data/ScenePosteff.json";
  static inline std::string projectFolder;
  static std::string Resolve(const std::string& projectPath);
};

struct ScenePosteffSubData {
  std::string assetId;
  float bloomIntensity = 0, bloomThresholdLinear = 0, bloomSoftKnee = 0, bloomRedius = 0;
  bool bloomAntiFlicker = false;

  std::shared_ptr<ScenePosteffSubData> Clone() const { return std::make_shared<ScenePosteffSubData>(*this); }
  // nullptr for an absent node, or with the error line when it cannot be read.
  static std::shared_ptr<ScenePosteffSubData> Deserialize(const platform::JsonData* node);
};

struct ScenePosteffData {
  std::vector<std::shared_ptr<ScenePosteffSubData>> subDatas;

  // Empty settings when the file is missing or unreadable; never nullptr.
  static std::shared_ptr<ScenePosteffData> ReadData();
  // nullptr, with the error line "加载数据出错：<why>", for text that is no JSON.
  static std::shared_ptr<ScenePosteffData> Deserialize(const std::string& jsonStr);
  std::string Serialize() const;
  // False, with an error line, when the file cannot be written.
  bool SaveData() const;
  std::shared_ptr<ScenePosteffData> Clone() const;
};

}  // namespace Vexor::ScenePostEffect
