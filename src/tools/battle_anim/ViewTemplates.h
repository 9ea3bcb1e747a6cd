#pragma once
// The preview's three view templates, built in code as the editor's assets
// hold them: "Dialog.prefab", "BattleResult.prefab" and "Feature.prefab"
// under Define::uiDir. Each root carries its panel, its view and the view's
// holder with every holder field set to a widget or object of the tree.
// RegisterViewComponents() must have run before they are instantiated.
//
//   Dialog        Panel, DialogView, DialogViewMono
//     content_lb, name_lb (labels), kuang, speaker_ico (sprites)
//   BattleResult  Panel, BattleResultView, BattleResultViewMono
//     damageGo: damage_lb, boom_lb, miss_lb, ghostShadow_lb, particles_lb
//   Feature       Panel, FeatureView, FeatureViewMono
//     leftNodeGo, rightNodeGo (each a banner sprite and a UIFold that folds
//     it away after 1 second)

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/GameObject.h"

namespace Vexor::BattleAniEditor {

std::shared_ptr<platform::GameObject> MakeDialogTemplate();
std::shared_ptr<platform::GameObject> MakeBattleResultTemplate();
std::shared_ptr<platform::GameObject> MakeFeatureTemplate();

// Define::uiDir + file name; the three paths the player loads.
std::string ViewTemplatePath(std::string_view fileName);

}  // namespace Vexor::BattleAniEditor
