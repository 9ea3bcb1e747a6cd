#include "lua_host/PanelManager.h"

#include <algorithm>
#include <array>
#include <functional>
#include <utility>

#include "assets/LoaderHelp.h"
#include "assets/ResourcePool.h"
#include "assets/UrlHelp.h"
#include "lua_host/HostLinks.h"
#include "lua_host/Util.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/GlobalState.h"
#include "platform/lua/Convert.h"
#include "platform/physics/BoxCollider.h"
#include "platform/toolkit/ButtonScale.h"
#include "platform/toolkit/Kinds.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/MakerComponents.h"
#include "platform/toolkit/ScrollView.h"
#include "platform/toolkit/Slider.h"
#include "platform/toolkit/Sprite.h"
#include "platform/toolkit/Texture.h"
#include "platform/toolkit/Widget.h"
#include "settings/Debug.h"

namespace Corvane {

using platform::GameObject;
using platform::Ref;
using platform::Transform;
using namespace com::engine::massload;

namespace {

// A panel instance CreatePanel made and that is still open: its object, the
// key it is indexed under and the key of the view bundle it came from.
struct OpenPanel {
  Ref<GameObject> go;
  std::string key;
  std::string bundleKey;
};

std::vector<OpenPanel>& OpenPanels() {
  static std::vector<OpenPanel> open;
  std::erase_if(open, [](const OpenPanel& p) { return !p.go || p.go->IsDestroyRequested(); });
  return open;
}

std::string LastSegment(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string AsciiLower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

void IndexTree(Transform* t, PanelManager::PanelIndex& index) {
  if (t->gameObject()->name().find("ui_") != std::string::npos) index.try_emplace(t->gameObject()->name(), t);
  for (int i = 0; i < t->childCount(); ++i) IndexTree(t->GetChild(i), index);
}

void Index(const std::string& key, Transform* transform) {
  auto& dic = PanelManager::uiDic();
  if (transform == nullptr || dic.count(key) != 0) return;
  PanelManager::PanelIndex index;
  IndexTree(transform, index);
  dic.emplace(key, std::move(index));
}

bool PointsInto(const PanelManager::PanelIndex& index, const GameObject* go) {
  if (go == nullptr) return false;
  return std::any_of(index.begin(), index.end(), [&](const auto& entry) {
    Transform* t = entry.second.get();
    return t == nullptr || t->IsChildOf(go->transform());
  });
}

template <class T>
platform::Component* Find(GameObject* go) {
  return go->GetComponent<T>();
}

using Getter = platform::Component* (*)(GameObject*);

const std::vector<std::pair<std::string_view, Getter>>& KindTable() {
  namespace tk = platform::toolkit;
  static const std::vector<std::pair<std::string_view, Getter>> table = {
      {"Click", &Find<tk::Click>},
      {"LongPress", &Find<tk::LongPress>},
      {"UIFold", &Find<tk::UIFold>},
      {"Polygon", &Find<tk::Polygon>},
      {"BoxCollider", &Find<platform::physics::BoxCollider>},
      {"Button", &Find<tk::Button>},
      {"ButtonScale", &Find<tk::ButtonScale>},
      {"Toggle", &Find<tk::Toggle>},
      {"Slider", &Find<tk::Slider>},
      {"ProgressBar", &Find<tk::ProgressBar>},
      {"ScrollBar", &Find<tk::ScrollBar>},
      {"InputField", &Find<tk::InputField>},
      {"PopupList", &Find<tk::PopupList>},
      {"Label", &Find<tk::Label>},
      {"Sprite", &Find<tk::Sprite>},
      {"Texture", &Find<tk::Texture>},
      {"Widget", &Find<tk::Widget>},
      {"Panel", &Find<tk::Panel>},
      {"Grid", &Find<tk::Grid>},
      {"Table", &Find<tk::Table>},
      {"WrapContent", &Find<tk::WrapContent>},
      {"CenterOnChild", &Find<tk::CenterOnChild>},
      {"ScrollView", &Find<tk::ScrollView>},
      {"DragScrollView", &Find<tk::DragScrollView>},
      {"DragDropItem", &Find<tk::DragDropItem>},
      {"SpriteAnimation", &Find<tk::SpriteAnimation>},
      {"TweenAlpha", &Find<tk::TweenAlpha>},
      {"TweenScale", &Find<tk::TweenScale>},
      {"TweenPosition", &Find<tk::TweenPosition>},
      {"TweenColor", &Find<tk::TweenColor>},
      {"TweenRotation", &Find<tk::TweenRotation>},
  };
  return table;
}

platform::Component* ComponentOfKind(GameObject* go, std::string_view comName) {
  if (go == nullptr) return nullptr;
  for (const auto& [name, get] : KindTable())
    if (name == comName) return get(go);
  return nullptr;
}

void CallWith(const platform::lua::LuaFunction& f, GameObject* go) {
  if (f.valid()) f.Call(go);
}

}  // namespace

std::map<std::string, PanelManager::PanelIndex>& PanelManager::uiDic() {
  static std::map<std::string, PanelIndex> dic;
  return dic;
}

const std::vector<std::string_view>& PanelManager::Kinds() {
  static const std::vector<std::string_view> names = [] {
    std::vector<std::string_view> n;
    for (const auto& [name, get] : KindTable()) n.push_back(name);
    return n;
  }();
  return names;
}

std::string PanelManager::LayoutName(Layout layout) {
  static constexpr std::array<std::string_view, 8> names = {"FLOAT",  "MAIN",   "UI",      "ALERT",
                                                            "GUIDER", "NOTICE", "LOADING", "AQUIRE"};
  const auto v = static_cast<int32_t>(layout);
  return v >= 1 && v <= 8 ? std::string(names[static_cast<size_t>(v - 1)]) : std::to_string(v);
}

void PanelManager::ResetStatics() {
  uiDic().clear();
  OpenPanels().clear();
  instance_ = nullptr;
}
namespace {
[[maybe_unused]] const bool kResetRegistered =
    platform::GlobalState::Register("PanelManager", &PanelManager::ResetStatics);
}  // namespace

void PanelManager::Awake() {
  instance_ = this;
  GameObject* root = HostLinks::Read(HostLinks::Installed().uiRoot);
  if (root == nullptr) {
    Debug::LogError("PanelManager: there is no \"UIRoot\"; panels have nowhere to go");
    return;
  }
  mUIRoot = root->GetComponent<platform::toolkit::UIRoot>();
  Transform* t = root->transform();
  mFloat = t->Find("Container_Float");
  mMain = t->Find("Container_Main");
  mUI = t->Find("Container_UI");
  mAlert = t->Find("Container_Alert");
  mGuider = t->Find("Container_Guider");
  mNotice = t->Find("Container_Notice");
  mLoading = t->Find("Container_Load");
  mAquire = t->Find("Container_Aquire");
  if (const auto& publish = HostLinks::Installed().setUiEffectRoot) publish(mFloat ? mFloat->gameObject() : nullptr);
}

void PanelManager::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

Transform* PanelManager::GetParent(Layout layout) const {
  switch (layout) {
    case Layout::FLOAT: return mFloat.get();
    case Layout::MAIN: return mMain.get();
    case Layout::ALERT: return mAlert.get();
    case Layout::GUIDER: return mGuider.get();
    case Layout::NOTICE: return mNotice.get();
    case Layout::LOADING: return mLoading.get();
    case Layout::AQUIRE: return mAquire.get();
    case Layout::UI:
    default: return mUI.get();
  }
}

void PanelManager::CreatePanel(const std::string& assetPath, Layout layout, platform::lua::LuaFunction func,
                               platform::lua::LuaFunction init, std::optional<std::string> viewName) {
  Ref<PanelManager> self(this);
  LoaderHelp::LoadAB(
      UrlHelp::GetViewUrl(assetPath),
      [self, assetPath, layout, func, init, viewName](const LoaderItemPtr& loaded) {
        if (self) self->OnViewLoaded(loaded->asset.get(), loaded->GetFile(), assetPath, layout, func, init, viewName);
      },
      UnLoadType::No, true, {}, {}, false, LoadLevel::LEVEL_200);
}

void PanelManager::OnViewLoaded(platform::Object* asset, const std::string& bundleKey, const std::string& assetPath,
                                Layout layout, const platform::lua::LuaFunction& func,
                                const platform::lua::LuaFunction& init, const std::optional<std::string>& viewName) {
  GameObject* templ = dynamic_cast<GameObject*>(asset);
  if (templ == nullptr) {
    if (auto* bundle = dynamic_cast<platform::AssetBundle*>(asset))
      templ = Util::LoadAsset(bundle, LastSegment(assetPath));
  }
  Transform* container = GetParent(layout);
  if (container == nullptr) {
    Debug::LogWarning(LayoutName(layout));
    return;
  }
  const std::string key = viewName ? *viewName : assetPath;
  Transform* child = container->Find(key);
  Ref<GameObject> existing(child ? child->gameObject() : nullptr);
  if ((existing && !existing->activeInHierarchy()) || templ == nullptr) {
    if (!existing) return;
    existing->SetActive(true);
    CallWith(init, existing.get());
    if (existing) CallWith(func, existing.get());
    return;
  }
  GameObject* panel = platform::Instantiate(templ, container);
  if (panel == nullptr) return;
  Ref<GameObject> made(panel);
  panel->set_name(LastSegment(assetPath));
  panel->transform()->set_localScale(platform::Vector3::one());
  panel->transform()->set_localPosition(platform::Vector3::zero());
  AddTrans(key, panel->transform());
  OpenPanels().push_back(OpenPanel{made, key, bundleKey});
  CallWith(init, made.get());
  if (made) CallWith(func, made.get());
}

void PanelManager::AddTrans(const std::string& assetName, Transform* transform) { Index(assetName, transform); }

void PanelManager::ClosePanel(const std::string& key, GameObject* GO) {
  auto& open = OpenPanels();
  std::string bundleKey = "ui/view/" + AsciiLower(key) + ".ab";
  if (auto it = std::find_if(open.begin(), open.end(), [&](const OpenPanel& p) { return p.go.get() == GO; });
      GO != nullptr && it != open.end()) {
    bundleKey = it->bundleKey;
    open.erase(it);
  }
  auto& dic = uiDic();
  if (auto d = dic.find(key); d != dic.end()) {
    auto sameKey = std::find_if(open.begin(), open.end(), [&](const OpenPanel& p) { return p.key == key; });
    if (sameKey == open.end()) {
      dic.erase(d);
    } else if (PointsInto(d->second, GO)) {
      dic.erase(d);
      Index(key, sameKey->go->transform());
    }
    // Another open instance of the view still needs the bundle's objects.
    const bool inUse =
        std::any_of(open.begin(), open.end(), [&](const OpenPanel& p) { return p.bundleKey == bundleKey; });
    if (!inUse) ResourcePool::Instance()->RemoveCache(bundleKey);
  }
  if (GO != nullptr) platform::Object::Destroy(GO);
}

void PanelManager::Clear() {
  if (PanelManager* pm = instance()) {
    for (const Ref<Transform>* c :
         {&pm->mFloat, &pm->mMain, &pm->mUI, &pm->mAlert, &pm->mGuider, &pm->mNotice, &pm->mLoading, &pm->mAquire}) {
      Transform* container = c->get();
      if (container == nullptr) continue;
      for (int i = container->childCount() - 1; i >= 0; --i)
        platform::Object::Destroy(container->GetChild(i)->gameObject());
    }
  }
  uiDic().clear();
  OpenPanels().clear();
}

Transform* PanelManager::GetTran(const std::string& PanelName, const std::string& uiName) {
  if (uiName.empty()) return nullptr;
  const auto& dic = uiDic();
  auto d = dic.find(PanelName);
  if (d == dic.end()) return nullptr;
  auto t = d->second.find(uiName);
  return t == d->second.end() ? nullptr : t->second.get();
}

GameObject* PanelManager::GetGO(const std::string& PanelName, const std::string& uiName) {
  Transform* t = GetTran(PanelName, uiName);
  return t ? t->gameObject() : nullptr;
}

GameObject* PanelManager::GetGO(GameObject* GO, const std::string& uiName) {
  return GO ? GetGO(GO->transform(), uiName) : nullptr;
}

GameObject* PanelManager::GetGO(Transform* trans, const std::string& uiName) {
  if (trans == nullptr) return nullptr;
  Transform* t = trans->Find(uiName);
  return t ? t->gameObject() : nullptr;
}

platform::Component* PanelManager::GetComponent(const std::string& PanelName, const std::string& uiName,
                                                const std::string& comName) {
  return ComponentOfKind(GetGO(PanelName, uiName), comName);
}

platform::Component* PanelManager::GetComponent(Transform* GO, const std::string& url, const std::string& comName) {
  if (GO == nullptr) return nullptr;
  Transform* target = url.empty() ? GO : GO->Find(url);
  return target ? ComponentOfKind(target->gameObject(), comName) : nullptr;
}

platform::Component* PanelManager::GetComponent(GameObject* GO, const std::string& url, const std::string& comName) {
  return GO ? GetComponent(GO->transform(), url, comName) : nullptr;
}

}  // namespace Corvane
