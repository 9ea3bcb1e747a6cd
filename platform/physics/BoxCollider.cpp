#include "platform/physics/BoxCollider.h"

#include "platform/assets/ComponentRegistry.h"

namespace platform::physics {

void RegisterComponents() {
  ComponentRegistry::Register<BoxCollider>("BoxCollider")
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size);
}

}  // namespace platform::physics
