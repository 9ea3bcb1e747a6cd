#include "platform/assets/ComponentRegistry.h"
#include "platform/toolkit/Toolkit.h"
#include "ui/InputNavigator.h"
#include "ui/LumoHtmlLabel.h"
#include "ui/LumoLinkText.h"
#include "ui/UIButtonObjs.h"
#include "ui/UIFollowTarget.h"
#include "ui/UIFollowWorldObject.h"
#include "ui/UIInputField.h"
#include "ui/UIInputPSW.h"
#include "ui/UILayoutGroupN.h"
#include "ui/UIScrollLabel.h"
#include "ui/UITextureFull.h"
#include "ui/UITextureSize.h"
#include "ui/UIWidgetColorSameTime.h"
#include "ui/UiComponents.h"

void RegisterUiComponents() {
  using platform::ComponentRegistry;
  platform::toolkit::RegisterComponents();
  ComponentRegistry::Register<LumoHtmlLabel>("LumoHtmlLabel")
      .Field("text", &LumoHtmlLabel::text)
      .Reference("label", &LumoHtmlLabel::label);
  ComponentRegistry::Register<LumoLinkText>("LumoLinkText")
      .Field("text", &LumoLinkText::text)
      .Field("clickEvent", &LumoLinkText::clickEvent)
      .Field("isUnderLine", &LumoLinkText::isUnderLine)
      .Field("linkColor", &LumoLinkText::linkColor)
      .Field("addHeight", &LumoLinkText::addHeight)
      .Reference("label", &LumoLinkText::label);
  ComponentRegistry::Register<UIScrollLabel>("UIScrollLabel")
      .Field("START_DELAY", &UIScrollLabel::START_DELAY)
      .Field("SPEED_PER_UNIT", &UIScrollLabel::SPEED_PER_UNIT)
      .Field("END_DELAY", &UIScrollLabel::END_DELAY)
      .Reference("originLb", &UIScrollLabel::originLb);
  ComponentRegistry::Register<UITextureFull>("UITextureFull");
  ComponentRegistry::Register<UITextureSize>("UITextureSize")
      .Field("designWidth", &UITextureSize::designWidth)
      .Field("designHeight", &UITextureSize::designHeight)
      .Reference("target", &UITextureSize::target);
  ComponentRegistry::Register<UIWidgetColorSameTime>("UIWidgetColorSameTime")
      .Field("colorStart", &UIWidgetColorSameTime::colorStart)
      .Field("colorEnd", &UIWidgetColorSameTime::colorEnd)
      .Field("durtion", &UIWidgetColorSameTime::durtion)
      .Reference("widget", &UIWidgetColorSameTime::widget);
  ComponentRegistry::Register<UILayoutGroupN>("UILayoutGroupN")
      .Field("verticalSpace", &UILayoutGroupN::verticalSpace)
      .Field("isReset", &UILayoutGroupN::isReset);
  ComponentRegistry::Register<UIFollowTarget>("UIFollowTarget")
      .Field("disableIfInvisible", &UIFollowTarget::disableIfInvisible)
      .Field("destroyWithTarget", &UIFollowTarget::destroyWithTarget)
      .Field("offset", &UIFollowTarget::offset)
      .Reference("target", &UIFollowTarget::target)
      .Reference("gameCamera", &UIFollowTarget::gameCamera)
      .Reference("uiCamera", &UIFollowTarget::uiCamera);
  ComponentRegistry::Register<UIFollowWorldObject>("UIFollowWorldObject");
  {
    auto input = ComponentRegistry::Register<UIInputField>("UIInputField");
    platform::toolkit::InputField::AddSavedFields(input);
    input.Field("patterns", &UIInputField::patterns);
  }
  ComponentRegistry::Register<UIInputPSW>("UIInputPSW")
      .Field("isShow", &UIInputPSW::isShow)
      .Reference("input", &UIInputPSW::input);
  // The object sets are lists of references, set by code.
  ComponentRegistry::Register<UIButtonObjs>("UIButtonObjs");
  ComponentRegistry::Register<InputNavigator>("InputNavigator");
}
