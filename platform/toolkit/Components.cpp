#include "platform/assets/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/toolkit/Atlas.h"
#include "platform/toolkit/ButtonScale.h"
#include "platform/toolkit/EventListener.h"
#include "platform/toolkit/Kinds.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/MakerComponents.h"
#include "platform/toolkit/ScrollView.h"
#include "platform/toolkit/Slider.h"
#include "platform/toolkit/Sprite.h"
#include "platform/toolkit/Texture.h"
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
      .Field("color", &Sprite::color);
  ComponentRegistry::Register<Texture>("Texture")
      .Field("width", &Texture::width)
      .Field("height", &Texture::height)
      .Field("TextureName", &Texture::savedName_)
      .Field("color", &Texture::color);
  ComponentRegistry::Register<Widget>("Widget")
      .Field("width", &Widget::width)
      .Field("height", &Widget::height)
      .Field("color", &Widget::color);
  ComponentRegistry::Register<Atlas>("Atlas");
  ComponentRegistry::Register<ButtonScale>("ButtonScale")
      .Field("evtKey", &ButtonScale::evtKey)
      .Field("arg", &ButtonScale::arg)
      .Field("soundType", &ButtonScale::soundType)
      .Field("soundArg", &ButtonScale::soundArg);
  ComponentRegistry::Register<Slider>("Slider").Field("value", &Slider::value_);
  ComponentRegistry::Register<ScrollView>("ScrollView").Field("movement", &ScrollView::movement);
  ComponentRegistry::Register<UICamera>("UICamera");
  ComponentRegistry::Register<Click>("Click");
  ComponentRegistry::Register<LongPress>("LongPress");
  ComponentRegistry::Register<UIFold>("UIFold");
  ComponentRegistry::Register<Polygon>("Polygon");
  ComponentRegistry::Register<UIRoot>("UIRoot").Field("manualHeight", &UIRoot::manualHeight);
  ComponentRegistry::Register<EventListener>("EventListener");
  ComponentRegistry::Register<Button>("Button");
  ComponentRegistry::Register<Toggle>("Toggle");
  ComponentRegistry::Register<ProgressBar>("ProgressBar");
  ComponentRegistry::Register<ScrollBar>("ScrollBar");
  ComponentRegistry::Register<InputField>("InputField");
  ComponentRegistry::Register<PopupList>("PopupList");
  ComponentRegistry::Register<Panel>("Panel");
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
