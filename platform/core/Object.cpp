/*
 * Implements the shared part of engine objects: an id drawn from the World at construction,
 * readable class names, and destruction, either handed to the World or run at once.
 */
#include "platform/core/Object.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/World.h"

namespace platform {

// Searches for the namespace only ahead of the first '<', so platform::Ref<platform::Object>
// becomes Ref<platform::Object>.
std::string ShortTypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string full = (status == 0 && demangled) ? demangled : type.name();
  std::free(demangled);
  // Drop template arguments' effect on the search, then the namespace.
  size_t end = full.find('<');
  std::string head = full.substr(0, end);
  size_t colon = head.rfind("::");
  std::string name = colon == std::string::npos ? head : head.substr(colon + 2);
  if (end != std::string::npos) name += full.substr(end);
  return name;
}

Object::Object() : id_(World::Get().NextInstanceId()) {}
Object::~Object() = default;

std::string Object::ToString() const { return name() + " (" + ShortTypeName(typeid(*this)) + ")"; }

void Object::DestroyNow() { destroyed_ = true; }

void Object::Destroy(Object* object) { World::Get().RequestDestroy(object); }

void Object::DestroyImmediate(Object* object) {
  if (object == nullptr || object->destroyed_) return;
  // Set before the virtual DestroyNow, so code run by it already sees the request.
  object->destroyRequested_ = true;
  object->DestroyNow();
}

void Object::DontDestroyOnLoad(Object* object) { World::Get().KeepAcrossLoads(object); }

}  // namespace platform
