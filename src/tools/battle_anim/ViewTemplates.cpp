/*
 * Builds the object trees of the dialog, the result caption and the feature banner in code. Each
 * builder starts a detached root, adds the panel, the view and its holder, then creates the
 * children and stores each widget in the holder as it is made. The returned shared pointer owns
 * the whole tree, and the holder only refers into it.
 */
#include "tools/battle_anim/ViewTemplates.h"

#include "platform/toolkit/Label.h"
#include "platform/toolkit/Panel.h"
#include "platform/toolkit/Sprite.h"
#include "platform/toolkit/UIFold.h"
#include "tools/battle_anim/BattleAniData.h"
#include "tools/battle_anim/BattleResultView.h"
#include "tools/battle_anim/DialogView.h"
#include "tools/battle_anim/FeatureView.h"

namespace Vexor::BattleAniEditor {

using platform::GameObject;
using platform::toolkit::Label;
using platform::toolkit::Sprite;

namespace {

// The label belongs to the new child object, so the returned pointer is good only while the tree
// lives.
Label* AddLabel(GameObject& parent, const char* name, const char* text) {
  auto* label = parent.CreateChild(name)->AddComponent<Label>();
  label->set_text(text);
  return label;
}

Sprite* AddSprite(GameObject& parent, const char* name, const char* spriteName) {
  auto* sprite = parent.CreateChild(name)->AddComponent<Sprite>();
  sprite->spriteName = spriteName;
  return sprite;
}

}  // namespace

// No separator is added between the two parts, so Define::uiDir has to end with its own.
std::string ViewTemplatePath(std::string_view fileName) { return std::string(Define::uiDir) + std::string(fileName); }

std::shared_ptr<GameObject> MakeDialogTemplate() {
  auto root = GameObject::CreateDetached("Dialog");
  root->AddComponent<platform::toolkit::Panel>();
  root->AddComponent<DialogView>();
  auto* mono = root->AddComponent<DialogViewMono>();
  mono->content_lb = AddLabel(*root, "content_lb", "");
  mono->name_lb = AddLabel(*root, "name_lb", "");
  mono->kuang = AddSprite(*root, "kuang", "kuang");
  mono->speaker_ico = AddSprite(*root, "speaker_ico", "morvelt_1");
  return root;
}

std::shared_ptr<GameObject> MakeBattleResultTemplate() {
  auto root = GameObject::CreateDetached("BattleResult");
  root->AddComponent<platform::toolkit::Panel>();
  root->AddComponent<BattleResultView>();
  auto* mono = root->AddComponent<BattleResultViewMono>();
  // The five labels hang under this object and not under the root, so moving damageGo moves them
  // together.
  GameObject* damage = root->CreateChild("damageGo");
  mono->damageGo = damage;
  mono->damage_lb = AddLabel(*damage, "damage_lb", "-9999");
  mono->boom_lb = AddLabel(*damage, "boom_lb", "CRITICAL");
  mono->miss_lb = AddLabel(*damage, "miss_lb", "MISS");
  mono->ghostShadow_lb = AddLabel(*damage, "ghostShadow_lb", "GHOST");
  mono->particles_lb = AddLabel(*damage, "particles_lb", "PARTICLE");
  return root;
}

std::shared_ptr<GameObject> MakeFeatureTemplate() {
  auto root = GameObject::CreateDetached("Feature");
  root->AddComponent<platform::toolkit::Panel>();
  root->AddComponent<FeatureView>();
  auto* mono = root->AddComponent<FeatureViewMono>();
  // The string is both the child's name and the choice of holder field: a first letter 'l' fills
  // leftNodeGo, anything else rightNodeGo. Renaming a child must keep that letter.
  for (const char* side : {"leftNodeGo", "rightNodeGo"}) {
    GameObject* banner = root->CreateChild(side);
    AddSprite(*banner, "banner", "feature_banner");
    banner->AddComponent<platform::toolkit::UIFold>()->delayTime = 1.0f;
    // Both banners start switched off, so a fresh instance shows neither until one is activated.
    banner->SetActive(false);
    (side[0] == 'l' ? mono->leftNodeGo : mono->rightNodeGo) = banner;
  }
  return root;
}

}  // namespace Vexor::BattleAniEditor
