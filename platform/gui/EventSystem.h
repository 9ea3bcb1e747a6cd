#pragma once
// The built-in UI's event system: which object is selected (the text field
// keys go to, the widget a controller's moves start from). One scene may
// hold several; `current()` is the first enabled one still alive. A press
// on an interactable widget selects it.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Object.h"

namespace platform {
class GameObject;
}

namespace platform::gui {

class EventSystem : public MonoBehaviour {
 public:
  // The first enabled event system on an active object, or nullptr.
  static EventSystem* current();

  // The selected object, or nullptr (also once it was destroyed).
  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Selects the object (nullptr: nothing).
  void SetSelectedGameObject(GameObject* go);

  void OnEnable() override;
  void OnDisable() override;

 private:
  static void ForgetAll();
  static std::vector<Ref<EventSystem>>& Systems();
  Ref<GameObject> selected_;
  static inline const bool resetRegistered_ = GlobalState::Register("EventSystem", &ForgetAll);
};

}  // namespace platform::gui
