#include "tools/battle_anim/DataFiles.h"

#include "platform/core/Files.h"
#include "settings/Debug.h"
#include "tools/battle_anim/BattleAniData.h"

namespace Vexor::BattleAniEditor::data_files {

using platform::JsonData;

void LogReadError(std::string_view reason) { Debug::LogError("加载数据出错：" + std::string(reason)); }

platform::Result<EventList> ReadEvents(const JsonData* jData, std::string_view key,
                                       const std::function<bool(int32_t)>& keep) {
  EventList events;
  platform::Status read = ReadEach(jData, key, events, [&](const JsonData* node) -> EventPtr {
    EventPtr e = BaseEvent::Deserialize(node);
    return !keep || keep(e->type) ? e : nullptr;
  });
  if (!read) return read.error();
  return events;
}

JsonData WriteEvents(const EventList& events) {
  JsonData list = JsonData::array();
  list.get_ref<JsonData::array_t&>().reserve(events.size());
  for (const EventPtr& e : events) list.push_back(e ? e->ToJsonData() : JsonData());
  return list;
}

platform::Status Save(const platform::ProjectFolder& project, std::string_view folder, int32_t id,
                      const JsonData& doc) {
  const std::string path = std::string(folder) + std::to_string(id) + std::string(Define::DataHZ);
  return project.WriteText(path, platform::ToJson(doc, platform::JsonFloatForm::ShortestSingle));
}

platform::Result<std::optional<JsonData>> ReadDocument(const platform::ProjectFolder& project,
                                                       const std::string& path) {
  platform::Result<std::string> text = project.ReadText(path);
  if (!text) {
    if (platform::IsMissingFile(text.error())) return std::optional<JsonData>();
    return text.error();
  }
  platform::Result<JsonData> doc = platform::ParseJson(*text);
  if (!doc) {
    LogReadError(path + ": " + doc.error().message());
    return std::optional<JsonData>();
  }
  return std::optional<JsonData>(std::move(doc).value());
}

}  // namespace Vexor::BattleAniEditor::data_files
