#include "platform/assets/ComponentRegistry.h"
#include "platform/toolkit/Toolkit.h"
#include "ui/LumoHtmlLabel.h"
#include "ui/LumoLinkText.h"
#include "ui/UIScrollLabel.h"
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
}
