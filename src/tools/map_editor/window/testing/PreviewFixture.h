#pragma once
// Test-only: the editor project of EditorFixture with its templates served
// by project path (each load counted), and a started engine with the
// preview roots.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "platform/assets/EditorAssets.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerLoop.h"
#include "tools/map_editor/testing/EditorFixture.h"
#include "tools/map_editor/window/MapPreview.h"

namespace Vexor::MapEditor::testing {

class PreviewFixture : public EditorFixture {
 protected:
  void SetUp() override {
    EditorFixture::SetUp();
    for (const char* path : {"Assets/Model/Terrain/grass.prefab", "Assets/Model/Terrain/sand.prefab",
                             "Assets/Model/Build/house.prefab", "Assets/Model/Build/tower.prefab",
                             "Assets/Model/Build/wall.prefab", "Assets/3rd/MapEditor/Model/Grid/gird_can_move.prefab",
                             "Assets/3rd/MapEditor/Model/Grid/gird_limit_move.prefab"})
      AddTemplate(path);
    platform::EditorAssets::SetSource([this](std::string_view path) -> platform::Object* {
      ++loads_[std::string(path)];
      auto it = templates_.find(std::string(path));
      return it == templates_.end() ? nullptr : it->second.get();
    });
    InstallMapPreview();
    driver_ = std::make_unique<platform::FixedStepDriver>(0.02);
  }
  void TearDown() override {
    driver_.reset();
    EditorFixture::TearDown();
  }

  // A template whose copies carry a child named after the file, so a test
  // can tell which template an object came from (Kind).
  platform::GameObject* AddTemplate(const std::string& path) {
    const std::string file = path.substr(path.rfind('/') + 1);
    auto tpl = platform::GameObject::CreateDetached(file);
    tpl->CreateChild(file.substr(0, file.find('.')));
    return (templates_[path] = std::move(tpl)).get();
  }
  static std::string Kind(const platform::GameObject* go) {
    const platform::Transform* t = go ? go->transform() : nullptr;
    return t && t->childCount() > 0 ? t->GetChild(0)->gameObject()->name() : "";
  }

  // An engine as the editor's scene starts it: rows, maps, roots, markers.
  MapEditorEngine* StartEngine() {
    MapEditorEngine* engine = NewEngine();
    driver_->Step();
    EXPECT_TRUE(engine->startError().empty()) << engine->startError();
    return engine;
  }

  // Frames: objects a refresh destroyed leave their parents at the frame's end.
  std::unique_ptr<platform::FixedStepDriver> driver_;
  std::map<std::string, std::shared_ptr<platform::GameObject>> templates_;
  std::map<std::string, int> loads_;
};

}  // namespace Vexor::MapEditor::testing
