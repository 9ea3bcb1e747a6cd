#include "platform/assets/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/toolkit/Atlas.h"
#include "platform/toolkit/BasicSprite.h"
#include "platform/toolkit/Button.h"
#include "platform/toolkit/ButtonScale.h"
#include "platform/toolkit/EventListener.h"
#include "platform/toolkit/Kinds.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/MakerComponents.h"
#include "platform/toolkit/Panel.h"
#include "platform/toolkit/ScrollView.h"
#include "platform/toolkit/Slider.h"
#include "platform/toolkit/Sprite.h"
#include "platform/toolkit/Texture.h"
#include "platform/toolkit/Toggle.h"
#include "platform/toolkit/Widget.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/UICamera.h"
#include "platform/toolkit/UIRoot.h"

namespace platform::toolkit {

void RegisterComponents() {
  physics::RegisterComponents();
  ComponentRegistry::Register<Label>("Label")
      .Field("width", &Label::width)
      .Field("height", &Label::height)
      .Field("text", &Label::text_)
      .Field("fontSize", &Label::fontSize)
      .Field("spacingX", &Label::spacingX)
      .Field("spacingY", &Label::spacingY)
      .Field("overflowMethod", &Label::overflowMethod)
      .Field("pivot", &Label::pivot)
      .Field("depth", &Label::depth)
      .Field("effectStyle", &Label::effectStyle)
      .Field("effectColor", &Label::effectColor)
      .Field("isGray", &Label::isGray)
      .Field("grayColor", &Label::grayColor)
      .Field("autoResizeBoxCollider", &Label::autoResizeBoxCollider)
      .Field("color", &Label::color);
  ComponentRegistry::Register<Sprite>("Sprite")
      .Field("width", &Sprite::width)
      .Field("height", &Sprite::height)
      .Field("atlasName", &Sprite::savedAtlas_)
      .Field("color", &Sprite::color)
      .Field("pivot", &Sprite::pivot)
      .Field("depth", &Sprite::depth)
      .Field("type", &Sprite::type)
      .Field("fillDirection", &Sprite::fillDirection)
      .Field("fillAmount", &Sprite::fillAmount)
      .Field("invert", &Sprite::invert)
      .Field("spriteName", &Sprite::spriteName)
      .Field("Radius", &Sprite::Radius);
  ComponentRegistry::Register<Texture>("Texture")
      .Field("width", &Texture::width)
      .Field("height", &Texture::height)
      .Field("TextureName", &Texture::savedName_)
      .Field("color", &Texture::color)
      .Field("pivot", &Texture::pivot)
      .Field("depth", &Texture::depth)
      .Field("type", &Texture::type)
      .Field("fillDirection", &Texture::fillDirection)
      .Field("fillAmount", &Texture::fillAmount)
      .Field("invert", &Texture::invert)
      .Field("Radius", &Texture::Radius);
  ComponentRegistry::Register<Widget>("Widget")
      .Field("width", &Widget::width)
      .Field("height", &Widget::height)
      .Field("color", &Widget::color)
      .Field("pivot", &Widget::pivot)
      .Field("depth", &Widget::depth);
  ComponentRegistry::Register<Atlas>("Atlas");
  ComponentRegistry::Register<ButtonScale>("ButtonScale")
      .Field("evtKey", &ButtonScale::evtKey)
      .Field("arg", &ButtonScale::arg)
      .Field("soundType", &ButtonScale::soundType)
      .Field("soundArg", &ButtonScale::soundArg)
      .Field("isScaleHover", &ButtonScale::isScaleHover)
      .Field("ClickSp", &ButtonScale::ClickSp)
      .Field("isUseScale", &ButtonScale::isUseScale)
      .Field("hover", &ButtonScale::hover)
      .Field("pressed", &ButtonScale::pressed)
      .Field("duration", &ButtonScale::duration)
      .Reference("tweenTarget", &ButtonScale::tweenTarget);
  ComponentRegistry::Register<Slider>("Slider").Field("value", &Slider::value_);
  ComponentRegistry::Register<ScrollView>("ScrollView").Field("movement", &ScrollView::movement);
  ComponentRegistry::Register<UICamera>("UICamera");
  ComponentRegistry::Register<Click>("Click").Field("arg", &Click::arg).Field("evtKey", &Click::evtKey);
  ComponentRegistry::Register<Press>("Press")
      .Field("pressArg", &Press::pressArg)
      .Field("pressKey", &Press::pressKey)
      .Field("time", &Press::time);
  ComponentRegistry::Register<OpenEventOnClickURL>("OpenEventOnClickURL");
  ComponentRegistry::Register<UIRectOnClick>("UIRectOnClick").Field("checkArea", &UIRectOnClick::checkArea);
  ComponentRegistry::Register<LongPress>("LongPress")
      .Field("time", &LongPress::time)
      .Field("pressArg", &LongPress::pressArg)
      .Field("pressKey", &LongPress::pressKey)
      .Field("releaseArg", &LongPress::releaseArg)
      .Field("releaseKey", &LongPress::releaseKey);
  ComponentRegistry::Register<LongPressChoice>("LongPressChoice")
      .Field("time", &LongPressChoice::time)
      .Field("onPressTime", &LongPressChoice::onPressTime)
      .Field("pressArg", &LongPressChoice::pressArg)
      .Field("pressKey", &LongPressChoice::pressKey)
      .Field("releaseArg", &LongPressChoice::releaseArg)
      .Field("releaseKey", &LongPressChoice::releaseKey);
  ComponentRegistry::Register<UIFold>("UIFold");
  ComponentRegistry::Register<Polygon>("Polygon");
  ComponentRegistry::Register<UIRoot>("UIRoot").Field("manualHeight", &UIRoot::manualHeight);
  ComponentRegistry::Register<EventListener>("EventListener");
  ComponentRegistry::Register<ButtonColor>("ButtonColor")
      .Field("arg", &ButtonColor::arg)
      .Field("evtKey", &ButtonColor::evtKey)
      .Field("soundArg", &ButtonColor::soundArg)
      .Field("soundType", &ButtonColor::soundType);
  ComponentRegistry::Register<Button>("Button")
      .Field("arg", &Button::arg)
      .Field("evtKey", &Button::evtKey)
      .Field("soundArg", &Button::soundArg)
      .Field("soundType", &Button::soundType);
  ComponentRegistry::Register<Toggle>("Toggle")
      .Field("arg", &Toggle::arg)
      .Field("evtKey", &Toggle::evtKey)
      .Field("soundArg", &Toggle::soundArg)
      .Field("soundType", &Toggle::soundType)
      .Field("value", &Toggle::value_);
  ComponentRegistry::Register<ProgressBar>("ProgressBar");
  ComponentRegistry::Register<ScrollBar>("ScrollBar");
  ComponentRegistry::Register<InputField>("InputField");
  ComponentRegistry::Register<PopupList>("PopupList");
  ComponentRegistry::Register<Panel>("Panel")
      .Field("renderQueue", &Panel::renderQueue)
      .Field("startingRenderQueue", &Panel::startingRenderQueue)
      .Field("IgoreZ", &Panel::IgoreZ)
      .Field("depth", &Panel::depth);
  ComponentRegistry::Register<Grid>("Grid");
  ComponentRegistry::Register<Table>("Table");
  ComponentRegistry::Register<WrapContent>("WrapContent");
  ComponentRegistry::Register<CenterOnChild>("CenterOnChild");
  ComponentRegistry::Register<DragScrollView>("DragScrollView");
  ComponentRegistry::Register<DragDropItem>("DragDropItem");
  ComponentRegistry::Register<SpriteAnimation>("SpriteAnimation");
  ComponentRegistry::Register<TweenAlpha>("TweenAlpha");
  ComponentRegistry::Register<TweenScale>("TweenScale");
  ComponentRegistry::Register<TweenPosition>("TweenPosition");
  ComponentRegistry::Register<TweenColor>("TweenColor");
  ComponentRegistry::Register<TweenRotation>("TweenRotation");
}

}  // namespace platform::toolkit
