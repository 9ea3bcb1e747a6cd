// Lua bindings of the toolkit: the widgets' members scripts set and read,
// the touch components, the UI event record, and the material a widget
// field hands over.

#include <stdexcept>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationCurveLua.h"
#include "platform/lua/Bind.h"
#include "platform/lua/EngineTypes.h"
#include "platform/toolkit/BasicSprite.h"
#include "platform/toolkit/Button.h"
#include "platform/toolkit/ButtonScale.h"
#include "platform/toolkit/DragDropItem.h"
#include "platform/toolkit/EventArgs.h"
#include "platform/toolkit/EventListener.h"
#include "platform/toolkit/Grid.h"
#include "platform/toolkit/InputField.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/MakerComponents.h"
#include "platform/toolkit/Material.h"
#include "platform/toolkit/Panel.h"
#include "platform/toolkit/PopupList.h"
#include "platform/toolkit/ProgressBar.h"
#include "platform/toolkit/ScrollView.h"
#include "platform/toolkit/Sprite.h"
#include "platform/toolkit/SpriteAnimation.h"
#include "platform/toolkit/Texture.h"
#include "platform/toolkit/Toggle.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/Tweener.h"
#include "platform/toolkit/UIFoldLua.h"
#include "platform/toolkit/Widget.h"

namespace platform::toolkit {

namespace {

// Marked noreturn so that the lambdas below, which promise a shared_ptr, can end in this call
// without a return statement.
[[noreturn]] void RefuseEventArgs() { throw std::invalid_argument("invalid arguments to ctor method: EventArgs.New"); }

// A record is made with no arguments or with all four; std::any in the other overloads stands for
// a value of whatever type. So EventArgs.New("SCROLL", "s") meets the overload of two and gets the
// refusal instead of a half-filled record.
void BindEventArgs(lua::LuaState& s) {
  using A = std::any;
  lua::Class<EventArgs>(s, "EventArgs")
      .Field("luaTbl", &EventArgs::luaTbl)
      .Field("evtKey", &EventArgs::evtKey)
      .Field("arg", &EventArgs::arg)
      .Field("obj", &EventArgs::obj)
      .Static("New", [] { return std::make_shared<EventArgs>(); })
      .Static("New",
              [](std::string evtKey, std::string arg, GameObject* obj, lua::LuaTable tbl) {
                return std::make_shared<EventArgs>(std::move(evtKey), std::move(arg), obj, std::move(tbl));
              })
      // Every other count (and a four-argument call of other types) is
      // refused with the one message scripts know.
      .Static("New", [](A) -> std::shared_ptr<EventArgs> { RefuseEventArgs(); })
      .Static("New", [](A, A) -> std::shared_ptr<EventArgs> { RefuseEventArgs(); })
      .Static("New", [](A, A, A) -> std::shared_ptr<EventArgs> { RefuseEventArgs(); })
      .Static("New", [](A, A, A, A) -> std::shared_ptr<EventArgs> { RefuseEventArgs(); })
      .Static("New", [](A, A, A, A, A) -> std::shared_ptr<EventArgs> { RefuseEventArgs(); })
      .Static("New", [](A, A, A, A, A, A) -> std::shared_ptr<EventArgs> { RefuseEventArgs(); });
}

void BindTouch(lua::LuaState& s) {
  lua::Enum<PressStatus>(s, "PressStatus",
                         {{"None", PressStatus::None},
                          {"Press", PressStatus::Press},
                          {"Click", PressStatus::Click},
                          {"LongPress", PressStatus::LongPress},
                          {"Drag", PressStatus::Drag}});
  // OnClick goes through a lambda that takes a Click&, so the bound function names this class
  // whichever base declares the method. A script can set off the click without a touch.
  lua::Class<Click>(s, "Click")
      .Base<Behaviour>()
      .Field("arg", &Click::arg)
      .Field("evtKey", &Click::evtKey)
      .Field("activate", &Click::activate)
      .Field("deactivate", &Click::deactivate)
      .Method("OnClick", [](Click& c) { c.OnClick(); });
  // The callback types are offered as functions that return what they were given: the binding
  // turns the Lua function into the C++ callback on the way in, and the script can store the
  // result in a callback field. Awake and Update are bound too, so a script can run them itself.
  lua::Class<UIRectOnClick>(s, "UIRectOnClick")
      .Base<Behaviour>()
      .Field("status", &UIRectOnClick::status)
      .Field("pressPos", &UIRectOnClick::pressPos)
      .Field("nowPos", &UIRectOnClick::nowPos)
      .Field("lastPos", &UIRectOnClick::lastPos)
      .Field("checkArea", &UIRectOnClick::checkArea)
      .Field("pressTime", &UIRectOnClick::pressTime)
      .Field("isOnClick", &UIRectOnClick::isOnClick)
      .Field("switch_callBack", &UIRectOnClick::switch_callBack)
      .Field("touchChange_callback", &UIRectOnClick::touchChange_callback)
      .Method("Init", &UIRectOnClick::Init)
      .Method("CheckPress", &UIRectOnClick::CheckPress)
      .Method("ResetStatus", &UIRectOnClick::ResetStatus)
      .Method("Awake", [](UIRectOnClick& c) { c.Awake(); })
      .Method("Update", [](UIRectOnClick& c) { c.Update(); })
      // The callback types, made from Lua functions.
      .Static("OnSwitchStatus", [](UIRectOnClick::OnSwitchStatus f) { return f; })
      .Static("OnDrag", [](UIRectOnClick::OnDrag f) { return f; });
  // Binds the members two classes have in common. The class cannot be deduced from the name
  // argument, so the calls below spell it out through operator(). The binder is returned so that a
  // caller can add further members, and s is held by reference, so the lambda must not outlive
  // this function.
  auto longPress = [&s]<class T>(const char* name) {
    return lua::Class<T>(s, name)
        .template Base<Behaviour>()
        .Field("time", &T::time)
        .Field("pressArg", &T::pressArg)
        .Field("pressLuaTbl", &T::pressLuaTbl)
        .Field("pressKey", &T::pressKey)
        .Field("releaseArg", &T::releaseArg)
        .Field("releaseLuaTbl", &T::releaseLuaTbl)
        .Field("releaseKey", &T::releaseKey)
        .Field("pressTime", &T::pressTime)
        .Field("longPress", &T::longPress)
        .Field("pressed", &T::pressed);
  };
  longPress.operator()<LongPress>("LongPress");
  // LongPressChoice names Behaviour as its base here, not LongPress, so it gets the shared members
  // through the helper and adds three more.
  longPress.operator()<LongPressChoice>("LongPressChoice")
      .Field("onPressTime", &LongPressChoice::onPressTime)
      .Field("touch_pos", &LongPressChoice::touch_pos)
      .Method("Reset", &LongPressChoice::Reset);
}

// Base classes are bound before the classes that name them: Widget before Label and BasicSprite,
// BasicSprite before Sprite and Texture, ButtonColor before Button. A Field names a data member,
// while a Property runs the getter and setter given, so a member whose change has effects belongs
// in a Property.
void BindWidgets(lua::LuaState& s) {
  lua::Class<Material>(s, "Material")
      .ReadOnly("name", [](const Material& m) { return m.name(); })
      .Method("HasProperty", [](const Material& m, const std::string& p) { return m.HasProperty(p); });
  // Of these members, alpha alone goes through a setter when written; the other four are stored as
  // they come.
  lua::Class<Widget>(s, "Widget")
      .Base<Behaviour>()
      .Field("width", &Widget::width)
      .Field("height", &Widget::height)
      .Field("color", &Widget::color)
      .Field("depth", &Widget::depth)
      .Property("alpha", &Widget::alpha, &Widget::set_alpha);
  // The text goes through set_text, not straight to a member, since a label's text has to pass the
  // installed text filter.
  lua::Class<Label>(s, "Label")
      .Base<Widget>()
      .Property(
          "text", [](const Label& l) { return l.text(); }, [](Label& l, const std::string& v) { l.set_text(v); })
      .Field("fontSize", &Label::fontSize)
      .Field("isGray", &Label::isGray)
      .Field("grayColor", &Label::grayColor)
      .Method("GetTextSize",
              [](Label& l, const std::string& content, bool resizeH) { return l.GetTextSize(content, resizeH); });
  lua::Class<BasicSprite>(s, "BasicSprite").Base<Widget>().Field("Radius", &BasicSprite::Radius);
  // Writing atlasName is a request, not a store, and reading it gives the atlas the sprite has
  // now. A sprite on atlas "a" that is set to "b" still reports "a" until the bundle of "b"
  // arrives, and goes on reporting it if the load fails.
  lua::Class<Sprite>(s, "Sprite")
      .Base<BasicSprite>()
      .Field("spriteName", &Sprite::spriteName)
      .Property("atlasName", &Sprite::atlasName, &Sprite::set_atlasName);
  // Writing TextureName keeps the widget's size; calling SetTextureByName with true takes the size
  // of the texture that arrives. The name read back is that of the texture held now, so it can lag
  // behind a request.
  lua::Class<Texture>(s, "Texture")
      .Base<BasicSprite>()
      .Property("TextureName", &Texture::TextureName, &Texture::set_TextureName)
      .Method("SetTextureByName", &Texture::SetTextureByName);
  lua::Class<ButtonColor>(s, "ButtonColor")
      .Base<Behaviour>()
      .Field("arg", &ButtonColor::arg)
      .Field("evtKey", &ButtonColor::evtKey)
      .Field("soundArg", &ButtonColor::soundArg)
      .Field("soundType", &ButtonColor::soundType)
      .Property("isEnabled", &ButtonColor::isEnabled, &ButtonColor::set_isEnabled);
  // Adds no members: a button gets its own name in Lua and takes the rest from ButtonColor.
  lua::Class<Button>(s, "Button").Base<ButtonColor>();
  // ButtonScale has Behaviour as its base, so the event, sound and isEnabled members it shares by
  // name with ButtonColor are bound again here.
  lua::Class<ButtonScale>(s, "ButtonScale")
      .Base<Behaviour>()
      .Field("arg", &ButtonScale::arg)
      .Field("evtKey", &ButtonScale::evtKey)
      .Field("isScaleHover", &ButtonScale::isScaleHover)
      .Field("ClickSp", &ButtonScale::ClickSp)
      .Field("isUseScale", &ButtonScale::isUseScale)
      .Field("soundType", &ButtonScale::soundType)
      .Field("soundArg", &ButtonScale::soundArg)
      .Field("clickCallBack", &ButtonScale::clickCallBack)
      .Property("isEnabled", &ButtonScale::isEnabled, &ButtonScale::set_isEnabled);
  // A write to value goes through set_value: a different value runs the change handlers, the same
  // value does nothing. Neither sends evtKey or plays the sound, as those belong to OnClick, which
  // is not bound here.
  lua::Class<Toggle>(s, "Toggle")
      .Base<Behaviour>()
      .Field("arg", &Toggle::arg)
      .Field("evtKey", &Toggle::evtKey)
      .Field("soundType", &Toggle::soundType)
      .Field("soundArg", &Toggle::soundArg)
      .Property("value", &Toggle::value, &Toggle::set_value);
  // Scripts reach the member by this exact spelling, so the string has to stay as it is even if
  // the C++ member is renamed.
  lua::Class<Panel>(s, "Panel").Base<Behaviour>().Field("IgoreZ", &Panel::IgoreZ);
}

// Tweener comes first because the five tweens after it take it as their base. A Property given
// only a getter, such as tweenFactor, isDragging, isOpen or frameIndex, is there to be read, not
// assigned.
void BindAnimated(lua::LuaState& s) {
  lua::Class<Tweener>(s, "Tweener")
      .Base<Behaviour>()
      .Field("luaTbl", &Tweener::luaTbl)
      .Field("arg", &Tweener::arg)
      .Field("evtKey", &Tweener::evtKey)
      .Field("DelayEnd_evtKey", &Tweener::DelayEnd_evtKey)
      .Field("DelayEnd_arg", &Tweener::DelayEnd_arg)
      .Field("over_callBack", &Tweener::over_callBack)
      .Field("DelayEnd", &Tweener::DelayEnd)
      .Field("delay", &Tweener::delay)
      .Field("duration", &Tweener::duration)
      .Property("tweenFactor", &Tweener::tweenFactor)
      .Method("ResetToBeginning", &Tweener::ResetToBeginning)
      .Method("PlayForward", &Tweener::PlayForward)
      .Method("PlayReverse", &Tweener::PlayReverse);
  lua::Class<TweenPosition>(s, "TweenPosition")
      .Base<Tweener>()
      .Field("from", &TweenPosition::from)
      .Field("to", &TweenPosition::to);
  lua::Class<TweenScale>(s, "TweenScale").Base<Tweener>().Field("from", &TweenScale::from).Field("to", &TweenScale::to);
  lua::Class<TweenAlpha>(s, "TweenAlpha").Base<Tweener>().Field("from", &TweenAlpha::from).Field("to", &TweenAlpha::to);
  lua::Class<TweenColor>(s, "TweenColor").Base<Tweener>().Field("from", &TweenColor::from).Field("to", &TweenColor::to);
  lua::Class<TweenRotation>(s, "TweenRotation")
      .Base<Tweener>()
      .Field("from", &TweenRotation::from)
      .Field("to", &TweenRotation::to);
  // A write to value runs set_value, while the smoothing members are plain fields: assigning
  // smoothTargetValue runs no code of the bar at that moment. For a smooth change a script has
  // SetValueSmooth and SetValueSmooth2 to call.
  lua::Class<ProgressBar>(s, "ProgressBar")
      .Base<Behaviour>()
      .Property("value", &ProgressBar::value, &ProgressBar::set_value)
      .Field("arg", &ProgressBar::arg)
      .Field("evtKey", &ProgressBar::evtKey)
      .Field("smoothSpeed", &ProgressBar::smoothSpeed)
      .Field("needSmooth", &ProgressBar::needSmooth)
      .Field("smoothTargetValue", &ProgressBar::smoothTargetValue)
      .Field("sign", &ProgressBar::sign)
      .Field("SmoothFinishCallBack", &ProgressBar::SmoothFinishCallBack)
      .Method("SetValueSmooth", &ProgressBar::SetValueSmooth)
      .Method("SetValueSmooth2", &ProgressBar::SetValueSmooth2);
  // The setters of value and defaultText are lambdas that take a plain string and return nothing,
  // which gives the binder one fixed signature. Writing characterLimit only stores the number.
  lua::Class<InputField>(s, "InputField")
      .Base<Behaviour>()
      .Field("arg", &InputField::arg)
      .Field("evtKey", &InputField::evtKey)
      .Field("isLimitByte", &InputField::isLimitByte)
      .Field("characterLimit", &InputField::characterLimit)
      .Field("onLuaSubmit", &InputField::onLuaSubmit)
      .Field("onLuaSelect", &InputField::onLuaSelect)
      .Property("value", &InputField::value, [](InputField& f, const std::string& v) { f.set_value(v); })
      .Property("defaultText", &InputField::defaultText,
                [](InputField& f, const std::string& v) { f.set_defaultText(v); })
      .Property("isSelected", &InputField::isSelected, &InputField::set_isSelected)
      .Method("Insert", [](InputField& f, const std::string& text) { f.Insert(text); })
      .Method("Submit", &InputField::Submit);
  // repositionNow is a flag a script leaves for the grid, while Reposition is called on the spot.
  lua::Class<Grid>(s, "Grid")
      .Base<Behaviour>()
      .Field("cellWidth", &Grid::cellWidth)
      .Field("cellHeight", &Grid::cellHeight)
      .Field("maxPerLine", &Grid::maxPerLine)
      .Field("keepWithinPanel", &Grid::keepWithinPanel)
      .Field("repositionNow", &Grid::repositionNow)
      .Field("onReposition", &Grid::onReposition)
      .Method("Reposition", &Grid::Reposition)
      .Method("GetGameObjIndex", &Grid::GetGameObjIndex)
      .Method("GetClosestGameObj", &Grid::GetClosestGameObj)
      .Method("ChangePos", &Grid::ChangePos)
      .Method("Undo", [](Grid&, std::vector<Transform*> list, Transform* item, int32_t fromIndex) {
        // Undo is a static function offered as a method, so the grid it is called on goes unused.
        // The list is the lambda's own vector, filled from the script's argument; Undo works on
        // that copy, and the script has to use the returned list to see the result.
        Grid::Undo(list, item, fromIndex);
        return list;
      });
  lua::Class<Table>(s, "Table")
      .Base<Behaviour>()
      .Field("repositionNow", &Table::repositionNow)
      .Method("Reposition", &Table::Reposition);
  // A write to ScrollVal sets the pending amount, which the frames that follow use up.
  // SetDragFinishedCallBack replaces a callback already held in onDragFinished and logs a warning
  // about it.
  lua::Class<ScrollView>(s, "ScrollView")
      .Base<Behaviour>()
      .Field("arg", &ScrollView::arg)
      .Field("evtKey", &ScrollView::evtKey)
      .Field("onDragFinished", &ScrollView::onDragFinished)
      .Property("ScrollVal", &ScrollView::ScrollVal, &ScrollView::set_ScrollVal)
      .Property("isDragging", &ScrollView::isDragging)
      .Method("SetDragFinishedCallBack", &ScrollView::SetDragFinishedCallBack)
      .Method("GetScrollViewProgress", &ScrollView::GetScrollViewProgress)
      .Method("GetScrollProgress",
              [](ScrollView&, float mn, float mx, float size, float view, bool inverted) {
                // The function is static in C++, so the view it is called on plays no part: 50,
                // 150, 200, 100 and true give 0.75 on any view.
                return ScrollView::GetScrollProgress(mn, mx, size, view, inverted);
              })
      .Method("ScrollTo", &ScrollView::ScrollTo)
      .Method("RestrictWithinBounds", &ScrollView::RestrictWithinBounds)
      .Method("UpdateScrollbars", &ScrollView::UpdateScrollbars);
  // Show and Close are the calls that open and close the list, as isOpen has no setter. A write to
  // value runs set_value, while items and the colour and sprite members are stored directly.
  lua::Class<PopupList>(s, "PopupList")
      .Base<Behaviour>()
      .Field("items", &PopupList::items)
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
      .Field("highlightSprite", &PopupList::highlightSprite)
      .Property("value", &PopupList::value, &PopupList::set_value)
      .Property("isOpen", &PopupList::isOpen)
      .Method("Show", &PopupList::Show)
      .Method("Close", &PopupList::Close);
  lua::Class<DragDropItem>(s, "DragDropItem")
      .Base<Behaviour>()
      .Field("arg", &DragDropItem::arg)
      .Field("DragStartEvtKey", &DragDropItem::DragStartEvtKey)
      .Field("DragCloneStartOriginalEvtKey", &DragDropItem::DragCloneStartOriginalEvtKey)
      .Field("DraggingEvtKey", &DragDropItem::DraggingEvtKey)
      .Field("DragEndEvtKey", &DragDropItem::DragEndEvtKey)
      .Field("DragReleaseEvtKey", &DragDropItem::DragReleaseEvtKey)
      .Field("root", &DragDropItem::root)
      .Field("startMove", &DragDropItem::startMove)
      .Field("scaleVec", &DragDropItem::scaleVec)
      .Field("isExchange", &DragDropItem::isExchange)
      .Field("fromIndex", &DragDropItem::fromIndex)
      .Field("toIndex", &DragDropItem::toIndex)
      .Field("cloneOnDrag", &DragDropItem::cloneOnDrag)
      .Field("interactable", &DragDropItem::interactable);
  lua::Class<EventListener>(s, "EventListener").Base<Behaviour>().Field("arg", &EventListener::arg);
  // The frames list is not bound here, so a script picks images by namePrefix. A new prefix is
  // taken up in the next Update; RebuildSpriteList does it at once, provided the sprite has its
  // atlas.
  lua::Class<SpriteAnimation>(s, "SpriteAnimation")
      .Base<Behaviour>()
      .Field("arg", &SpriteAnimation::arg)
      .Field("evtKey", &SpriteAnimation::evtKey)
      .Field("framesPerSecond", &SpriteAnimation::framesPerSecond)
      .Field("loop", &SpriteAnimation::loop)
      .Field("namePrefix", &SpriteAnimation::namePrefix)
      .Method("RebuildSpriteList", &SpriteAnimation::RebuildSpriteList)
      .Property("frameIndex", &SpriteAnimation::frameIndex)
      .Property("isPlaying", &SpriteAnimation::isPlaying);
}

// Three fold components each have a data record of their own, and all three records are called
// FoldData in C++. The aliases keep them apart here, and the dotted Lua names do so for scripts.
void BindFolds(lua::LuaState& s) {
  using FoldData = UIFold::FoldData;
  using SortData = UIFoldListSort::FoldData;
  using CellData = UIScrollViewFold::FoldData;
  using Cell = UIScrollViewFold::FoldCellData;
  lua::Class<UIFold>(s, "UIFold")
      .Base<Behaviour>()
      .Field("delayTime", &UIFold::delayTime)
      .Field("ignoreTimeScale", &UIFold::ignoreTimeScale)
      .Field("isSameSize", &UIFold::isSameSize)
      .Field("datas", &UIFold::datas)
      .Field("callback", &UIFold::callback)
      .Field("openSpeed", &UIFold::openSpeed)
      .Field("foldSpeed", &UIFold::foldSpeed)
      .Field("aniCurve", &UIFold::aniCurve)
      .Method("InitData", &UIFold::InitData)
      .Method("FoldOpen", &UIFold::FoldOpen)
      .Method("FoldResume", &UIFold::FoldResume)
      .Method("FoldOpenSoon", &UIFold::FoldOpenSoon)
      .Method("FoldResumeSoon", &UIFold::FoldResumeSoon)
      .Method("FoldOpenReversed", &UIFold::FoldOpenReversed);
  // Arguments left out in Lua take the defaults, so UIFold.FoldData() gives a record with no
  // widget, to be filled in through its fields. The widget is held as a Ref, which does not own
  // it.
  lua::Class<FoldData>(s, "UIFold.FoldData")
      .Constructor<Ref<Widget>, Vector2, Vector4, Vector4>(
          lua::Defaults(Ref<Widget>{}, Vector2{}, Vector4{}, Vector4{}))
      .Field("widget", &FoldData::widget)
      .Field("offset", &FoldData::offset)
      .Field("normal_anchor", &FoldData::normal_anchor)
      .Field("fold_anchor", &FoldData::fold_anchor);
  lua::Class<UIFoldListSort>(s, "UIFoldListSort")
      .Base<Behaviour>()
      .Field("delayTime", &UIFoldListSort::delayTime)
      .Field("ignoreTimeScale", &UIFoldListSort::ignoreTimeScale)
      .Field("isSameSize", &UIFoldListSort::isSameSize)
      .Field("extra_datas", &UIFoldListSort::extra_datas)
      .Field("data", &UIFoldListSort::data)
      .Field("callback", &UIFoldListSort::callback)
      .Field("speedOpen", &UIFoldListSort::speedOpen)
      .Field("speedFold", &UIFoldListSort::speedFold)
      .Field("switchDelayTime", &UIFoldListSort::switchDelayTime)
      .Field("isOpen", &UIFoldListSort::isOpen)
      .Field("isStart", &UIFoldListSort::isStart)
      .Method("InitData", &UIFoldListSort::InitData)
      .Method("InitSortData", &UIFoldListSort::InitSortData)
      .Method("CheckPlay", &UIFoldListSort::CheckPlay)
      .Method("FoldOpen", &UIFoldListSort::FoldOpen)
      .Method("FoldResume", &UIFoldListSort::FoldResume)
      .Method("FoldOpenSoon", &UIFoldListSort::FoldOpenSoon)
      .Method("FoldResumeSoon", &UIFoldListSort::FoldResumeSoon)
      .Method("FoldOpenReversed", &UIFoldListSort::FoldOpenReversed);
  // Takes the same four arguments as UIFold.FoldData, but the widget is found under rect.
  lua::Class<SortData>(s, "UIFoldListSort.FoldData")
      .Constructor<Ref<Widget>, Vector2, Vector4, Vector4>(
          lua::Defaults(Ref<Widget>{}, Vector2{}, Vector4{}, Vector4{}))
      .Field("rect", &SortData::rect)
      .Field("offset", &SortData::offset)
      .Field("normal_anchor", &SortData::normal_anchor)
      .Field("fold_anchor", &SortData::fold_anchor);
  // The index fields and isFold can be written as well as read; a write only stores, whereas
  // OnChoice and HideAsSoon are calls into the component.
  lua::Class<UIScrollViewFold>(s, "UIScrollViewFold")
      .Base<Behaviour>()
      .Field("delayTime", &UIScrollViewFold::delayTime)
      .Field("openTime", &UIScrollViewFold::openTime)
      .Field("foldTime", &UIScrollViewFold::foldTime)
      .Field("cellStartPos", &UIScrollViewFold::cellStartPos)
      .Field("cellSize", &UIScrollViewFold::cellSize)
      .Field("cellFoldSize", &UIScrollViewFold::cellFoldSize)
      .Field("datas", &UIScrollViewFold::datas)
      .Field("choiceIndex", &UIScrollViewFold::choiceIndex)
      .Field("clickIndex", &UIScrollViewFold::clickIndex)
      .Field("curIndex", &UIScrollViewFold::curIndex)
      .Field("endCallBack", &UIScrollViewFold::endCallBack)
      .Field("isFold", &UIScrollViewFold::isFold)
      .Method("Init", &UIScrollViewFold::Init)
      .Method("OnChoice", &UIScrollViewFold::OnChoice)
      .Method("HideAsSoon", &UIScrollViewFold::HideAsSoon);
  // Has no offset: the second and third arguments are the two anchors, whereas UIFold.FoldData and
  // UIFoldListSort.FoldData take the offset second and the anchors after it.
  lua::Class<CellData>(s, "UIScrollViewFold.FoldData")
      .Constructor<Ref<Widget>, Vector4, Vector4>(lua::Defaults(Ref<Widget>{}, Vector4{}, Vector4{}))
      .Field("widget", &CellData::widget)
      .Field("normal_anchor", &CellData::normal_anchor)
      .Field("fold_anchor", &CellData::fold_anchor);
  // Only the object can be given on construction; cellDatas is set afterwards.
  lua::Class<Cell>(s, "UIScrollViewFold.FoldCellData")
      .Constructor<Ref<GameObject>>(lua::Defaults(Ref<GameObject>{}))
      .Field("cellGo", &Cell::cellGo)
      .Field("cellDatas", &Cell::cellDatas);
}

}  // namespace

// Engine types go first, because the binders build on Behaviour, which is not bound in this file;
// the animation types and the toolkit's own binders follow.
void RegisterToolkitLua() {
  lua::RegisterEngineTypes();
  anim::RegisterAnimationLua();  // the folds' curve
  // Apart from BindPolygon the binders are local to this file, so a new one reaches Lua only once
  // it is added to this list.
  lua::Registry::AddOnce({BindEventArgs, BindTouch, BindWidgets, BindAnimated, BindFolds, BindPolygon});
}

}  // namespace platform::toolkit
