/*
 * Reads XML text into a tree of linked nodes in one forward pass and answers key and path lookups
 * on that tree. Parse copies the text into a document object, walks it as a state machine and
 * hangs each element under the one open at that moment. Names and texts are views into that copy
 * wherever possible, so the document has to outlive every node, and its storage never moves what
 * it has handed out. Lookups go through a short linked chain per node, or through a hash index
 * once a node has many keys.
 */
#include "framework/XMLParser.h"

#include <algorithm>
#include <deque>

#include "platform/core/Parse.h"

namespace framework_detail {

// ---------------------------------------------------------------- lists

template <class Copy>
int XMLNodeList<Copy>::Push(XMLNode<Copy>* item) {
  // The first item sits in the inline slot (capacity 1); the second moves the list to an array of
  // 4, and from there the capacity doubles. The old storage is replaced after the copy because
  // items() still reads from it.
  if (count_ == capacity_) {
    const int grown = capacity_ < 4 ? 4 : capacity_ * 2;
    auto more = std::make_unique<XMLNode<Copy>*[]>(static_cast<size_t>(grown));
    std::copy(items(), items() + count_, more.get());
    many_ = std::move(more);
    capacity_ = grown;
  }
  items()[count_] = item;
  return ++count_;
}

template <class Copy>
XMLNode<Copy>* XMLNodeList<Copy>::Pop() {
  if (count_ == 0) throw Vexor::XMLError("XMLNodeList.Pop: the list is empty");
  XMLNode<Copy>** all = items();
  XMLNode<Copy>* last = all[count_ - 1];
  // With [A, B, A] the last node is A, its first occurrence is at 0, and [B, A] remains. The tail
  // moves left by one, an overlap std::copy allows.
  std::copy(std::find(all, all + count_, last) + 1, all + count_, std::find(all, all + count_, last));
  --count_;
  return last;
}

// ---------------------------------------------------------------- document

// Everything a tree points into: the copy of the text, the nodes and their
// keys (in chunks, so that their addresses stay put), and the few texts the
// reader had to put together itself (cleaned names, text in pieces).
template <class Copy>
struct XMLDocument {
  using Node = XMLNode<Copy>;

  // Hands out default-built objects from fixed arrays. When the vector grows it moves the pointers
  // to the arrays, not the arrays, so addresses stay valid until the document goes.
  template <class T>
  class Chunks {
   public:
    T* New() {
      if (used_ == kSize) {
        chunks_.emplace_back(new T[kSize]);
        used_ = 0;
      }
      return &chunks_.back()[used_++];
    }

   private:
    static constexpr size_t kSize = 512;
    std::vector<std::unique_ptr<T[]>> chunks_;
    // Starting full makes the first New allocate a chunk.
    size_t used_ = kSize;
  };

  std::string content;
  Chunks<Node> nodes;
  Chunks<typename Node::Attribute> attributes;
  Chunks<typename Node::Children> children;
  // A deque keeps references to its elements when it grows at the end. In a vector, short strings
  // would move together with their characters and leave views dangling.
  std::deque<std::string> texts;

  std::string_view Keep(std::string text) { return texts.emplace_back(std::move(text)); }
};

// ---------------------------------------------------------------- nodes

namespace {

// Attributes and distinct child names count together; the key that brings a node to this number
// triggers the index.
constexpr int kIndexFrom = 16;

template <class T, class Map>
T* FindIn(T* first, const Map* index, std::string_view name) {
  // With an index the chain is not walked, so each key has to be in both; Add keeps them in step.
  if (index) {
    auto it = index->find(name);
    return it == index->end() ? nullptr : it->second;
  }
  // Names are short: compare by hand before calling into memcmp.
  const size_t size = name.size();
  for (T* e = first; e != nullptr; e = e->next) {
    if (e->name.size() != size) continue;
    size_t k = 0;
    while (k < size && e->name[k] == name[k]) ++k;
    if (k == size) return e;
  }
  return nullptr;
}

}  // namespace

template <class Copy>
typename XMLNode<Copy>::Attribute* XMLNode<Copy>::FindAttribute(std::string_view name) const {
  return FindIn(attributes_, index_ ? &index_->attributes : nullptr, name);
}

template <class Copy>
typename XMLNode<Copy>::Children* XMLNode<Copy>::FindChildren(std::string_view name) const {
  return FindIn(children_, index_ ? &index_->children : nullptr, name);
}

// The name must be set and not yet present: the index keeps the view as its key, and emplace would
// leave an older entry in place while the chain found the newer one.
template <class Copy>
void XMLNode<Copy>::Add(Attribute* a) {
  a->next = attributes_;
  attributes_ = a;
  if (index_) {
    index_->attributes.emplace(a->name, a);
  } else if (++keys_ >= kIndexFrom) {
    // The new key is already linked into the chain, so BuildIndex picks it up. From then on keys_
    // is no longer counted.
    BuildIndex();
  }
}

template <class Copy>
void XMLNode<Copy>::Add(Children* c) {
  // Lets the parser skip the search for a clashing child list on nodes that have no such child.
  if (!c->name.empty() && c->name[0] == '@') hasAtChildren_ = true;
  c->next = children_;
  children_ = c;
  if (index_) {
    index_->children.emplace(c->name, c);
  } else if (++keys_ >= kIndexFrom) {
    BuildIndex();
  }
}

template <class Copy>
void XMLNode<Copy>::BuildIndex() {
  index_ = std::make_unique<Index>();
  for (Attribute* a = attributes_; a != nullptr; a = a->next) index_->attributes.emplace(a->name, a);
  for (Children* c = children_; c != nullptr; c = c->next) index_->children.emplace(c->name, c);
}

template <class Copy>
typename XMLNode<Copy>::Value XMLNode<Copy>::Get(std::string_view key) const {
  if (key == "_text") return text_;
  if (key == "_name") return hasName_ ? Value(name_) : Value();
  // Attributes are stored without the "@", so it is cut off for the search. If none matches, the
  // full key is still tried as a child name, since an element name may itself begin with "@".
  if (!key.empty() && key[0] == '@') {
    if (const Attribute* a = FindAttribute(key.substr(1))) return a->flag ? Value(true) : Value(a->text);
  }
  if (Children* c = FindChildren(key)) return &c->list;
  return {};
}

// Steps alternate: while list is null a piece is a key looked up in node, otherwise it is an index
// into list. For "item>0>@id", "item" sets list, "0" picks its first node and clears list, and
// "@id" returns the text.
template <class Copy>
typename XMLNode<Copy>::Value XMLNode<Copy>::GetObject(std::string_view path) const {
  const XMLNode* node = this;
  NodeList* list = nullptr;
  size_t start = 0;
  while (true) {
    const size_t cut = path.find('>', start);
    const std::string_view piece =
        path.substr(start, cut == std::string_view::npos ? std::string_view::npos : cut - start);
    if (list != nullptr) {
      // The piece must parse as an integer before the range check; an index equal to the count is
      // already outside.
      const std::optional<int32_t> index = platform::ParseInt32(piece);
      if (!index)
        throw Vexor::XMLError("XML path \"" + std::string(path) + "\": \"" + std::string(piece) + "\" is no index");
      if (*index < 0 || *index >= list->Count())
        throw Vexor::XMLError("XML path \"" + std::string(path) + "\": index " + std::to_string(*index) +
                              " is outside the list of " + std::to_string(list->Count()));
      node = (*list)[*index];
      list = nullptr;
    } else {
      Value v = node->Get(piece);
      if (auto* l = std::get_if<NodeList*>(&v)) {
        list = *l;
      } else {
        return v;  // nothing, or a text or flag that ends the walk
      }
    }
    if (cut == std::string_view::npos) break;
    start = cut + 1;
  }
  if (list != nullptr) return list;
  // Reached when the last step was an index, as in "item>0". The cast is needed because this
  // method is const while Value holds a mutable node pointer.
  return const_cast<XMLNode*>(node);
}

template <class Copy>
XMLNode<Copy>* XMLNode<Copy>::GetNode(std::string_view path) const {
  Value v = GetObject(path);
  auto* n = std::get_if<XMLNode*>(&v);
  return n ? *n : nullptr;
}

template <class Copy>
std::optional<std::string> XMLNode<Copy>::GetValue(std::string_view path) const {
  Value v = GetObject(path);
  auto* s = std::get_if<std::string_view>(&v);
  if (s == nullptr) return std::nullopt;
  return std::string(*s);
}

template <class Copy>
typename XMLNode<Copy>::NodeList* XMLNode<Copy>::GetNodeList(std::string_view path) const {
  Value v = GetObject(path);
  auto* l = std::get_if<NodeList*>(&v);
  return l ? *l : nullptr;
}

// ---------------------------------------------------------------- parser

template <class Copy>
std::string XMLParser<Copy>::ProcessAttributName(std::string_view attname) {
  std::string out;
  out.reserve(attname.size());
  for (char c : attname)
    if (replaceChars.find(c) == std::string_view::npos) out += c;
  return out;
}

namespace {

// Text the reader collects. It stays a view of the document while it grows
// by adjacent runs, which is nearly always; only a run that is not adjacent
// (CDATA after text, a name broken by a comment) makes it a copy.
class Piece {
 public:
  explicit Piece(const char* base) : base_(base) {}
  void Append(size_t from, size_t to) {
    // Ignoring empty runs keeps begin_ == end_ meaning that nothing has been collected.
    if (from == to) return;
    if (!owned_) {
      if (begin_ == end_) {
        begin_ = from;
        end_ = to;
        return;
      }
      if (end_ == from) {
        end_ = to;
        return;
      }
      // In "ab<![CDATA[cd]]>" the runs are 0 to 2 and 11 to 13. They do not touch, so "ab" is
      // copied out here and "cd" is appended to it.
      copy_.assign(base_ + begin_, end_ - begin_);
      owned_ = true;
    }
    copy_.append(base_ + from, to - from);
  }
  bool empty() const { return owned_ ? copy_.empty() : begin_ == end_; }
  char front() const { return owned_ ? copy_.front() : base_[begin_]; }
  // For a copied piece the view points into copy_ and is good only until the next Append or Clear;
  // whoever stores it has to keep a copy in the document first.
  std::string_view view() const {
    return owned_ ? std::string_view(copy_) : std::string_view(base_ + begin_, end_ - begin_);
  }
  bool owned() const { return owned_; }
  void Clear() {
    begin_ = end_ = 0;
    owned_ = false;
    copy_.clear();
  }

 private:
  const char* base_;
  size_t begin_ = 0, end_ = 0;
  bool owned_ = false;
  std::string copy_;
};

}  // namespace

// Each character is offered first to the open sections, then to the state of the current tag. An
// element still open when the text ends is no error and stays in the tree.
template <class Copy>
std::shared_ptr<XMLNode<Copy>> XMLParser<Copy>::Parse(std::string_view content) const {
  using Node = XMLNode<Copy>;
  using Attribute = typename Node::Attribute;
  using Children = typename Node::Children;
  // The pointer returned at the end shares ownership of this document while pointing at its root
  // node, so holding the root keeps everything alive. If an error is thrown, the partial tree is
  // freed with it.
  auto doc = std::make_shared<XMLDocument<Copy>>();
  doc->content.assign(content);
  const char* s = doc->content.data();
  const size_t n = doc->content.size();

  Node* root = doc->nodes.New();
  Node* current = root;
  std::vector<Node*> stack;

  Piece tagName(s), attrName(s), attrValue(s), text(s);

  // Past the end this gives a character that no rule looks for, so looking ahead needs no bounds
  // check of its own.
  auto at = [s, n](size_t i) { return i < n ? s[i] : '~'; };
  // A view that lives as long as the document: the collected one when it
  // points into the text, else a kept copy.
  auto keep = [&](const Piece& p) { return p.owned() ? doc->Keep(std::string(p.view())) : p.view(); };
  // Names without line feeds or tabs, the usual case, need no new string.
  auto cleaned = [&](const Piece& p) {
    const std::string_view v = p.view();
    bool plain = true;
    for (char x : v) plain &= (x != '\n') & (x != '\t');
    if (plain) return keep(p);
    return doc->Keep(ProcessAttributName(v));
  };
  // Gives the collected text to the current element, so it has to run before current changes. In
  // "<a>x<b></b>y</a>", "x" is stored when b opens and "y" when a closes, and a ends up with "xy".
  auto flushText = [&] {
    if (text.empty()) return;
    if (current->ownText_ != nullptr) {
      current->ownText_->append(text.view());
      // The view is taken again after each append because the string may have moved its
      // characters.
      current->text_ = *current->ownText_;
    } else if (current->text_.empty()) {
      current->text_ = keep(text);
    } else {
      current->ownText_ = &doc->texts.emplace_back(current->text_);
      current->ownText_->append(text.view());
      current->text_ = *current->ownText_;
    }
    text.Clear();
  };
  // Goes back to the parent. The name in a closing tag is not compared with that of the open
  // element.
  auto pop = [&](size_t offset) {
    if (stack.empty())
      throw Vexor::XMLError("XML: the closing tag at offset " + std::to_string(offset) + " has no open element");
    current = stack.back();
    stack.pop_back();
  };
  auto setAttribute = [&](bool flag) {
    const std::string_view name = cleaned(attrName);
    // A child element named "@x" and an attribute x would share the key "@x". The flag avoids
    // building that string for most nodes.
    if (current->hasAtChildren_ && current->FindChildren("@" + std::string(name)))
      throw Vexor::XMLError("XML: the attribute \"@" + std::string(name) + "\" has the name of child elements");
    Attribute* a = current->FindAttribute(name);
    if (a == nullptr) {
      a = doc->attributes.New();
      a->name = name;
      current->Add(a);
    }
    // A repeated attribute: the last one stands.
    a->flag = flag;
    a->text = flag ? std::string_view() : keep(attrValue);
  };
  // Creates the element, files it under its name in the current one and makes it current. The
  // clash checks come before the node is linked to its parent.
  auto open = [&] {
    Node* node = doc->nodes.New();
    const std::string_view name = cleaned(tagName);
    node->name_ = name;
    node->hasName_ = true;
    if (name == "_name" || name == "_text")
      throw Vexor::XMLError("XML: an element is named \"" + std::string(name) +
                            "\", which is the key of its parent's own text");
    if (!name.empty() && name[0] == '@' && current->FindAttribute(name.substr(1)))
      throw Vexor::XMLError("XML: an element is named \"" + std::string(name) +
                            "\", which is an attribute of its parent");
    // Siblings of one name share a list: the first "item" creates it, the second is pushed as
    // number 2.
    Children* c = current->FindChildren(name);
    if (c == nullptr) {
      c = doc->children.New();
      c->name = name;
      current->Add(c);
    }
    c->list.Push(node);
    // The stack holds the ancestors of current, not current itself, so it is empty exactly when
    // current is the root.
    stack.push_back(current);
    current = node;
  };
  // Runs of characters that no rule but "add it" can apply to are taken in
  // one step: every stop set below holds each character that starts another
  // rule in that state.
  auto runUntil = [s, n](size_t i, auto stop) {
    while (i < n && !stop(s[i])) ++i;
    return i;
  };

  // Where in the text the reader is: the sections that swallow characters
  // (any of which may be open at once, the rules taking them in this order:
  // processing instruction, comment, CDATA), and the part of a tag.
  constexpr unsigned kPI = 1, kComment = 2, kCDATA = 4;
  enum Tag { kOutside, kName, kBetween, kAttrName, kAttrValue };
  unsigned special = 0;
  Tag tag = kOutside;
  // Inside a quoted value "<?", "<!", "/>" and ">" have no special meaning.
  bool quoted = false;
  auto endAttribute = [&attrName, &attrValue] {
    attrName.Clear();
    attrValue.Clear();
  };

  // Branches that take a whole run leave i on its last character, because the loop still adds one.
  for (size_t i = 0; i < n; ++i) {
    const char c = s[i];
    // Ordinary characters outside any section skip this whole block.
    if (special != 0 || c == LT) {
      if (special & kPI) {
        if (c == QMARK && at(i + 1) == GT) {
          special &= ~kPI;
          ++i;
        } else {
          i = runUntil(i + 1, [](char x) { return x == QMARK; }) - 1;
        }
        continue;
      }
      if (!quoted && c == LT && at(i + 1) == QMARK) {
        special |= kPI;
        continue;
      }
      if (special & kComment) {
        // The dash before is found by looking back, so "<!-->" is already a complete comment.
        if (c == DASH && i > 0 && s[i - 1] == DASH && at(i + 1) == GT) {
          special &= ~kComment;
          ++i;
        } else {
          // A '<' also stops the run, because "<?" inside a comment opens a processing
          // instruction, and that has to end before "-->" is seen again.
          i = runUntil(i + 1, [](char x) { return x == DASH || x == LT; }) - 1;
        }
        continue;
      }
      if (!quoted && c == LT && at(i + 1) == EXCLAMATION) {
        // At least one character must follow the opening, otherwise it counts as a comment. The
        // jump of 8 lands on the second '[', and the loop steps on to the first character of data.
        if (content.substr(i, 9) == "<![CDATA[" && i + 9 < n) {
          special |= kCDATA;
          i += 8;
        } else {
          special |= kComment;
        }
        continue;
      }
      if (special & kCDATA) {
        if (c == SQR && at(i + 1) == SQR && at(i + 2) == GT) {
          special &= ~kCDATA;
          i += 2;
        } else {
          // The run starts with c itself, so a lone ']' or '<' is kept as text. For "a]]]>" the
          // first ']' is added, the other two close the section, and the text is "a]".
          const size_t stop = runUntil(i + 1, [](char x) { return x == SQR || x == LT; });
          text.Append(i, stop);
          i = stop - 1;
        }
        continue;
      }
      // A '<' with no special meaning: the tag rules take it.
    }

    if (tag == kOutside) {
      if (c == LT) {
        tag = kName;
      } else {
        const size_t stop = runUntil(i + 1, [](char x) { return x == LT; });
        text.Append(i, stop);
        i = stop - 1;
      }
      continue;
    }
    if (tag == kName) {
      if (c != SPACE && c != GT) {
        // A '<' ends the run so that a comment or CDATA section in the middle of a name is
        // noticed; a plain '<' becomes part of the name.
        const size_t stop = runUntil(i + 1, [](char x) { return x == SPACE || x == GT || x == LT; });
        tagName.Append(i, stop);
        i = stop - 1;
      } else if (tagName.empty()) {
        tagName.Append(i, i + 1);  // carried into the name, which goes on
      } else {
        flushText();
        if (tagName.front() == SLASH)
          pop(i);
        else
          open();
        tagName.Clear();
        // After a blank the rest of the tag is read as attributes; after '>' character data
        // follows.
        tag = c == GT ? kOutside : kBetween;
      }
      continue;
    }
    if (!quoted) {
      if (c == SLASH && at(i + 1) == GT) {
        // The attribute is stored before pop, which would make the parent current. In "<a f />" no
        // value was collected, so f becomes a flag.
        if (!attrName.empty()) setAttribute(attrValue.empty());
        pop(i);
        ++i;
        tag = kOutside;
        endAttribute();
        continue;
      }
      if (c == GT) {
        // In a tag that is not self-closing, a name without a value gets an empty text: "<a f>"
        // stores "" under "@f", not true.
        if (!attrName.empty()) setAttribute(false);
        tag = kOutside;
        endAttribute();
        continue;
      }
    }
    if (tag == kAttrName) {
      if (c == SPACE || c == EQUALS) {
        tag = kAttrValue;
      } else {
        const size_t stop =
            runUntil(i + 1, [](char x) { return x == SPACE || x == EQUALS || x == SLASH || x == GT || x == LT; });
        attrName.Append(i, stop);
        i = stop - 1;
      }
      continue;
    }
    if (tag == kAttrValue) {
      if (c == QUOTE || c == QUOTE2) {
        if (quoted) {
          // A quoted value is stored even when empty, so f="" gives an empty text and not a flag.
          setAttribute(false);
          tag = kBetween;
          quoted = false;
          endAttribute();
        } else {
          quoted = true;
        }
      } else if (quoted) {
        const size_t stop = runUntil(i + 1, [](char x) { return x == QUOTE || x == QUOTE2; });
        attrValue.Append(i, stop);
        i = stop - 1;
      } else if (c == SPACE) {
        // Nothing collects unquoted characters, so for "a=x b" the attribute a is stored here with
        // an empty text.
        setAttribute(false);
        tag = kBetween;
        endAttribute();
      }
      continue;
    }
    // Between attributes: a blank is skipped, anything else starts a name.
    if (c != SPACE) {
      tag = kAttrName;
      attrName.Clear();
      // The loop moves past this character, so it has to be taken into the name now.
      attrName.Append(i, i + 1);
      attrValue.Clear();
    }
  }
  // Text still pending at the end is dropped.
  return std::shared_ptr<Node>(doc, root);
}

// The member bodies are in this source file, so other files can link only against the copies
// instantiated here; a further Copy type needs its own lines.
template class XMLNodeList<FrameworkCopy>;
template class XMLNodeList<MapEditorCopy>;
template class XMLNode<FrameworkCopy>;
template class XMLNode<MapEditorCopy>;
template class XMLParser<FrameworkCopy>;
template class XMLParser<MapEditorCopy>;

}  // namespace framework_detail
