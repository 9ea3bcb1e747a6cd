/*
 * Fills the component registry with the toolkit's types. Each chain names a type by a string and
 * then binds further strings to its members, with Field for values and Reference for links such as
 * ButtonScale's tweenTarget. The strings are independent of the C++ names, and a few differ from
 * the member they bind. Members that only hold running state, such as the progress of a tween in
 * ButtonScale, are not bound.
 */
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
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/UICamera.h"
#include "platform/toolkit/UIRoot.h"
#include "platform/toolkit/Widget.h"

namespace platform::toolkit {

// A member that is renamed or removed breaks the build here, but a changed string does not: it
// compiles and the registry simply knows the field by another name. Change a string only together
// with whatever uses it.
void RegisterComponents() {
  // The physics types are registered by their own function of the same name. The qualifier
  // matters: without it this line would call the function it stands in, without end.
  physics::RegisterComponents();
  // The key "text" binds the stored text_, not set_text, so anything the setter does beyond
  // storing the text is not part of this binding.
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
  // The key "atlasName" binds savedAtlas_; the two names differ, so search for both when changing
  // either. "Radius" is written with a capital, unlike the keys around it, here and in Texture.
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
  // The name of the picture is bound from savedName_ under "TextureName". The fill keys, from
  // "type" to "invert", match those of Sprite, but each type lists them for itself.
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
  // These five keys also appear in the chains of Label, Sprite and Texture, each bound through its
  // own class. Nothing in this function shares them, so a new common key has to be added to each
  // chain.
  ComponentRegistry::Register<Widget>("Widget")
      .Field("width", &Widget::width)
      .Field("height", &Widget::height)
      .Field("color", &Widget::color)
      .Field("pivot", &Widget::pivot)
      .Field("depth", &Widget::depth);
  // Registered by name alone: the type is known to the registry, but no field of it is bound here.
  ComponentRegistry::Register<Atlas>("Atlas");
  // SourceSp is not bound because Start takes it from the object's sprite, and clickCallBack is a
  // function that code has to set. When tweenTarget stays empty, the button scales its own
  // transform.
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
  // The two scroll bars are other components, so they are bound as references, while the numbers
  // and the event strings are plain fields.
  ComponentRegistry::Register<ScrollView>("ScrollView")
      .Field("movement", &ScrollView::movement)
      .Field("dragEffect", &ScrollView::dragEffect)
      .Field("restrictWithinPanel", &ScrollView::restrictWithinPanel)
      .Field("scrollWheelFactor", &ScrollView::scrollWheelFactor)
      .Field("arg", &ScrollView::arg)
      .Field("evtKey", &ScrollView::evtKey)
      .Reference("horizontalScrollBar", &ScrollView::horizontalScrollBar)
      .Reference("verticalScrollBar", &ScrollView::verticalScrollBar);
  ComponentRegistry::Register<UICamera>("UICamera");
  // Binds the two strings of the report, not the activate and deactivate lists.
  ComponentRegistry::Register<Click>("Click").Field("arg", &Click::arg).Field("evtKey", &Click::evtKey);
  // Leaves out pressed and durTime, which change while the component runs: the first follows the
  // touch, the second holds the time of the last report.
  ComponentRegistry::Register<Press>("Press")
      .Field("pressArg", &Press::pressArg)
      .Field("pressKey", &Press::pressKey)
      .Field("time", &Press::time);
  // Has no key or argument to bind: both come from the link that is clicked.
  ComponentRegistry::Register<OpenEventOnClickURL>("OpenEventOnClickURL");
  ComponentRegistry::Register<UIRectOnClick>("UIRectOnClick").Field("checkArea", &UIRectOnClick::checkArea);
  // Two pairs of argument and key, one for the press and one for the release, so either can be set
  // without the other.
  ComponentRegistry::Register<LongPress>("LongPress")
      .Field("time", &LongPress::time)
      .Field("pressArg", &LongPress::pressArg)
      .Field("pressKey", &LongPress::pressKey)
      .Field("releaseArg", &LongPress::releaseArg)
      .Field("releaseKey", &LongPress::releaseKey);
  // Repeats the five keys of LongPress and adds onPressTime.
  ComponentRegistry::Register<LongPressChoice>("LongPressChoice")
      .Field("time", &LongPressChoice::time)
      .Field("onPressTime", &LongPressChoice::onPressTime)
      .Field("pressArg", &LongPressChoice::pressArg)
      .Field("pressKey", &LongPressChoice::pressKey)
      .Field("releaseArg", &LongPressChoice::releaseArg)
      .Field("releaseKey", &LongPressChoice::releaseKey);
  // The speeds are called openSpeed and foldSpeed here but speedOpen and speedFold in
  // UIFoldListSort. The keys of one type do not fit the other.
  ComponentRegistry::Register<UIFold>("UIFold")
      .Field("delayTime", &UIFold::delayTime)
      .Field("ignoreTimeScale", &UIFold::ignoreTimeScale)
      .Field("isSameSize", &UIFold::isSameSize)
      .Field("openSpeed", &UIFold::openSpeed)
      .Field("foldSpeed", &UIFold::foldSpeed);
  ComponentRegistry::Register<UIFoldListSort>("UIFoldListSort")
      .Field("delayTime", &UIFoldListSort::delayTime)
      .Field("ignoreTimeScale", &UIFoldListSort::ignoreTimeScale)
      .Field("isSameSize", &UIFoldListSort::isSameSize)
      .Field("speedOpen", &UIFoldListSort::speedOpen)
      .Field("speedFold", &UIFoldListSort::speedFold)
      .Field("switchDelayTime", &UIFoldListSort::switchDelayTime)
      .Field("isOpen", &UIFoldListSort::isOpen);
  // The string repeats the spelling of the class. Correcting one of them alone would make the
  // registered name and the type differ.
  ComponentRegistry::Register<UIInfoFlod>("UIInfoFlod");
  // Opening and folding are given here as openTime and foldTime, where the two fold types above
  // have speeds, so values cannot be carried over from one to the other.
  ComponentRegistry::Register<UIScrollViewFold>("UIScrollViewFold")
      .Field("delayTime", &UIScrollViewFold::delayTime)
      .Field("openTime", &UIScrollViewFold::openTime)
      .Field("foldTime", &UIScrollViewFold::foldTime)
      .Field("cellSize", &UIScrollViewFold::cellSize)
      .Field("cellFoldSize", &UIScrollViewFold::cellFoldSize);
  // The two materials are bound with Field, like the numbers, and not with Reference.
  ComponentRegistry::Register<Polygon>("Polygon")
      .Field("rotate", &Polygon::rotate)
      .Field("muti", &Polygon::muti)
      .Field("hp", &Polygon::hp)
      .Field("phyAtk", &Polygon::phyAtk)
      .Field("phyDef", &Polygon::phyDef)
      .Field("spcAtk", &Polygon::spcAtk)
      .Field("spcDef", &Polygon::spcDef)
      .Field("speed", &Polygon::speed)
      .Field("del", &Polygon::del)
      .Field("renderQueue", &Polygon::renderQueue)
      .Field("lineMat", &Polygon::lineMat)
      .Field("meshMat", &Polygon::meshMat);
  ComponentRegistry::Register<UIRoot>("UIRoot")
      .Field("scalingStyle", &UIRoot::scalingStyle)
      .Field("manualWidth", &UIRoot::manualWidth)
      .Field("manualHeight", &UIRoot::manualHeight)
      .Field("minimumHeight", &UIRoot::minimumHeight)
      .Field("maximumHeight", &UIRoot::maximumHeight)
      .Field("fitWidth", &UIRoot::fitWidth)
      .Field("fitHeight", &UIRoot::fitHeight);
  // Only the argument is bound; unlike the buttons below, this chain has no evtKey.
  ComponentRegistry::Register<EventListener>("EventListener").Field("arg", &EventListener::arg);
  ComponentRegistry::Register<ButtonColor>("ButtonColor")
      .Field("arg", &ButtonColor::arg)
      .Field("evtKey", &ButtonColor::evtKey)
      .Field("soundArg", &ButtonColor::soundArg)
      .Field("soundType", &ButtonColor::soundType);
  // The same four keys as ButtonColor. The onClick handlers are not among them: they are
  // functions, added in code.
  ComponentRegistry::Register<Button>("Button")
      .Field("arg", &Button::arg)
      .Field("evtKey", &Button::evtKey)
      .Field("soundArg", &Button::soundArg)
      .Field("soundType", &Button::soundType);
  // Adds the state to the four keys of the buttons. value() is the accessor, so the key "value"
  // has to bind the member value_ behind it.
  ComponentRegistry::Register<Toggle>("Toggle")
      .Field("arg", &Toggle::arg)
      .Field("evtKey", &Toggle::evtKey)
      .Field("soundArg", &Toggle::soundArg)
      .Field("soundType", &Toggle::soundType)
      .Field("value", &Toggle::value_);
  // The thumb and the two widgets are references to other parts of the bar; the rest are plain
  // values, with "value" bound to value_.
  ComponentRegistry::Register<ProgressBar>("ProgressBar")
      .Field("value", &ProgressBar::value_)
      .Field("arg", &ProgressBar::arg)
      .Field("evtKey", &ProgressBar::evtKey)
      .Field("smoothSpeed", &ProgressBar::smoothSpeed)
      .Reference("thumb", &ProgressBar::thumb)
      .Reference("foregroundWidget", &ProgressBar::foregroundWidget)
      .Reference("backgroundWidget", &ProgressBar::backgroundWidget);
  ComponentRegistry::Register<ScrollBar>("ScrollBar");
  {
    // InputField adds its own fields, so a new one belongs in AddSavedFields and not in a chain
    // here. The registration needs a name to be passed on, and the braces keep that name out of
    // the rest of the function.
    auto input = ComponentRegistry::Register<InputField>("InputField");
    InputField::AddSavedFields(input);
  }
  // Three separate pairs of key and argument: the plain one, one with the prefix show_ and one
  // with close_. The spelling of "backgroudItemSprite" is the same in the string and in the
  // member, and both have to stay in step.
  ComponentRegistry::Register<PopupList>("PopupList")
      .Field("items", &PopupList::items)
      .Field("textColor", &PopupList::textColor)
      .Field("fontSize", &PopupList::fontSize)
      .Field("arg", &PopupList::arg)
      .Field("evtKey", &PopupList::evtKey)
      .Field("show_evtKey", &PopupList::show_evtKey)
      .Field("show_arg", &PopupList::show_arg)
      .Field("close_evtKey", &PopupList::close_evtKey)
      .Field("close_arg", &PopupList::close_arg)
      .Field("backItemGo", &PopupList::backItemGo)
      .Field("IsChangeLbColor", &PopupList::IsChangeLbColor)
      .Field("lbColor", &PopupList::lbColor)
      .Field("backgroudItemSprite", &PopupList::backgroudItemSprite)
      .Field("highlightSprite", &PopupList::highlightSprite);
  // "IgoreZ" is spelled like its member. The string is what the registry knows, so a corrected
  // spelling would be a different field.
  ComponentRegistry::Register<Panel>("Panel")
      .Field("renderQueue", &Panel::renderQueue)
      .Field("startingRenderQueue", &Panel::startingRenderQueue)
      .Field("IgoreZ", &Panel::IgoreZ)
      .Field("clipping", &Panel::clipping)
      .Field("baseClipCenter", &Panel::baseClipCenter)
      .Field("baseClipSize", &Panel::baseClipSize)
      .Field("clipOffset", &Panel::clipOffset)
      .Field("clipSoftness", &Panel::clipSoftness)
      .Field("depth", &Panel::depth);
  ComponentRegistry::Register<Grid>("Grid")
      .Field("arrangement", &Grid::arrangement)
      .Field("sorting", &Grid::sorting)
      .Field("maxPerLine", &Grid::maxPerLine)
      .Field("cellWidth", &Grid::cellWidth)
      .Field("cellHeight", &Grid::cellHeight)
      .Field("hideInactive", &Grid::hideInactive)
      .Field("keepWithinPanel", &Grid::keepWithinPanel);
  // Table has padding as its only key and none of Grid's cell sizes or limits.
  ComponentRegistry::Register<Table>("Table").Field("padding", &Table::padding);
  ComponentRegistry::Register<WrapContent>("WrapContent");
  ComponentRegistry::Register<CenterOnChild>("CenterOnChild");
  ComponentRegistry::Register<DragScrollView>("DragScrollView").Reference("scrollView", &DragScrollView::scrollView);
  // Five event keys, from the start of a drag to its release, but a single arg for all of them, so
  // only the key can tell the events apart.
  ComponentRegistry::Register<DragDropItem>("DragDropItem")
      .Field("restriction", &DragDropItem::restriction)
      .Field("cloneOnDrag", &DragDropItem::cloneOnDrag)
      .Field("interactable", &DragDropItem::interactable)
      .Field("pressAndHoldDelay", &DragDropItem::pressAndHoldDelay)
      .Field("arg", &DragDropItem::arg)
      .Field("DragStartEvtKey", &DragDropItem::DragStartEvtKey)
      .Field("DragCloneStartOriginalEvtKey", &DragDropItem::DragCloneStartOriginalEvtKey)
      .Field("DraggingEvtKey", &DragDropItem::DraggingEvtKey)
      .Field("DragEndEvtKey", &DragDropItem::DragEndEvtKey)
      .Field("DragReleaseEvtKey", &DragDropItem::DragReleaseEvtKey)
      .Field("startMove", &DragDropItem::startMove)
      .Field("scaleVec", &DragDropItem::scaleVec)
      .Field("isExchange", &DragDropItem::isExchange)
      .Reference("root", &DragDropItem::root);
  // The target is another object, hence a reference and no plain field.
  ComponentRegistry::Register<DragDropContainer>("DragDropContainer")
      .Reference("reparentTarget", &DragDropContainer::reparentTarget);
  ComponentRegistry::Register<DragDropSurface>("DragDropSurface");
  ComponentRegistry::Register<SpriteAnimation>("SpriteAnimation")
      .Field("framesPerSecond", &SpriteAnimation::framesPerSecond)
      .Field("loop", &SpriteAnimation::loop)
      .Field("arg", &SpriteAnimation::arg)
      .Field("evtKey", &SpriteAnimation::evtKey)
      .Field("namePrefix", &SpriteAnimation::namePrefix);
  // The five tween types from here on bind the same nine keys, and only the class behind them
  // changes. The pair with the prefix DelayEnd_ is separate from the plain evtKey and arg. A key
  // meant for all tweens has to be added five times.
  ComponentRegistry::Register<TweenAlpha>("TweenAlpha")
      .Field("from", &TweenAlpha::from)
      .Field("to", &TweenAlpha::to)
      .Field("style", &TweenAlpha::style)
      .Field("delay", &TweenAlpha::delay)
      .Field("duration", &TweenAlpha::duration)
      .Field("arg", &TweenAlpha::arg)
      .Field("evtKey", &TweenAlpha::evtKey)
      .Field("DelayEnd_evtKey", &TweenAlpha::DelayEnd_evtKey)
      .Field("DelayEnd_arg", &TweenAlpha::DelayEnd_arg);
  ComponentRegistry::Register<TweenScale>("TweenScale")
      .Field("from", &TweenScale::from)
      .Field("to", &TweenScale::to)
      .Field("style", &TweenScale::style)
      .Field("delay", &TweenScale::delay)
      .Field("duration", &TweenScale::duration)
      .Field("arg", &TweenScale::arg)
      .Field("evtKey", &TweenScale::evtKey)
      .Field("DelayEnd_evtKey", &TweenScale::DelayEnd_evtKey)
      .Field("DelayEnd_arg", &TweenScale::DelayEnd_arg);
  ComponentRegistry::Register<TweenPosition>("TweenPosition")
      .Field("from", &TweenPosition::from)
      .Field("to", &TweenPosition::to)
      .Field("style", &TweenPosition::style)
      .Field("delay", &TweenPosition::delay)
      .Field("duration", &TweenPosition::duration)
      .Field("arg", &TweenPosition::arg)
      .Field("evtKey", &TweenPosition::evtKey)
      .Field("DelayEnd_evtKey", &TweenPosition::DelayEnd_evtKey)
      .Field("DelayEnd_arg", &TweenPosition::DelayEnd_arg);
  ComponentRegistry::Register<TweenColor>("TweenColor")
      .Field("from", &TweenColor::from)
      .Field("to", &TweenColor::to)
      .Field("style", &TweenColor::style)
      .Field("delay", &TweenColor::delay)
      .Field("duration", &TweenColor::duration)
      .Field("arg", &TweenColor::arg)
      .Field("evtKey", &TweenColor::evtKey)
      .Field("DelayEnd_evtKey", &TweenColor::DelayEnd_evtKey)
      .Field("DelayEnd_arg", &TweenColor::DelayEnd_arg);
  // The type stands in the template argument, in the string and in each member pointer. When a
  // chain is copied for a new type, all of them have to change, since the compiler does not
  // compare the string with the type.
  ComponentRegistry::Register<TweenRotation>("TweenRotation")
      .Field("from", &TweenRotation::from)
      .Field("to", &TweenRotation::to)
      .Field("style", &TweenRotation::style)
      .Field("delay", &TweenRotation::delay)
      .Field("duration", &TweenRotation::duration)
      .Field("arg", &TweenRotation::arg)
      .Field("evtKey", &TweenRotation::evtKey)
      .Field("DelayEnd_evtKey", &TweenRotation::DelayEnd_evtKey)
      .Field("DelayEnd_arg", &TweenRotation::DelayEnd_arg);
}

}  // namespace platform::toolkit
