/*
 * Keeps one ComponentClass record per registered name and uses it to find, add, copy, save and
 * load components. Registration goes through Entry, which returns an emptied record for the fields
 * and references to be added to. After that, Find looks a record up by name and ClassOf by the
 * component's C++ type. The name map owns the records and the type map points into it, so the two
 * must change together.
 */
#include "platform/assets/ComponentRegistry.h"

#include <map>
#include <unordered_map>

#include "platform/core/GlobalState.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

struct Registry {
  // std::less<> lets Find search with a string_view without building a string.
  std::map<std::string, std::unique_ptr<ComponentClass>, std::less<>> byName;
  std::unordered_map<std::type_index, ComponentClass*> byType;
  // Classes a reset forgot; kept, since earlier pointers to them stay valid.
  std::vector<std::unique_ptr<ComponentClass>> forgotten;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry();  // lives for the run: components may be copied at exit
  return *registry;
}

// A reset forgets every class; the modules' registration calls register
// them again.
void ForgetClasses() {
  Registry& r = TheRegistry();
  // Ownership moves out before the maps are cleared; clearing first would destroy records that
  // callers still point to.
  for (auto& [name, cls] : r.byName) r.forgotten.push_back(std::move(cls));
  r.byName.clear();
  r.byType.clear();
}
// Initializing this constant makes the registration happen; its value is not read.
[[maybe_unused]] const bool kResetRegistered = GlobalState::Register("ComponentRegistry", &ForgetClasses);

}  // namespace

const SavedField* ComponentClass::FindField(std::string_view name) const {
  for (const SavedField& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

void ComponentClass::AddField(SavedField field) {
  for (SavedField& f : fields_) {
    if (f.name == field.name) {
      // Replaced in place, so a field added again keeps its position and no name occurs twice.
      f = std::move(field);
      return;
    }
  }
  fields_.push_back(std::move(field));
}

void ComponentClass::AddReference(SavedReference reference) {
  for (SavedReference& r : references_) {
    if (r.name == reference.name) {
      r = std::move(reference);
      return;
    }
  }
  references_.push_back(std::move(reference));
}

void ComponentClass::CopyReferences(const Component& from, Component& to, const ReferenceMap& map) const {
  // Both components must match this class, as the copy functions are written for it.
  if (!Matches(from) || !Matches(to)) return;
  for (const SavedReference& r : references_) r.copy(from, to, map);
}

bool ComponentClass::CopyFields(const Component& from, Component& to) const {
  if (!Matches(from) || !Matches(to)) return false;
  for (const SavedField& f : fields_) f.copy(from, to);
  // State copies run after the fields, so they may overwrite what a field copy set. The enabled
  // flag comes last, when the target already has its copied values.
  for (const auto& copy : stateCopies_) copy(from, to);
  auto* src = dynamic_cast<const Behaviour*>(&from);
  auto* dst = dynamic_cast<Behaviour*>(&to);
  if (src != nullptr && dst != nullptr) dst->set_enabled(src->enabled());
  return true;
}

JsonData ComponentClass::WriteFields(const Component& c) const {
  JsonData out = JsonData::object();
  if (!Matches(c)) return out;
  for (const SavedField& f : fields_) out[f.name] = f.write(c);
  return out;
}

void ComponentClass::ReadFields(Component& c, const JsonData& fields, std::string_view context) const {
  // Anything but a JSON object is skipped without a log. Fields absent from the object keep their
  // present values.
  if (!Matches(c) || !fields.is_object()) return;
  for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
    const SavedField* f = FindField(it.key());
    if (f == nullptr) {
      LogSink::Write(LogType::Warning,
                     std::string(context) + ": " + name_ + " has no saved field '" + it.key() + "'; it is ignored.");
      continue;
    }
    // A value that cannot be read is logged and the loop goes on, so one bad field does not stop
    // the others.
    if (!f->read(c, it.value())) {
      LogSink::Write(LogType::Error, std::string(context) + ": " + name_ + "." + f->name + " expects " + f->kind +
                                         ", not " + ToJson(it.value()).substr(0, 80) + "; the default stays.");
    }
  }
}

ComponentClass* ComponentRegistry::Entry(std::string name, std::type_index type) {
  Registry& r = TheRegistry();
  auto it = r.byName.find(name);
  ComponentClass* cls = nullptr;
  if (it == r.byName.end()) {
    auto owned = std::unique_ptr<ComponentClass>(new ComponentClass(name, type));
    cls = owned.get();
    r.byName.emplace(std::move(name), std::move(owned));
  } else {
    // The record is reused and not replaced, so pointers from an earlier registration stay valid
    // and see the new definition.
    cls = it->second.get();
    if (cls->type_ != type) {
      LogSink::Write(LogType::Warning, "ComponentRegistry: '" + cls->name_ + "' now names another class.");
      auto old = r.byType.find(cls->type_);
      // Removes the old type only while it still leads to this record. If type X was registered as
      // "A" and then as "B", X leads to "B", and giving "A" another type must leave that alone.
      if (old != r.byType.end() && old->second == cls) r.byType.erase(old);
      cls->type_ = type;
    }
    // Emptied so that fields dropped from the new registration do not linger.
    cls->fields_.clear();
    cls->references_.clear();
    cls->stateCopies_.clear();
  }
  // A class registered under two names keeps the later one for copies.
  r.byType[type] = cls;
  return cls;
}

const ComponentClass* ComponentRegistry::Find(std::string_view className) {
  Registry& r = TheRegistry();
  auto it = r.byName.find(className);
  return it == r.byName.end() ? nullptr : it->second.get();
}

const ComponentClass* ComponentRegistry::ClassOf(const Component& c) {
  Registry& r = TheRegistry();
  // Looks up the exact dynamic type: an unregistered subclass of a registered class gives nullptr.
  auto it = r.byType.find(std::type_index(typeid(c)));
  return it == r.byType.end() ? nullptr : it->second;
}

namespace {

bool IsOfClass(const Component& c, const ComponentClass* cls, std::string_view className) {
  if (cls != nullptr) return cls->Matches(c);
  // A class nobody registered can still be found by its short C++ type name.
  return ShortTypeName(typeid(c)) == className;
}

}  // namespace

Component* GetComponent(const GameObject* go, std::string_view className) {
  if (go == nullptr || go->IsDestroyed()) return nullptr;
  const ComponentClass* cls = ComponentRegistry::Find(className);
  // Returns the first match in the order of components(). Destroyed components may still be in
  // that list, so they are passed over.
  for (const auto& c : go->components())
    if (!c->IsDestroyed() && IsOfClass(*c, cls, className)) return c.get();
  return nullptr;
}

std::vector<Component*> GetComponents(const GameObject* go, std::string_view className) {
  std::vector<Component*> out;
  if (go == nullptr || go->IsDestroyed()) return out;
  const ComponentClass* cls = ComponentRegistry::Find(className);
  // The pointers stay owned by the GameObject; the result is empty when nothing matches.
  for (const auto& c : go->components())
    if (!c->IsDestroyed() && IsOfClass(*c, cls, className)) out.push_back(c.get());
  return out;
}

Component* AddComponent(GameObject* go, std::string_view className) {
  if (go == nullptr || go->IsDestroyed()) return nullptr;
  const ComponentClass* cls = ComponentRegistry::Find(className);
  // Unlike the lookups above, adding needs a registered class, since the record is what creates
  // the component. A null or destroyed GameObject returns earlier, without a log.
  if (cls == nullptr) {
    LogSink::Write(LogType::Error,
                   "AddComponent: no component class is registered as '" + std::string(className) + "'.", go);
    return nullptr;
  }
  return cls->AddTo(*go);
}

}  // namespace platform
