#pragma once
// A small, forgiving XML reader for the studio's tools: one pass over the
// text, no validation, no entity decoding. The tree is a map per element:
//
//   "_name"        the element's name (the document root has none)
//   "_text"        all character data directly inside, concatenated as it
//                  stands (white space, undecoded entities, CDATA verbatim)
//   "<child name>" the list of child elements of that name, in order
//   "@<attribute>" the attribute's text; true for a value-less attribute
//                  inside a self-closing tag ("<a f />")
//
// Element and attribute names lose their line feeds and tabs before they
// are used as keys, so attributes written one per line, indented with tabs,
// are keyed by their plain names. Everything else about malformed input is
// kept as the reader finds it: "<b/>" (no blank before "/>") opens an element
// named "b/" that the next closing tag closes; an unquoted value is lost; any
// "<!" other than CDATA swallows the text up to the next "-->".
//
// What the reader refuses raises Vexor::XMLError: a closing tag with no open
// element left, an element whose name is already a text key of its parent
// ("_name", "_text", an attribute), and in a path a list step that is not a
// whole number or is out of range.
//
// The tree lives as long as the root that Parse returns (it keeps a copy of
// the text, which names and values point into); nodes, lists and texts
// reached from it are borrowed from it.

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "framework/CopySettings.h"

namespace Vexor {

class XMLError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Vexor

namespace framework_detail {

template <class Copy>
class XMLNode;
template <class Copy>
class XMLParser;
template <class Copy>
struct XMLDocument;

template <class Copy>
class XMLNodeList {
 public:
  // Appends and returns the new count.
  int Push(XMLNode<Copy>* item);
  // Takes the last node off: the first occurrence of it is removed. An empty
  // list raises XMLError.
  XMLNode<Copy>* Pop();

  int Count() const { return count_; }
  XMLNode<Copy>* operator[](int index) const { return items()[index]; }

 private:
  // Most lists hold one element, which needs no allocation.
  XMLNode<Copy>* const* items() const { return many_ ? many_.get() : &one_; }
  XMLNode<Copy>** items() { return many_ ? many_.get() : &one_; }

  XMLNode<Copy>* one_ = nullptr;
  std::unique_ptr<XMLNode<Copy>*[]> many_;
  int count_ = 0;
  int capacity_ = 1;
};

template <class Copy>
class XMLNode {
 public:
  using NodeList = XMLNodeList<Copy>;
  // What a key or a path leads to: nothing, a text, the flag of a value-less
  // attribute, a list of children, or a node.
  using Value = std::variant<std::monostate, std::string_view, bool, NodeList*, XMLNode*>;

  // The value under one key.
  Value Get(std::string_view key) const;
  // A path of keys and list indexes separated by '>': "item>0>@id" is the
  // "id" attribute of the first "item" child. A key that leads to a text
  // ends the walk there, whatever follows; a missing key gives nothing; a
  // path ending on a list gives the list.
  Value GetObject(std::string_view path) const;
  XMLNode* GetNode(std::string_view path) const;
  // A text value; nothing for a flag attribute, a node or a list.
  std::optional<std::string> GetValue(std::string_view path) const;
  NodeList* GetNodeList(std::string_view path) const;

  std::string_view text() const { return text_; }
  // Empty for the document root, which has no name.
  std::optional<std::string_view> name() const {
    return hasName_ ? std::optional<std::string_view>(name_) : std::nullopt;
  }

 private:
  friend class XMLParser<Copy>;
  friend struct XMLDocument<Copy>;

  struct Attribute {
    std::string_view name;  // without the "@" of its key
    std::string_view text;
    bool flag = false;  // a value-less attribute: true
    Attribute* next = nullptr;
  };
  struct Children {
    std::string_view name;
    NodeList list;
    Children* next = nullptr;
  };

  Attribute* FindAttribute(std::string_view name) const;
  Children* FindChildren(std::string_view name) const;
  void Add(Attribute* a);
  void Add(Children* c);
  void BuildIndex();

  // Built once a node has many keys, so that wide elements stay linear.
  struct Index {
    std::unordered_map<std::string_view, Attribute*> attributes;
    std::unordered_map<std::string_view, Children*> children;
  };

  // Keys carry no order, so new ones go in front.
  std::string_view name_;
  std::string_view text_;
  std::string* ownText_ = nullptr;  // once the text came in pieces
  Attribute* attributes_ = nullptr;
  Children* children_ = nullptr;
  std::unique_ptr<Index> index_;
  int16_t keys_ = 0;
  bool hasName_ = false;
  bool hasAtChildren_ = false;  // a child list whose name starts with "@"
};

template <class Copy>
class XMLParser {
 public:
  // The character settings of the reader.
  static constexpr char LT = '<';
  static constexpr char GT = '>';
  static constexpr char SPACE = ' ';
  static constexpr char QUOTE = '"';
  static constexpr char QUOTE2 = '\'';
  static constexpr char SLASH = '/';
  static constexpr char QMARK = '?';
  static constexpr char EQUALS = '=';
  static constexpr char EXCLAMATION = '!';
  static constexpr char DASH = '-';
  static constexpr char SQR = ']';
  // Removed from element and attribute names.
  static constexpr std::string_view replaceChars = "\n\t";

  // The root of the document. Raises XMLError for a closing tag with no
  // open element and for an element named like a text key of its parent.
  std::shared_ptr<XMLNode<Copy>> Parse(std::string_view content) const;
  // `attname` without line feeds and tabs.
  static std::string ProcessAttributName(std::string_view attname);
};

}  // namespace framework_detail

namespace Vexor {
using XMLNode = framework_detail::XMLNode<framework_detail::FrameworkCopy>;
using XMLNodeList = framework_detail::XMLNodeList<framework_detail::FrameworkCopy>;
using XMLParser = framework_detail::XMLParser<framework_detail::FrameworkCopy>;
}  // namespace Vexor

namespace Vexor::MapEditor {
using XMLNode = framework_detail::XMLNode<framework_detail::MapEditorCopy>;
using XMLNodeList = framework_detail::XMLNodeList<framework_detail::MapEditorCopy>;
using XMLParser = framework_detail::XMLParser<framework_detail::MapEditorCopy>;
}  // namespace Vexor::MapEditor
