/*
 * Registers the shadow component by name, with its private target as a reference field.
 */
#include "platform/render/ProjectedShadow.h"

#include "platform/assets/ComponentRegistry.h"

namespace platform::render {

void RegisterProjectedShadow() {
  ComponentRegistry::Register<ProjectedShadow>("ProjectedShadow").Reference("target", &ProjectedShadow::target_);
}

}  // namespace platform::render
