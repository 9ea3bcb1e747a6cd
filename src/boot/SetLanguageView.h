#pragma once
// The first-run language picker, built from the view "CheckLanguage" when the
// build offers several languages and the player has not chosen one.

#include <map>
#include <string>
#include <vector>

#include "boot/LanguageContrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/ScrollView.h"

class SetLanguageView {
 public:
  enum class SetStep : int32_t { None = 0, WaitSet = 1, Saved = 2 };

  struct LanguageInfo {
    LanguageContrl::LanguageType languageType;
    std::string content;
    LanguageInfo(LanguageContrl::LanguageType _languageType, std::string _content)
        : languageType(_languageType), content(std::move(_content)) {}
  };

  static SetLanguageView* Instance();

  platform::Ref<platform::GameObject> curViewGo;
  SetStep step = SetStep::None;
  std::vector<LanguageInfo> languageList;
  LanguageContrl::LanguageType curLanguageType = LanguageContrl::LanguageType::Default;

  void InitGUI();
  void OnChangeLanguage(const std::string& arg);
  void OnSave(const std::string& arg);
  void RefreshLanguageList();
  void CloseView();
  void Unload();
  void HideChild(platform::Transform* tr);
  platform::GameObject* GetOrSpawnChild(platform::Transform* itemParent, int index, platform::GameObject* tmepObj);

  std::map<std::string, platform::Ref<platform::Object>> assets;
  platform::Ref<platform::toolkit::Label> version_lb, tip_lb;
  platform::Ref<platform::Transform> windowTipTr;
  platform::Ref<platform::GameObject> itemTemp;
  platform::Ref<platform::toolkit::ScrollView> scr;

 private:
  // A global reset drops the instance; the next Instance() makes a new one.
  static void ForgetInstance();
  static const bool resetRegistered_;
  static void RequestView();
  void Build(platform::GameObject* view);
};
