#include "framework/XMLParser.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "framework/Utility.h"

using Vexor::Utility;
using Vexor::XMLError;
using Vexor::XMLNode;
using Vexor::XMLParser;

namespace {

std::shared_ptr<XMLNode> Parse(std::string_view text) { return XMLParser().Parse(text); }

// The text under a path, "<none>" for nothing, "<true>" for a flag, "<list N>"
// or "<node name>" for the others.
std::string Show(const XMLNode& root, std::string_view path) {
  XMLNode::Value v = root.GetObject(path);
  if (std::holds_alternative<std::monostate>(v)) return "<none>";
  if (auto* s = std::get_if<std::string_view>(&v)) return std::string(*s);
  if (auto* b = std::get_if<bool>(&v)) return *b ? "<true>" : "<false>";
  if (auto* l = std::get_if<XMLNode::NodeList*>(&v)) return "<list " + std::to_string((*l)->Count()) + ">";
  const XMLNode* n = std::get<XMLNode*>(v);
  return "<node " + std::string(n->name().value_or("(root)")) + ">";
}

TEST(XMLParserTest, ReaderQuirksTable) {
  struct Case {
    const char* doc;
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      // Without a blank before "/>" the tag opens "b/", which the closing tag
      // then closes; "a" stays open and never gets the closing tag.
      {"<a x='1'><b/></a>", "a>0>@x", "1"},
      {"<a x='1'><b/></a>", "a>0>b/", "<list 1>"},
      {"<a x='1'><b/></a>", "a>0>b", "<none>"},
      {"<a x='1'><b/></a>t<c />", "a>0>_text", "t"},
      {"<a x='1'><b/></a>t<c />", "a>0>c>0>_name", "c"},
      {"<a x='1'><b /></a>t<c />", "a>0>b>0>_name", "b"},
      {"<a x='1'><b /></a>t<c />", "a>0>_text", ""},
      {"<a x='1'><b /></a>t<c />", "_text", "t"},
      // Attributes one per line, indented with tabs.
      {"<a x='1'\n\ty='2'/>", "a>0>@x", "1"},
      {"<a x='1'\n\ty='2' />", "a>0>@y", "2"},
      {"<a\n\tb x='1'/>", "ab>0>@x", "1"},
      // Flags: a value-less attribute is true only in a self-closing tag.
      {"<a f />", "a>0>@f", "<true>"},
      {"<a f>", "a>0>@f", ""},
      // Values: unquoted ones are lost, blanks around '=' break them, and
      // either quote closes either kind.
      {"<a x=1>", "a>0>@x", ""},
      {"<a x = '1'>", "a>0>@x", ""},
      {"<a x='it\"s'>", "a>0>@x", "it"},
      {"<a x=\"a'b\">", "a>0>@x", "a"},
      {"<a x='a > b'>", "a>0>@x", "a > b"},
      // Comments, processing instructions and CDATA.
      {"<!-- c --><a>t<![CDATA[<x>]]></a>", "a>0>_text", "t<x>"},
      {"<?xml version='1.0'?><a>1</a>", "a>0>_text", "1"},
      {"<a>1<!DOCTYPE x>2--></a>", "a>0>_text", "1"},
      {"<a>x &amp; y</a>", "a>0>_text", "x &amp; y"},
      {"<a>one<b/>two</a>", "a>0>_text", "one"},
      {"<a>one<b />two</a>", "a>0>_text", "onetwo"},
      // Paths: a text ends the walk, a missing key gives nothing.
      {"<a x='1'/>", "a>0>@x>more", "1"},
      {"<a><i/><i/></a>", "a>0>i/", "<list 1>"},
      {"<a><i /><i /></a>", "a>0>i", "<list 2>"},
      {"<a><i /><i /></a>", "a>0>i>1", "<node i>"},
      {"<a><i /></a>", "a>0>j>0", "<none>"},
      {"<a/>", "", "<none>"},
      {"<a/>", "_name", "<none>"},
      {"<a></a>", "a>0", "<node a>"},
      // Text after an unclosed element stays in that element; pending text at
      // the end is dropped.
      {"<a>x<b>y", "a>0>b>0>_text", ""},
      {"<a>x<b>y", "a>0>_text", "x"},
  };
  for (const Case& c : cases) {
    auto root = Parse(c.doc);
    EXPECT_EQ(Show(*root, c.path), c.expected) << c.doc << "  @  " << c.path;
  }
}

TEST(XMLParserTest, AccessorsAndTheSlashPaths) {
  auto root = Parse("<cfg><item id='7' name=''/><item id='8'><sub v='x' /></item></cfg>");
  XMLNode* cfg = root->GetNode("cfg>0");
  ASSERT_NE(cfg, nullptr);
  EXPECT_EQ(cfg->GetValue("cfg"), std::nullopt);
  EXPECT_EQ(root->GetValue("cfg"), std::nullopt) << "a list is no text";
  EXPECT_NE(root->GetNodeList("cfg"), nullptr);
  EXPECT_EQ(root->GetNode("cfg"), nullptr) << "a list is no node";

  // "<item id='7' name=''/>" ends in "/>" after a quoted value, so the item
  // closes and the second one is its sibling.
  XMLNode* first = Utility::SelectSingleNode(root.get(), "cfg/item");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(Utility::Attribute(first, "id"), "7");
  EXPECT_EQ(Utility::Attribute(first, "missing"), std::nullopt);
  EXPECT_EQ(Utility::Attribute(first, "missing", "d"), "d");
  EXPECT_FALSE(Utility::HasAttribute(first, "name")) << "the empty text";
  EXPECT_TRUE(Utility::HasAttribute(first, "id"));
  XMLNode* sub = Utility::SelectSingleNode(cfg, "item");
  EXPECT_EQ(sub, first);
  EXPECT_EQ(Utility::Attribute(root->GetNode("cfg>0>item>1>sub>0"), "v"), "x");
  EXPECT_EQ(Utility::SelectSingleNode(root.get(), "cfg/none"), nullptr);
  EXPECT_EQ(Utility::SelectSingleNode(nullptr, "cfg"), nullptr);

  auto flags = Parse("<a f />");
  EXPECT_EQ(flags->GetValue("a>0>@f"), std::nullopt) << "a flag is no text";
  EXPECT_EQ(
      Vexor::MapEditor::Utility::Attribute(Vexor::MapEditor::XMLParser().Parse("<a k='v'/>")->GetNode("a>0"), "k"),
      "v");
}

TEST(XMLParserTest, RefusedInputRaisesOneCatchableError) {
  for (const char* doc : {"</a>", "<a></a></b>", "<a /></a>", "<a><_text /></a>", "<a x='1'><@x /></a>"}) {
    EXPECT_THROW(Parse(doc), XMLError) << doc;
  }
  auto root = Parse("<a><i /><i /></a>");
  for (const char* path : {"a>1", "a>-1", "a>x", "a>0>i>2", "a>"}) {
    EXPECT_THROW(root->GetObject(path), XMLError) << path;
  }
  try {
    Parse("<a /></a>");
    FAIL();
  } catch (const XMLError& e) {
    EXPECT_NE(std::string(e.what()).find("offset 8"), std::string::npos) << e.what();
  }
}

TEST(XMLParserTest, ListsPushAndPopTheLastNode) {
  auto root = Parse("<a /><b />");
  Vexor::XMLNodeList list;
  XMLNode* a = root->GetNode("a>0");
  XMLNode* b = root->GetNode("b>0");
  EXPECT_EQ(list.Push(a), 1);
  EXPECT_EQ(list.Push(b), 2);
  EXPECT_EQ(list.Push(a), 3);
  // The last node is a; its first occurrence goes, so b is now last.
  EXPECT_EQ(list.Pop(), a);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_EQ(list[0], b);
  EXPECT_EQ(list[1], a);
  list.Pop();
  list.Pop();
  EXPECT_THROW(list.Pop(), XMLError);
  EXPECT_EQ(XMLParser::ProcessAttributName("\ta\nb\t"), "ab");
}

TEST(XMLParserTest, WideElementsStillFindTheirKeys) {
  std::string doc = "<r";
  for (int i = 0; i < 40; ++i) doc += " k" + std::to_string(i) + "='" + std::to_string(i) + "'";
  doc += ">";
  for (int i = 0; i < 40; ++i) doc += "<c" + std::to_string(i) + " />";
  doc += "</r>";
  auto root = Parse(doc);
  EXPECT_EQ(root->GetValue("r>0>@k0"), "0");
  EXPECT_EQ(root->GetValue("r>0>@k39"), "39");
  EXPECT_NE(root->GetNode("r>0>c39>0"), nullptr);
}

}  // namespace
