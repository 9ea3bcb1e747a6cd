/*
 * Registers the UI components by name, with the fields and references that templates carry. Two
 * helpers register what the selectable widgets and the graphics share and hand back the builder,
 * so a widget's own line only chains what it adds. The codec above them turns a dropdown option
 * into JSON and back, for the Dropdown's list of options.
 */
#include "platform/assets/ComponentRegistry.h"
#include "platform/gui/Button.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Dropdown.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/Gui.h"
#include "platform/gui/InputField.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Toggle.h"

namespace platform {

// A dropdown option in a template: its text (the image is a run-time asset
// reference and copies as it is).
template <>
struct FieldCodec<gui::Dropdown::OptionData> {
  static std::string Kind() { return "dropdown option"; }
  static JsonData Write(const gui::Dropdown::OptionData& o) { return JsonData{{"text", o.text}}; }
  // The shape is checked before o is touched: without an object that holds a string under "text"
  // the answer is false and o stays as it was. The image is not changed in either case.
  [[nodiscard]] static bool Read(const JsonData& j, gui::Dropdown::OptionData& o) {
    if (!j.is_object() || !j.contains("text") || !j["text"].is_string()) return false;
    o.text = j["text"].get<std::string>();
    return true;
  }
};

}  // namespace platform

namespace platform::gui {

namespace {

// Button inherits interactable, so &Button::interactable is a pointer to a member of a base class,
// and Field must accept that for T.
template <class T>
ComponentClassBuilder<T> Worked(const char* name) {
  return ComponentRegistry::Register<T>(name)
      .Field("interactable", &T::interactable)
      .Reference("targetGraphic", &T::targetGraphic);
}

template <class T>
ComponentClassBuilder<T> Drawn(const char* name) {
  return ComponentRegistry::Register<T>(name)
      .Field("color", &T::color)
      .Field("raycastTarget", &T::raycastTarget)
      .Reference("material", &T::material);
}

}  // namespace

// The strings are the keys, apart from the C++ names: renaming a member leaves its key alone,
// changing the string does not.
void RegisterComponents() {
  ComponentRegistry::Register<RectTransform>("RectTransform")
      .Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("sizeDelta", &RectTransform::sizeDelta);
  ComponentRegistry::Register<render::Camera>("Camera")
      .Field("cullingMask", &render::Camera::cullingMask)
      .Reference("targetTexture", &render::Camera::targetTexture);
  ComponentRegistry::Register<Canvas>("Canvas")
      .Field("sortingOrder", &Canvas::sortingOrder)
      .Reference("worldCamera", &Canvas::worldCamera);
  ComponentRegistry::Register<CanvasGroup>("CanvasGroup")
      .Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
  Drawn<Image>("Image").Reference("sprite", &Image::sprite);
  Drawn<Text>("Text").Field("text", &Text::text).Field("fontSize", &Text::fontSize);
  // The listeners in onClick are not registered, so a template does not carry them.
  Worked<Button>("Button");
  Worked<Toggle>("Toggle").Field("isOn", &Toggle::isOn_).Reference("graphic", &Toggle::graphic);
  Worked<Slider>("Slider")
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value_);
  Worked<InputField>("InputField")
      .Field("text", &InputField::text_)
      .Reference("textComponent", &InputField::textComponent);
  // value_ is private and reached as a friend. Bound directly, it bypasses set_value: no clamp, no
  // event and no new caption when it is written this way.
  Worked<Dropdown>("Dropdown")
      .Field("options", &Dropdown::options)
      .Field("value", &Dropdown::value_)
      .Reference("captionText", &Dropdown::captionText);
  Worked<Scrollbar>("Scrollbar").Field("value", &Scrollbar::value_).Field("size", &Scrollbar::size);
  // Registered without Worked, so interactable and targetGraphic are not among its fields.
  ComponentRegistry::Register<ScrollRect>("ScrollRect")
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Reference("content", &ScrollRect::content)
      .Reference("viewport", &ScrollRect::viewport)
      .Reference("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
      .Reference("verticalScrollbar", &ScrollRect::verticalScrollbar);
  // No fields: the selected object is run-time state and stays out of templates.
  ComponentRegistry::Register<EventSystem>("EventSystem");
}

}  // namespace platform::gui
