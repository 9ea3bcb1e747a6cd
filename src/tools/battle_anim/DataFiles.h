#pragma once
// What the cut-scene, weapon and export records share to read and write
// their files. Internal to this folder.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "framework/Tools.h"
#include "platform/core/Result.h"
#include "platform/json/Json.h"
#include "platform/storage/ProjectFolder.h"
#include "tools/battle_anim/BaseEvent.h"

namespace Vexor::BattleAniEditor::data_files {

// "加载数据出错：" + reason, through the log gate.
void LogReadError(std::string_view reason);

// The events under `key`, read with BaseEvent::Deserialize and kept when
// `keep` takes their code (all when it is empty). A missing key or JSON null
// is an empty list; any other value that is not a list is an error.
platform::Result<EventList> ReadEvents(const platform::JsonData* jData, std::string_view key,
                                       const std::function<bool(int32_t)>& keep = {});

// Each element of the list under `key` read with `read`, those that read as
// none left out. A missing key or null is nothing to read; a value that is
// not a list is an error.
template <class T, class Read>
platform::Status ReadEach(const platform::JsonData* jData, std::string_view key, std::vector<T>& out, Read read) {
  const platform::JsonData* list = Tools::FixJsonData(jData, key);
  if (platform::IsAbsent(list)) return {};
  if (!list->is_array()) return platform::Error("\"" + std::string(key) + "\" is not a list");
  out.reserve(list->size());
  for (const platform::JsonData& element : *list) {
    auto item = read(&element);
    if (!item) continue;
    if constexpr (std::is_same_v<decltype(item), T>) {
      out.push_back(std::move(item));  // a shared record
    } else {
      out.push_back(std::move(*item));  // an optional one
    }
  }
  return {};
}

platform::JsonData WriteEvents(const EventList& events);

// Writes `doc` as compact JSON (floats in their shortest single-precision
// form) to folder + id + DataHZ.
platform::Status Save(const platform::ProjectFolder& project, std::string_view folder, int32_t id,
                      const platform::JsonData& doc);

// The document of a file: none for a missing file, and for text that is not
// valid JSON, which is logged as a read error; other file errors are errors.
platform::Result<std::optional<platform::JsonData>> ReadDocument(const platform::ProjectFolder& project,
                                                                 const std::string& path);

}  // namespace Vexor::BattleAniEditor::data_files
