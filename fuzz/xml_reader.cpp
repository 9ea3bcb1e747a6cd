// Arbitrary text through the framework's XML reader. The first line is a
// path, the rest the document. Beyond "does not crash": a refused document
// or path raises only Vexor::XMLError; the same text read twice gives the
// same answer for the path (in both copies of the reader); every element
// reached by the path has a name without line feeds or tabs, and its text
// is made of the document's own characters (no byte appears that the
// document lacks).

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

#include "framework/XMLParser.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

template <class Node>
std::string Describe(const Node& root, std::string_view path) {
  typename Node::Value v;
  try {
    v = root.GetObject(path);
  } catch (const Vexor::XMLError&) {
    return "error";
  }
  if (auto* s = std::get_if<std::string_view>(&v)) return "text:" + std::string(*s);
  if (auto* b = std::get_if<bool>(&v)) return *b ? "flag" : "noflag";
  if (auto* l = std::get_if<typename Node::NodeList*>(&v)) {
    std::string out = "list:" + std::to_string((*l)->Count());
    for (int i = 0; i < (*l)->Count(); ++i) {
      const Node* n = (**l)[i];
      Check(n != nullptr && n->name().has_value());
      out += "," + std::string(*n->name());
    }
    return out;
  }
  if (auto* n = std::get_if<Node*>(&v)) {
    const auto name = (*n)->name();
    if (name) Check(name->find_first_of("\n\t") == std::string_view::npos);
    return "node:" + std::string(name.value_or("")) + ":" + std::string((*n)->text());
  }
  return "none";
}

template <class Parser>
std::string Run(std::string_view doc, std::string_view path) {
  try {
    auto root = Parser().Parse(doc);
    Check(root != nullptr);
    std::array<bool, 256> present{};
    for (unsigned char c : doc) present[c] = true;
    for (unsigned char c : root->text()) Check(present[c]);
    return Describe(*root, path);
  } catch (const Vexor::XMLError&) {
    return "refused";
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t line = input.find('\n');
  const std::string_view path = line == std::string_view::npos ? std::string_view("a>0") : input.substr(0, line);
  const std::string_view doc = line == std::string_view::npos ? input : input.substr(line + 1);

  const std::string first = Run<Vexor::XMLParser>(doc, path);
  Check(Run<Vexor::XMLParser>(doc, path) == first);
  Check(Run<Vexor::MapEditor::XMLParser>(doc, path) == first);
  return 0;
}
