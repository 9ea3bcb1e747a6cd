/*
 * Checks object trees given as JSON, builds detached game objects from them and writes game
 * objects back to the same form. CheckNode, Fill and WriteNode each recurse from a node into its
 * children and extend a path on the way down, which tells errors and logs where they are. The
 * checks stop at the first problem and return it as text, with empty text meaning valid. Building
 * does not run the checks: it skips members it cannot read, so a caller that wants strictness has
 * to check first.
 */
#include "platform/assets/Template.h"

#include <cmath>

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

constexpr const char* kDefaultChildName = "New Game Object";

// Gives nullptr for a non-object as well as for a missing key, so callers need not test the kind
// first. A key holding JSON null still gives a pointer. The result points into `node` and lasts
// only as long as that value stays unchanged.
const JsonData* Member(const JsonData& node, const char* key) {
  if (!node.is_object()) return nullptr;
  auto it = node.find(key);
  return it == node.end() ? nullptr : &*it;
}

std::string Kind(const JsonData& j) {
  switch (j.type()) {
    case JsonData::value_t::null: return "null";
    case JsonData::value_t::object: return "an object";
    case JsonData::value_t::array: return "an array";
    case JsonData::value_t::string: return "text";
    case JsonData::value_t::boolean: return "a boolean";
    case JsonData::value_t::number_integer:
    case JsonData::value_t::number_unsigned:
    case JsonData::value_t::number_float: return "a number";
    default: return "binary data";
  }
}

// Takes an array of three as Euler degrees and hands anything else to the quaternion codec. `q` is
// written only on success. CheckNode and Fill both use it, so a rotation that passes the check is
// also one the build can read.
bool ReadRotation(const JsonData& j, Quaternion& q) {
  if (j.is_array() && j.size() == 3) {
    Vector3 e;
    if (!FieldCodec<Vector3>::Read(j, e)) return false;
    q = Quaternion::Euler(e.x, e.y, e.z);
    return true;
  }
  Quaternion raw;
  if (!FieldCodec<Quaternion>::Read(j, raw)) return false;
  // Summed in double because squares of large floats overflow a float: 1e30 squared is 1e60, far
  // above the float limit of about 3.4e38.
  const double n =
      std::sqrt(double(raw.x) * raw.x + double(raw.y) * raw.y + double(raw.z) * raw.z + double(raw.w) * raw.w);
  // Written as !(n > ...) so that a NaN length fails too, since comparisons with NaN are false.
  if (!(n > 1e-6) || !std::isfinite(n)) return false;  // no rotation has a zero quaternion
  if (std::fabs(n - 1.0) <= 1e-4) {
    q = raw;  // written by WriteTemplate: keep the exact bits
    return true;
  }
  // Other lengths are scaled to one: [0, 0, 0, 2] has n = 2, so inv = 0.5 and q becomes (0, 0, 0,
  // 1).
  const float inv = static_cast<float>(1.0 / n);
  q = {raw.x * inv, raw.y * inv, raw.z * inv, raw.w * inv};
  return true;
}

// Returns the first problem, or empty text. Only the form is judged: the class name is not looked
// up and the contents of "fields" are not examined, as both depend on classes registered at run
// time.
std::string CheckComponent(const JsonData& c, const std::string& where) {
  if (!c.is_object()) return where + " is " + Kind(c) + ", not an object";
  const JsonData* type = Member(c, "type");
  if (type == nullptr) return where + " has no \"type\"";
  if (!type->is_string() || type->get_ref<const std::string&>().empty()) return where + ".type must be a class name";
  for (auto it = c.cbegin(); it != c.cend(); ++it) {
    const std::string& key = it.key();
    if (key == "type") continue;
    if (key == "enabled") {
      if (!it->is_boolean()) return where + ".enabled must be true or false";
    } else if (key == "fields") {
      if (!it->is_object()) return where + ".fields must be an object";
    } else {
      return where + " has an unknown member \"" + key + "\"";
    }
  }
  return {};
}

// Walks depth first and returns the first problem found, or empty text.
std::string CheckNode(const JsonData& node, const std::string& path, int depth) {
  if (!node.is_object()) return path + " is " + Kind(node) + ", not an object";
  // The root has depth 0, so nodes at depth 64 pass and one at 65 is refused. Testing this before
  // the children are visited also bounds the recursion.
  if (depth > kMaxTreeDepth) return path + " nests deeper than " + std::to_string(kMaxTreeDepth) + " levels";
  // Adds the name, cut to 60 bytes, to the path. For a root "Panel" whose unnamed first child has
  // layer 40, the message reads: root(Panel).children[0].layer must be an integer 0..31.
  std::string here = path;
  if (const JsonData* n = Member(node, "name"); n != nullptr && n->is_string())
    here = path + "(" + n->get_ref<const std::string&>().substr(0, 60) + ")";
  for (auto it = node.cbegin(); it != node.cend(); ++it) {
    const std::string& key = it.key();
    const JsonData& v = it.value();
    const std::string at = here + "." + key;
    if (key == "name" || key == "tag") {
      if (!v.is_string()) return at + " must be text, not " + Kind(v);
    } else if (key == "active") {
      if (!v.is_boolean()) return at + " must be true or false";
    } else if (key == "layer") {
      int32_t layer = -1;
      if (!FieldCodec<int32_t>::Read(v, layer) || layer < 0 || layer > 31) return at + " must be an integer 0..31";
    } else if (key == "position" || key == "scale") {
      Vector3 p;
      if (!FieldCodec<Vector3>::Read(v, p)) return at + " must be [x, y, z] within the float range";
    } else if (key == "rotation") {
      Quaternion q;
      if (!ReadRotation(v, q)) return at + " must be a quaternion [x, y, z, w] or Euler degrees [x, y, z]";
    } else if (key == "components") {
      if (!v.is_array()) return at + " must be an array";
      for (size_t i = 0; i < v.size(); ++i) {
        std::string e = CheckComponent(v[i], at + "[" + std::to_string(i) + "]");
        if (!e.empty()) return e;
      }
    } else if (key == "children") {
      if (!v.is_array()) return at + " must be an array";
      for (size_t i = 0; i < v.size(); ++i) {
        std::string e = CheckNode(v[i], at + "[" + std::to_string(i) + "]", depth + 1);
        if (!e.empty()) return e;
      }
    } else {
      // Reported against the node rather than the member, since the key itself is what is wrong.
      return here + " has an unknown member \"" + key + "\"";
    }
  }
  return {};
}

// Tolerates unchecked input: every member is read only when it has its form.
void Fill(GameObject& go, const JsonData& node, const std::string& path, int depth) {
  if (const JsonData* v = Member(node, "tag"); v && v->is_string()) go.set_tag(v->get<std::string>());
  if (const JsonData* v = Member(node, "layer")) {
    int32_t layer = 0;
    // An unreadable or out-of-range layer leaves the new object's own layer as it was.
    if (FieldCodec<int32_t>::Read(*v, layer) && layer >= 0 && layer <= 31) go.set_layer(layer);
  }
  Transform* t = go.transform();
  // Shared by position and scale; a setter runs only after its own Read succeeded, so a leftover
  // value is not applied.
  Vector3 v3;
  if (const JsonData* v = Member(node, "position"); v && FieldCodec<Vector3>::Read(*v, v3)) t->set_localPosition(v3);
  if (const JsonData* v = Member(node, "scale"); v && FieldCodec<Vector3>::Read(*v, v3)) t->set_localScale(v3);
  Quaternion q;
  if (const JsonData* v = Member(node, "rotation"); v && ReadRotation(*v, q)) t->set_localRotation(q);
  // The flag goes first: the tree is detached, so nothing runs, and a
  // component then sees its object's own flag from the start.
  if (const JsonData* v = Member(node, "active"); v && v->is_boolean()) go.SetActive(v->get<bool>());

  // Components are added in list order and before the children, so a component finds none of this
  // node's children while it is added and its fields are read.
  if (const JsonData* list = Member(node, "components"); list && list->is_array()) {
    for (const JsonData& c : *list) {
      const JsonData* type = Member(c, "type");
      if (type == nullptr || !type->is_string()) continue;
      const std::string& typeName = type->get_ref<const std::string&>();
      const ComponentClass* cls = ComponentRegistry::Find(typeName);
      if (cls == nullptr) {
        LogSink::Write(LogType::Error, path + ": the component class '" + typeName +
                                           "' is not registered; the object goes without it.");
        continue;
      }
      Component* added = cls->AddTo(go);
      if (added == nullptr) continue;
      // Applies to Behaviours alone; for other components the flag is ignored without a log. It is
      // set before the fields are read.
      if (const JsonData* e = Member(c, "enabled"); e && e->is_boolean())
        if (auto* b = dynamic_cast<Behaviour*>(added)) b->set_enabled(e->get<bool>());
      if (const JsonData* fields = Member(c, "fields")) cls->ReadFields(*added, *fields, path);
    }
  }

  if (const JsonData* children = Member(node, "children"); children && children->is_array()) {
    // The same limit as in CheckNode: a node at depth 64 is built but its children are dropped
    // without a log. This keeps the recursion bounded for input that was not checked.
    if (depth >= kMaxTreeDepth) return;
    for (const JsonData& c : *children) {
      if (!c.is_object()) continue;
      std::string name = kDefaultChildName;
      if (const JsonData* n = Member(c, "name"); n && n->is_string()) name = n->get<std::string>();
      GameObject* child = go.CreateChild(name);
      if (child != nullptr) Fill(*child, c, path + "/" + name, depth + 1);
    }
  }
}

// Writes the form Fill reads, with members spelled out even when they hold defaults, so the result
// does not depend on what a reader assumes for missing ones.
JsonData WriteNode(const GameObject& go, const std::string& path) {
  JsonData node = JsonData::object();
  node["name"] = go.name();
  node["active"] = go.activeSelf();
  node["layer"] = go.layer();
  node["tag"] = go.tag();
  const Transform* t = go.transform();
  node["position"] = FieldCodec<Vector3>::Write(t->localPosition());
  node["rotation"] = FieldCodec<Quaternion>::Write(t->localRotation());
  node["scale"] = FieldCodec<Vector3>::Write(t->localScale());
  JsonData components = JsonData::array();
  for (const auto& c : go.components()) {
    // The transform is among the components but is already written as position, rotation and
    // scale; listing it too would have the build try to add it as a component.
    if (c.get() == t || c->IsDestroyed()) continue;
    // typeid on a reference to a polymorphic object names its actual class, which is what the log
    // below needs.
    const Component& component = *c;
    const ComponentClass* cls = ComponentRegistry::ClassOf(component);
    if (cls == nullptr) {
      LogSink::Write(LogType::Error, path + ": the component class '" + ShortTypeName(typeid(component)) +
                                         "' is not registered; it is left out of the template.");
      continue;
    }
    JsonData entry = JsonData::object();
    entry["type"] = cls->name();
    // Left out for components that are not Behaviours, matching what Fill applies.
    if (auto* b = dynamic_cast<const Behaviour*>(c.get())) entry["enabled"] = b->enabled();
    entry["fields"] = cls->WriteFields(*c);
    components.push_back(std::move(entry));
  }
  node["components"] = std::move(components);
  JsonData children = JsonData::array();
  for (int i = 0; i < t->childCount(); ++i) {
    const GameObject* child = t->GetChild(i)->gameObject();
    // Destroyed children may still be listed under the transform; they are skipped like destroyed
    // components above.
    if (child->IsDestroyed()) continue;
    children.push_back(WriteNode(*child, path + "/" + child->name()));
  }
  node["children"] = std::move(children);
  return node;
}

}  // namespace

Status CheckTemplateJson(const JsonData& node) {
  if (std::string e = CheckNode(node, "root", 0); !e.empty()) return Error(std::move(e));
  return {};
}

Status CheckSceneJson(const JsonData& scene) {
  if (!scene.is_object()) return Error("a scene is " + Kind(scene) + ", not an object");
  // Unknown members are reported before a missing "roots", so a misspelt {"root": []} is answered
  // with the wrong key itself.
  for (auto it = scene.cbegin(); it != scene.cend(); ++it)
    if (it.key() != "roots") return Error("a scene has an unknown member \"" + it.key() + "\"");
  const JsonData* roots = Member(scene, "roots");
  if (roots == nullptr) return Error("a scene has no \"roots\"");
  if (!roots->is_array()) return Error("a scene's \"roots\" must be an array");
  for (size_t i = 0; i < roots->size(); ++i) {
    // Each root starts again at depth 0, so the nesting limit holds per tree. The index in the
    // path tells unnamed roots apart.
    std::string e = CheckNode((*roots)[i], "roots[" + std::to_string(i) + "]", 0);
    if (!e.empty()) return Error(std::move(e));
  }
  return {};
}

// A node that is not an object still yields a root, with the default name and nothing filled in,
// because Member finds nothing in it.
std::shared_ptr<GameObject> BuildTemplate(const JsonData& node, std::string_view defaultName,
                                          std::string_view context) {
  std::string name(defaultName);
  if (const JsonData* n = Member(node, "name"); n && n->is_string()) name = n->get<std::string>();
  auto root = GameObject::CreateDetached(name);
  Fill(*root, node, std::string(context) + ": " + name, 0);
  return root;
}

std::vector<std::shared_ptr<GameObject>> BuildSceneRoots(const JsonData& scene, std::string_view context) {
  std::vector<std::shared_ptr<GameObject>> roots;
  const JsonData* list = Member(scene, "roots");
  if (list == nullptr || !list->is_array()) return roots;
  // Entries that are not objects are skipped, so for an unchecked scene the result can be shorter
  // than the list and its indices need not match.
  for (const JsonData& node : *list)
    if (node.is_object()) roots.push_back(BuildTemplate(node, kDefaultChildName, context));
  return roots;
}

JsonData WriteTemplate(const GameObject& root) { return WriteNode(root, root.name()); }

// Scans the raw text in one loop, without recursion, so it can run before a parser that recurses.
// It counts brackets without pairing their kinds, leaving validity to the parser. With maxDepth 2,
// [[1]] passes and [[[1]]] stops at the third bracket.
bool JsonNestingWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    if (inString) {
      // An escape covers exactly one character. In "a\"[" the escaped quote does not end the
      // string, so the bracket is not counted; in "a\\" the second backslash is used up and the
      // quote does end it.
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace platform
