/*
 * Loads, saves and copies bloom settings as one JSON file. Reading goes from text to a parsed tree
 * to one object per array entry; saving builds the tree again and writes it in a single pass.
 * Failures end here as a log line and a null, empty or false result. The key names in Deserialize
 * and Serialize must stay the same, or saved values come back as defaults.
 */
#include "effects/ScenePostEffect.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "framework/Tools.h"
#include "settings/Debug.h"

namespace fs = std::filesystem;

namespace Vexor::ScenePostEffect {

std::string Define::Resolve(const std::string& projectPath) {
  // An absolute projectPath replaces the folder when joined, so paths passed in must be relative:
  // "/proj" and "Assets/a" give "/proj/Assets/a".
  return projectFolder.empty() ? projectPath : (fs::path(projectFolder) / projectPath).string();
}

std::shared_ptr<ScenePosteffSubData> ScenePosteffSubData::Deserialize(const platform::JsonData* node) {
  if (node == nullptr || node->is_null()) return nullptr;
  try {
    auto d = std::make_shared<ScenePosteffSubData>();
    d->assetId = Tools::FixJsonDataToString(node, "assetId", "");
    d->bloomIntensity = Tools::FixJsonDataToFloat(node, "bloomIntensity", 0);
    d->bloomThresholdLinear = Tools::FixJsonDataToFloat(node, "bloomThresholdLinear", 0);
    d->bloomSoftKnee = Tools::FixJsonDataToFloat(node, "bloomSoftKnee", 0);
    d->bloomRedius = Tools::FixJsonDataToFloat(node, "bloomRedius", 0);
    d->bloomAntiFlicker = Tools::FixJsonDataToBool(node, "bloomAntiFlicker", false);
    return d;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("加载数据出错：") + e.what());
    return nullptr;
  }
}

std::shared_ptr<ScenePosteffData> ScenePosteffData::Deserialize(const std::string& jsonStr) {
  try {
    auto parsed = platform::ParseJson(jsonStr);
    // Thrown so that a parse error takes the same logging path as other exceptions.
    if (!parsed) throw std::runtime_error(parsed.error().message());
    const platform::JsonData& root = *parsed;
    auto data = std::make_shared<ScenePosteffData>();
    const platform::JsonData* list = Tools::FixJsonData(&root, "subDatas");
    // Valid JSON without a subDatas array counts as empty settings, not as an error.
    if (list == nullptr || !list->is_array()) return data;
    // Null or unreadable entries are dropped and the rest kept, so the result can be shorter than
    // the array.
    for (const auto& item : *list)
      if (auto sub = ScenePosteffSubData::Deserialize(&item)) data->subDatas.push_back(std::move(sub));
    return data;
  } catch (const std::exception& e) {
    Debug::LogError(std::string("加载数据出错：") + e.what());
    return nullptr;
  }
}

std::shared_ptr<ScenePosteffData> ScenePosteffData::ReadData() {
  std::ifstream in(Define::Resolve(Define::DataPath), std::ios::binary);
  if (!in) return std::make_shared<ScenePosteffData>();
  std::stringstream text;
  text << in.rdbuf();
  auto data = Deserialize(text.str());
  // Turns a failed parse into empty settings, so callers need no null check.
  return data ? data : std::make_shared<ScenePosteffData>();
}

std::string ScenePosteffData::Serialize() const {
  platform::JsonData list = platform::JsonData::array();
  for (const auto& sub : subDatas) {
    // Null entries are left out here and in Clone, which keeps the saved array free of nulls.
    if (!sub) continue;
    platform::JsonData item = platform::JsonData::object();
    item["assetId"] = sub->assetId;
    item["bloomIntensity"] = sub->bloomIntensity;
    item["bloomThresholdLinear"] = sub->bloomThresholdLinear;
    item["bloomSoftKnee"] = sub->bloomSoftKnee;
    item["bloomRedius"] = sub->bloomRedius;
    item["bloomAntiFlicker"] = sub->bloomAntiFlicker;
    list.push_back(std::move(item));
  }
  platform::JsonData root = platform::JsonData::object();
  root["subDatas"] = std::move(list);
  return platform::ToJson(root, platform::JsonFloatForm::ShortestSingle);
}

bool ScenePosteffData::SaveData() const {
  std::error_code ec;
  // The error code form does not throw. If the folder cannot be made, opening the file below fails
  // and is reported there.
  fs::create_directories(Define::Resolve(Define::DataDir), ec);
  const std::string path = Define::Resolve(Define::DataPath);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << Serialize();
  // Closing flushes the buffer, so the check after it also catches a write that fails late, such
  // as on a full disk.
  out.close();
  if (!out) {
    Debug::LogError("ScenePosteffData: could not write " + path);
    return false;
  }
  return true;
}

std::shared_ptr<ScenePosteffData> ScenePosteffData::Clone() const {
  auto copy = std::make_shared<ScenePosteffData>();
  for (const auto& sub : subDatas)
    if (sub) copy->subDatas.push_back(sub->Clone());
  return copy;
}

}  // namespace Vexor::ScenePostEffect
