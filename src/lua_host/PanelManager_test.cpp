#include "lua_host/PanelManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "assets/MassLoader.h"
#include "assets/ResourcePool.h"
#include "lua_host/EffectManager.h"
#include "lua_host/GameTool.h"
#include "lua_host/HostLinks.h"
#include "lua_host/testing/LuaHostFixture.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/BundleFormat.h"
#include "platform/assets/testing/Bundles.h"
#include "platform/core/Transform.h"
#include "platform/gui/ImmediateGui.h"
#include "platform/json/Json.h"
#include "platform/physics/BoxCollider.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/MakerComponents.h"
#include "platform/toolkit/Sprite.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/UIRoot.h"
#include "settings/GameConsts.h"

using Corvane::EffectManager;
using Corvane::Layout;
using Corvane::PanelManager;
using platform::GameObject;
using platform::Transform;
using namespace com::engine::massload;

namespace {

// A view: a root, a title label, a list whose item has a sprite, a
// "closeui_btn" (the mark in the middle of the name) with a box collider and
// a Click, and a plain object that is not indexed.
const char* kBagView = R"({
  "name": "BagPanel", "layer": 5,
  "children": [
    {"name": "ui_title", "components": [{"type": "Label", "fields": {"text": "Bag"}}]},
    {"name": "list", "active": false, "children": [
      {"name": "ui_item_1", "components": [{"type": "Sprite"}]}
    ]},
    {"name": "closeui_btn", "components": [{"type": "BoxCollider"}, {"type": "Click"}]},
    {"name": "frame"}
  ]
})";

const char* kEffect = R"({"name": "fx", "layer": 0, "children": [{"name": "spark", "layer": 0}]})";

// The panel and effect managers over the asset queue, with "UIRoot" and its
// containers (all but "Container_Alert"), views packed into the streaming
// assets, and Lua functions that write to a journal.
class PanelTest : public lua_host_test::LuaHostFixture {
 protected:
  void SetUp() override {
    LuaHostFixture::SetUp();
    MassLoader::Instance()->init();
    platform::toolkit::RegisterComponents();
    Corvane::LuaManager::AddStateHook([](platform::lua::LuaState& s) {
      platform::lua::Class<platform::Component>(s, "test.Component").Property("name", [](const platform::Component& c) {
        return "Component:" + c.gameObject()->name();
      });
      platform::lua::Class<Transform>(s, "test.Transform")
          .Base<platform::Component>()
          .Property("gameObject", [](const Transform& t) { return t.gameObject(); })
          .Method("GetChild", &Transform::GetChild);
    });

    uiRoot = GameObject::Create("UIRoot");
    uiRoot->AddComponent<platform::toolkit::UIRoot>();
    for (const char* name : {"Container_Float", "Container_Main", "Container_UI", "Container_Guider",
                             "Container_Notice", "Container_Load", "Container_Aquire"}) {
      GameObject* c = uiRoot->CreateChild(name);
      c->set_layer(5);
    }
    effectPool = GameObject::Create("container_effect");
    Corvane::HostLinks links;
    links.uiRoot = [this] { return uiRoot.get(); };
    links.effectPool = [this] { return effectPool.get(); };
    links.uiEffectRoot = [this] { return uiEffectRoot.get(); };
    links.setUiEffectRoot = [this](GameObject* go) { uiEffectRoot = go; };
    Corvane::HostLinks::Install(links);

    PutBundle("ui/view/bagpanel.ab", {{"BagPanel", kBagView}});
    PutBundle("ui/view/sub/shoppanel.ab",
              {{"ShopPanel", R"({"name": "ShopPanel", "children": [{"name": "ui_buy"}]})"}});
    PutBundle("fx/ui/hit.ab", {{"fx", kEffect}});
    const std::string text = platform::testing::TextBundle({{"notes", "not a template"}});
    PutStreaming("ui/view/notes.ab", text);
    PutStreaming("fx/notes.ab", text);

    StartLua();
    effects = AppFacade::Instance()->AddManager<EffectManager>(ManagerName::Effect);
    panels = AppFacade::Instance()->AddManager<PanelManager>(ManagerName::Panel);
    Run(R"LUA(
      Journal = {}
      function Record(tag) return function(go) Journal[#Journal + 1] = tag .. ":" .. go.name end end
    )LUA");
  }
  void PutStreaming(const std::string& key, const std::string& bytes) {
    const std::string file = GameConsts::StreamingAssetsUrl() + key;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }
  void PutBundle(const std::string& key, const std::vector<std::pair<std::string, const char*>>& templates) {
    platform::BundleWriter w;
    for (const auto& [name, json] : templates)
      platform::testing::Added(w.AddTemplate(name, *platform::ParseJson(json)));
    PutStreaming(key, w.Finish());
  }

  platform::lua::LuaFunction Fn(const char* tag) {
    Run(std::string("__fn = Record('") + tag + "')");
    return Lua()->lua->GetFunction("__fn");
  }
  std::vector<std::string> Journal() {
    std::vector<std::string> out = Lua()->lua->Globals().Get<platform::lua::LuaTable>("Journal").Array<std::string>();
    Run("Journal = {}");
    return out;
  }
  // Frames until the queue has nothing left to do.
  void Settle() {
    for (int i = 0; i < 10; ++i) driver->Step();
  }
  Transform* Container(const char* name) { return uiRoot->transform()->Find(name); }
  std::vector<std::string> Children(const char* container) {
    std::vector<std::string> names;
    Transform* c = Container(container);
    for (int i = 0; i < c->childCount(); ++i)
      if (!c->GetChild(i)->gameObject()->IsDestroyRequested()) names.push_back(c->GetChild(i)->gameObject()->name());
    return names;
  }

  platform::Ref<GameObject> uiRoot;
  platform::Ref<GameObject> effectPool;
  platform::Ref<GameObject> uiEffectRoot;
  PanelManager* panels = nullptr;
  EffectManager* effects = nullptr;
};

using Names = std::vector<std::string>;

TEST_F(PanelTest, TheManagerTakesUIRootItsContainersAndPublishesTheFloatLayer) {
  EXPECT_EQ(PanelManager::instance(), panels);
  EXPECT_EQ(panels->mUIRoot.get(), uiRoot->GetComponent<platform::toolkit::UIRoot>());
  struct Case {
    Layout layout;
    const char* container;
  } cases[] = {
      {Layout::FLOAT, "Container_Float"},
      {Layout::MAIN, "Container_Main"},
      {Layout::UI, "Container_UI"},
      {Layout::ALERT, nullptr},
      {Layout::GUIDER, "Container_Guider"},
      {Layout::NOTICE, "Container_Notice"},
      {Layout::LOADING, "Container_Load"},
      {Layout::AQUIRE, "Container_Aquire"},
      {static_cast<Layout>(9), "Container_UI"},
      {static_cast<Layout>(0), "Container_UI"},
  };
  for (const auto& c : cases) {
    Transform* expected = c.container ? Container(c.container) : nullptr;
    EXPECT_EQ(panels->GetParent(c.layout), expected) << PanelManager::LayoutName(c.layout);
  }
  EXPECT_EQ(uiEffectRoot.get(), Container("Container_Float")->gameObject());
  EXPECT_EQ(effects->UIEffectRoot(), Container("Container_Float")) << "taken once the panel manager published it";
  EXPECT_EQ(effects->mainEffectRoot.get(), effectPool->transform());
  EXPECT_EQ(PanelManager::Kinds().size(), 31u);
}

TEST_F(PanelTest, CreatePanelBuildsReactivatesOrMakesAnotherInstance) {
  panels->CreatePanel("BagPanel", Layout::UI, Fn("func"), Fn("init"));
  Settle();
  EXPECT_EQ(Children("Container_UI"), Names{"BagPanel"});
  EXPECT_EQ(Journal(), (Names{"init:BagPanel", "func:BagPanel"}));
  GameObject* first = Container("Container_UI")->GetChild(0)->gameObject();
  EXPECT_EQ(first->transform()->localScale(), platform::Vector3::one());

  // Open and active: a second instance; the index keeps the first one's objects.
  panels->CreatePanel("BagPanel", Layout::UI, Fn("func"), Fn("init"));
  Settle();
  ASSERT_EQ(Children("Container_UI"), (Names{"BagPanel", "BagPanel"}));
  GameObject* second = Container("Container_UI")->GetChild(1)->gameObject();
  EXPECT_NE(second, first);
  EXPECT_EQ(Journal(), (Names{"init:BagPanel", "func:BagPanel"}));
  EXPECT_TRUE(PanelManager::GetTran("BagPanel", "ui_title")->IsChildOf(first->transform()));

  // Deactivated: the one found by name is activated again, nothing is made.
  first->SetActive(false);
  panels->CreatePanel("BagPanel", Layout::UI, Fn("func"), {});
  Settle();
  EXPECT_TRUE(first->activeSelf());
  EXPECT_EQ(Children("Container_UI").size(), 2u);
  EXPECT_EQ(Journal(), Names{"func:BagPanel"});
}

TEST_F(PanelTest, CreatePanelTablesOfPathsLayoutsAndFailures) {
  struct Case {
    const char* name;
    const char* assetPath;
    Layout layout;
    std::optional<std::string> viewName;
    const char* container;
    Names children;
    Names journal;
  } cases[] = {
      {"a path: named after its last segment",
       "sub/ShopPanel",
       Layout::MAIN,
       std::nullopt,
       "Container_Main",
       {"ShopPanel"},
       {"func:ShopPanel"}},
      {"... and the whole path finds no child, so another one",
       "sub/ShopPanel",
       Layout::MAIN,
       std::nullopt,
       "Container_Main",
       {"ShopPanel", "ShopPanel"},
       {"func:ShopPanel"}},
      {"a view name is the lookup key",
       "sub/ShopPanel",
       Layout::NOTICE,
       std::string("ShopPanel"),
       "Container_Notice",
       {"ShopPanel"},
       {"func:ShopPanel"}},
      {"a layout not listed goes to UI",
       "BagPanel",
       static_cast<Layout>(9),
       std::nullopt,
       "Container_UI",
       {"BagPanel"},
       {"func:BagPanel"}},
      {"a missing container", "BagPanel", Layout::ALERT, std::nullopt, "Container_Float", {}, {}},
      {"a bundle without a template and no child", "notes", Layout::FLOAT, std::nullopt, "Container_Float", {}, {}},
      {"a bundle that is not there", "Missing", Layout::FLOAT, std::nullopt, "Container_Float", {}, {}},
  };
  for (const auto& c : cases) {
    log.Clear();
    panels->CreatePanel(c.assetPath, c.layout, Fn("func"), {}, c.viewName);
    Settle();
    EXPECT_EQ(Children(c.container), c.children) << c.name;
    EXPECT_EQ(Journal(), c.journal) << c.name;
  }
  EXPECT_TRUE(PanelManager::uiDic().count("sub/ShopPanel") == 1 && PanelManager::uiDic().count("ShopPanel") == 1);
  panels->CreatePanel("BagPanel", Layout::ALERT, Fn("func"));
  Settle();
  EXPECT_TRUE(log.Contains("ALERT")) << "the missing container is named";
}

TEST_F(PanelTest, TheIndexHoldsEveryUiObjectAndComponentsComeByKindName) {
  panels->CreatePanel("BagPanel", Layout::UI);
  Settle();
  const auto& index = PanelManager::uiDic().at("BagPanel");
  Names keys;
  for (const auto& [k, v] : index) keys.push_back(k);
  EXPECT_EQ(keys, (Names{"closeui_btn", "ui_item_1", "ui_title"})) << "inactive ones too, and a mark inside a name";

  GameObject* panel = Container("Container_UI")->GetChild(0)->gameObject();
  struct Case {
    const char* name;
    platform::Component* got;
    platform::Component* expected;
  } cases[] = {
      {"Label on an indexed object", PanelManager::GetComponent("BagPanel", "ui_title", "Label"),
       PanelManager::GetGO("BagPanel", "ui_title")->GetComponent<platform::toolkit::Label>()},
      {"the base widget finds the label", PanelManager::GetComponent("BagPanel", "ui_title", "Widget"),
       PanelManager::GetGO("BagPanel", "ui_title")->GetComponent<platform::toolkit::Label>()},
      {"letter case matters", PanelManager::GetComponent("BagPanel", "ui_title", "label"), nullptr},
      {"a studio component", PanelManager::GetComponent("BagPanel", "closeui_btn", "Click"),
       PanelManager::GetGO("BagPanel", "closeui_btn")->GetComponent<platform::toolkit::Click>()},
      {"click in another case", PanelManager::GetComponent("BagPanel", "closeui_btn", "click"), nullptr},
      {"the box collider", PanelManager::GetComponent("BagPanel", "closeui_btn", "BoxCollider"),
       PanelManager::GetGO("BagPanel", "closeui_btn")->GetComponent<platform::physics::BoxCollider>()},
      {"a kind not on the object", PanelManager::GetComponent("BagPanel", "ui_title", "Sprite"), nullptr},
      {"a name that is no kind", PanelManager::GetComponent("BagPanel", "ui_title", "Transform"), nullptr},
      {"an object not indexed", PanelManager::GetComponent("BagPanel", "frame", "Label"), nullptr},
      {"a panel not indexed", PanelManager::GetComponent("Other", "ui_title", "Label"), nullptr},
      {"by path below an object", PanelManager::GetComponent(panel, "list/ui_item_1", "Sprite"),
       panel->transform()->Find("list/ui_item_1")->gameObject()->GetComponent<platform::toolkit::Sprite>()},
      {"on the object itself", PanelManager::GetComponent(panel->transform()->Find("ui_title"), "", "Label"),
       panel->transform()->Find("ui_title")->gameObject()->GetComponent<platform::toolkit::Label>()},
      {"a path that leads nowhere", PanelManager::GetComponent(panel, "list/none", "Sprite"), nullptr},
      {"no object", PanelManager::GetComponent(static_cast<GameObject*>(nullptr), "", "Label"), nullptr},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
  ASSERT_NE(cases[0].got, nullptr);

  EXPECT_EQ(PanelManager::GetTran("BagPanel", ""), nullptr);
  EXPECT_EQ(PanelManager::GetGO("BagPanel", "frame"), nullptr);
  EXPECT_EQ(PanelManager::GetGO(panel, "list/ui_item_1"), panel->transform()->Find("list/ui_item_1")->gameObject());
  EXPECT_EQ(PanelManager::GetGO(panel->transform(), "frame"), panel->transform()->Find("frame")->gameObject());
  EXPECT_EQ(PanelManager::GetGO(static_cast<Transform*>(nullptr), "frame"), nullptr);
}

TEST_F(PanelTest, ClosingOneOfTwoInstancesKeepsTheViewBundleForTheOther) {
  panels->CreatePanel("BagPanel", Layout::UI);
  panels->CreatePanel("BagPanel", Layout::UI);
  Settle();
  GameObject* first = Container("Container_UI")->GetChild(0)->gameObject();
  platform::Ref<GameObject> second = Container("Container_UI")->GetChild(1)->gameObject();
  const LoaderItemPtr pooled = ResourcePool::Instance()->GetCache("ui/view/bagpanel.ab");
  ASSERT_NE(pooled, nullptr);
  platform::Ref<platform::Object> templ = pooled->asset;
  platform::Ref<platform::AssetBundle> bundle = pooled->assetAb;

  PanelManager::ClosePanel("BagPanel", first);
  driver->Step();
  EXPECT_EQ(Children("Container_UI"), Names{"BagPanel"});
  EXPECT_NE(ResourcePool::Instance()->GetCache("ui/view/bagpanel.ab"), nullptr) << "the other instance is open";
  EXPECT_TRUE(templ && bundle) << "its assets are still loaded";
  ASSERT_NE(PanelManager::GetTran("BagPanel", "ui_title"), nullptr);
  EXPECT_TRUE(PanelManager::GetTran("BagPanel", "ui_title")->IsChildOf(second->transform()))
      << "the index moved to the open instance";

  // The last one closes (a key in another letter case names the same bundle).
  PanelManager::ClosePanel("BagPanel", second.get());
  driver->Step();
  EXPECT_TRUE(Children("Container_UI").empty());
  EXPECT_EQ(ResourcePool::Instance()->GetCache("ui/view/bagpanel.ab"), nullptr);
  EXPECT_FALSE(templ || bundle) << "released with everything loaded from it";
  EXPECT_EQ(PanelManager::uiDic().count("BagPanel"), 0u);
}

TEST_F(PanelTest, ClosePanelReleasesTheViewsBundleWhateverItsKeyAndNothingForAKeyNotIndexed) {
  panels->CreatePanel("BagPanel", Layout::UI, {}, {}, std::string("BAGPANEL"));
  Settle();
  ASSERT_EQ(PanelManager::uiDic().count("BAGPANEL"), 1u);
  // An object nobody indexed under "Stray": destroyed, nothing released.
  platform::Ref<GameObject> stray = GameObject::Create("stray");
  PanelManager::ClosePanel("Stray", stray.get());
  driver->Step();
  EXPECT_FALSE(stray);
  EXPECT_NE(ResourcePool::Instance()->GetCache("ui/view/bagpanel.ab"), nullptr);

  GameObject* panel = Container("Container_UI")->GetChild(0)->gameObject();
  PanelManager::ClosePanel("BAGPANEL", panel);
  EXPECT_EQ(ResourcePool::Instance()->GetCache("ui/view/bagpanel.ab"), nullptr) << "a key in another letter case";

  // A view name unlike the path: the bundle the panel came from is released.
  panels->CreatePanel("sub/ShopPanel", Layout::UI, {}, {}, std::string("Shop"));
  Settle();
  ASSERT_NE(ResourcePool::Instance()->GetCache("ui/view/sub/shoppanel.ab"), nullptr);
  PanelManager::ClosePanel("Shop", Container("Container_UI")->Find("ShopPanel")->gameObject());
  EXPECT_EQ(ResourcePool::Instance()->GetCache("ui/view/sub/shoppanel.ab"), nullptr);
}

TEST_F(PanelTest, ClearDestroysEveryPanelAndTheIndexButKeepsTheBundles) {
  panels->CreatePanel("BagPanel", Layout::UI);
  panels->CreatePanel("sub/ShopPanel", Layout::GUIDER);
  Settle();
  PanelManager::Clear();
  driver->Step();
  EXPECT_TRUE(Children("Container_UI").empty());
  EXPECT_TRUE(Children("Container_Guider").empty());
  EXPECT_TRUE(PanelManager::uiDic().empty());
  EXPECT_NE(ResourcePool::Instance()->GetCache("ui/view/bagpanel.ab"), nullptr);
}

TEST_F(PanelTest, CreateEffectPlacesTheTemplateUnderItsRoot) {
  Run("Got = {}\n"
      "function OnFx(go, arg) Got[#Got + 1] = go.name .. '/' .. tostring(arg and arg.tag) end");
  auto fn = Lua()->lua->GetFunction("OnFx");
  Run("__arg = { tag = 'boom' }");
  auto arg = Lua()->lua->GetTable("__arg");
  GameObject* parent = GameObject::Create("turret");
  parent->set_layer(9);

  effects->CreateEffect("fx/ui\\hit", true, nullptr, fn, arg);
  effects->CreateEffect("fx/ui/hit", false, nullptr, fn, {});
  effects->CreateEffect("fx/ui/hit", false, parent->transform(), fn, arg);
  effects->CreateEffect("fx/notes", false, nullptr, fn, arg);
  effects->CreateEffect("fx/none", false, nullptr, fn, arg);
  Settle();
  EXPECT_EQ(Text("table.concat(Got, ',')"), "ui\\hit/boom,hit/nil,hit/boom")
      << "no call for the text or the missing bundle";
  Transform* uiFx = Container("Container_Float")->Find("ui\\hit");
  ASSERT_NE(uiFx, nullptr) << "a back-slash path: the bundle by '/', the name after the last '/'";
  EXPECT_EQ(effectPool->transform()->childCount(), 1);
  Transform* onTurret = parent->transform()->Find("hit");
  ASSERT_NE(onTurret, nullptr);
  EXPECT_EQ(onTurret->gameObject()->layer(), 9);
  EXPECT_EQ(onTurret->Find("spark")->gameObject()->layer(), 9) << "the descendants too";
  EXPECT_EQ(uiFx->gameObject()->layer(), 5) << "the float container's layer";
  EXPECT_EQ(ResourcePool::Instance()->GetCache("fx/ui/hit.ab")->unLoadType, UnLoadType::Part);
}

TEST_F(PanelTest, LuaOpensAPanelAndReadsItsParts) {
  Run(R"LUA(
    local pm = Corvane.PanelManager.instance
    pm:CreatePanel("BagPanel", Corvane.Layout.IntToEnum(3), Record("opened"))
  )LUA");
  Settle();
  EXPECT_EQ(Journal(), Names{"opened:BagPanel"});
  Run(R"LUA(
    Title = Corvane.PanelManager.GetGO("BagPanel", "ui_title").name
    Kind = Corvane.PanelManager.GetComponent("BagPanel", "ui_title", "Label").name
    Missing = Corvane.PanelManager.GetComponent("BagPanel", "ui_title", "label") == nil
    Indexed = Corvane.PanelManager.uiDic.BagPanel.ui_item_1 ~= nil
    local panel = Corvane.PanelManager.instance.mUI:GetChild(0).gameObject
    Corvane.PanelManager.ClosePanel("BagPanel", panel)
  )LUA");
  EXPECT_EQ(Text("Title"), "ui_title");
  EXPECT_EQ(Text("Kind"), "Component:ui_title");
  EXPECT_EQ(Text("Missing"), "true");
  EXPECT_EQ(Text("Indexed"), "true");
  EXPECT_EQ(ResourcePool::Instance()->GetCache("ui/view/bagpanel.ab"), nullptr);
}

TEST_F(PanelTest, TheDebugToolCallsItsTwoLuaFunctions) {
  Run(R"LUA(
    BattleActorMgr = { LogMechas = function(arg) Journal[#Journal + 1] = "mechas:" .. arg end }
    PlatformAgent = { ChangeStatus = function(s, d) Journal[#Journal + 1] = "status:" .. s .. ":" .. d .. "." end }
  )LUA");
  auto* tool = GameObject::Create("tools")->AddComponent<GameTool>();
  platform::gui::GuiRecorder::Reset();
  platform::gui::GuiRecorder::Type(0, "unit 7");
  platform::gui::GuiRecorder::Press("打印机甲数据");
  platform::gui::GuiRecorder::Press("登出测试");
  platform::gui::GuiRecorder::DrawAll();
  EXPECT_EQ(tool->arg, "unit 7");
  EXPECT_EQ(Journal(), (Names{"mechas:unit 7", "status:6:."}));
  const auto& pass = platform::gui::GuiRecorder::LastPass();
  ASSERT_EQ(pass.size(), 3u);
  EXPECT_EQ(pass[0].width, 200.0f);
  EXPECT_EQ(pass[0].height, 50.0f);
  EXPECT_EQ(pass[1].text, "打印机甲数据");
  EXPECT_EQ(pass[2].width, 100.0f);
}

}  // namespace
