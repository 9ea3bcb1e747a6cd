/*
 * Out-of-line parts of Debug: a check that throws in every build, and the platform's debug-build
 * flag.
 */
#include "settings/Debug.h"

#include <stdexcept>

#include "platform/core/Application.h"

void Debug::Assert(bool condition) {
  if (!condition) throw std::runtime_error("");
}

bool Debug::isDebugBuild() { return platform::Application::isDebugBuild; }
