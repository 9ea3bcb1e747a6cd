#include "platform/lua/EngineTypes.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Transform.h"
#include "platform/lua/LuaState.h"

namespace {

TEST(EngineTypes, ScriptsWalkAndChangeSceneObjectsThroughWeakHandles) {
  platform::GlobalState::Reset();
  platform::lua::RegisterEngineTypes();
  platform::lua::RegisterEngineTypes();  // a second call binds nothing twice
  platform::GameObject* root = platform::GameObject::Create("UIRoot");
  root->CreateChild("Container_Load")->CreateChild("StartGame");
  platform::lua::LuaState s;
  s.DoString(R"(
    local view = GameObject.Find("UIRoot/Container_Load/StartGame")
    assert(view.name == "StartGame")
    assert(view.transform.parent.gameObject.name == "Container_Load")
    assert(GameObject.Find("UIRoot").transform:Find("Container_Load/StartGame").gameObject == view)
    view:SetActive(false)
    view.name = "Renamed"
    made = GameObject.New("FromLua")
    kept = view
  )");
  platform::GameObject* view = root->transform()->Find("Container_Load/Renamed")->gameObject();
  EXPECT_FALSE(view->activeSelf());
  EXPECT_NE(platform::GameObject::Find("FromLua"), nullptr);
  platform::Object::DestroyImmediate(view);
  s.DoString("gone = kept == nil or not pcall(function() return kept.name end)");
  s.DoString("assert(gone)");
  platform::GlobalState::Reset();
}

}  // namespace
