/*
 * Drives the bound scene types from Lua and checks the outcome from C++, and the other way round.
 * Each test resets the global state, registers the types, then makes its LuaState, because the
 * binder reaches only states created after it was registered. Failed asserts in the Lua text
 * surface as exceptions out of DoString.
 */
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
  // The two Find calls reach the same object by different paths, so the == checks that separate
  // lookups give equal handles. The globals made and kept outlive this chunk; kept is read again
  // below.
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
  // The path uses the new name, so this lookup succeeds only if the rename made in Lua reached the
  // core object.
  platform::GameObject* view = root->transform()->Find("Container_Load/Renamed")->gameObject();
  EXPECT_FALSE(view->activeSelf());
  EXPECT_NE(platform::GameObject::Find("FromLua"), nullptr);
  platform::Object::DestroyImmediate(view);
  // The script still holds kept after the object is gone. Either outcome passes: the handle equals
  // nil, or reading its name raises an error that pcall catches.
  s.DoString("gone = kept == nil or not pcall(function() return kept.name end)");
  s.DoString("assert(gone)");
  platform::GlobalState::Reset();
}

TEST(EngineTypes, ScriptsReparentObjectsKeepingOrDroppingTheirPlace) {
  platform::GlobalState::Reset();
  platform::lua::RegisterEngineTypes();
  platform::GameObject* list = platform::GameObject::Create("list");
  list->transform()->set_localPosition({100, 0, 0});
  platform::lua::LuaState s;
  // GetChild counts from zero: kept is child 0 and local_ is child 1. Detaching local_ with nil
  // makes it a root again and leaves one child.
  s.DoString(R"(
    local list = GameObject.Find("list").transform
    local kept, local_ = GameObject.New("kept"), GameObject.New("local")
    kept.transform.localPosition = Vector3.New(150, 0, 0)
    kept.transform:SetParent(list)
    local_.transform.localPosition = Vector3.New(150, 0, 0)
    local_.transform:SetParent(list, false)
    assert(list.childCount == 2 and list:GetChild(1).gameObject == local_)
    local_.transform:SetParent(nil, false)
    assert(local_.transform.parent == nil and list.childCount == 1)
  )");
  // 150 in the world minus the parent's 100 gives 50.
  EXPECT_EQ(list->transform()->GetChild(0)->localPosition(), (platform::Vector3{50, 0, 0})) << "the world place kept";
  // With false the local position stays 150 both under the list and after leaving it.
  EXPECT_EQ(platform::GameObject::Find("local")->transform()->localPosition(), (platform::Vector3{150, 0, 0}));
  platform::GlobalState::Reset();
}

}  // namespace
