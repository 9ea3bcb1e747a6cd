#include <gtest/gtest.h>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/assets/testing/TestComponents.h"
#include "platform/assets/testing/WidgetFixture.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"

using namespace platform;
using namespace platform::testing;

namespace {

class RegistryTest : public WidgetTest {};

void SetEveryField(Widget& w) {
  w.label = "gun \"A\"\n";
  w.toggled = true;
  w.count = -2147483647 - 1;
  w.speed = 0.1f;
  w.weight = 1e-300;
  w.mode = Mode::Fight;
  w.size = {3, 4};
  w.offset = {1.5f, -2, 1e30f};
  w.turn = Quaternion::Euler(10, 20, 30);
  w.tint = {0.25f, 0.5f, 0.75f, 0.1f};
  w.names = {"a", "", "c"};
  w.steps = {1, -1};
  w.path = {{1, 2, 3}, {4, 5, 6}};
  w.flags = {true, false, true};
}

void ExpectSameFields(const Widget& a, const Widget& b) {
  EXPECT_EQ(a.label, b.label);
  EXPECT_EQ(a.toggled, b.toggled);
  EXPECT_EQ(a.count, b.count);
  EXPECT_EQ(a.speed, b.speed);
  EXPECT_EQ(a.weight, b.weight);
  EXPECT_EQ(a.mode, b.mode);
  EXPECT_EQ(a.size, b.size);
  EXPECT_EQ(a.offset, b.offset);
  EXPECT_EQ(a.turn, b.turn);
  EXPECT_EQ(a.tint, b.tint);
  EXPECT_EQ(a.names, b.names);
  EXPECT_EQ(a.steps, b.steps);
  EXPECT_EQ(a.path, b.path);
  EXPECT_EQ(a.flags, b.flags);
}

TEST_F(RegistryTest, EveryFieldKindSurvivesJsonTextExactly) {
  auto tree = GameObject::CreateDetached("t");
  auto* original = tree->AddComponent<Widget>();
  SetEveryField(*original);
  original->set_enabled(false);
  const ComponentClass* cls = ComponentRegistry::Find("Widget");
  ASSERT_NE(cls, nullptr);
  EXPECT_EQ(ComponentRegistry::ClassOf(*original), cls);

  // Through JSON text, as a bundle stores it.
  auto fields = ParseJson(ToJson(cls->WriteFields(*original)));
  ASSERT_TRUE(fields);
  auto* read = tree->AddComponent<Widget>();
  LogCapture log;
  cls->ReadFields(*read, *fields, "test");
  EXPECT_EQ(log.size(), 0u);
  ExpectSameFields(*original, *read);

  auto* copied = tree->AddComponent<Widget>();
  EXPECT_TRUE(cls->CopyFields(*original, *copied));
  ExpectSameFields(*original, *copied);
  EXPECT_FALSE(copied->enabled());
  EXPECT_FALSE(cls->CopyFields(*original, *tree->transform())) << "not a Widget";
}

struct BadValue {
  const char* field;
  const char* json;
};

TEST_F(RegistryTest, ValueOfTheWrongFormKeepsTheDefaultWithALogLine) {
  const BadValue cases[] = {
      {"label", "null"},
      {"label", "5"},
      {"toggled", "1"},
      {"count", "\"3\""},
      {"count", "1.5"},
      {"count", "2147483648"},
      {"count", "-2147483649"},
      {"speed", "1e300"},
      {"speed", "\"fast\""},
      {"weight", "true"},
      {"mode", "\"Fight\""},
      {"size", "[1]"},
      {"offset", "[1, 2]"},
      {"offset", "[1, 2, \"x\"]"},
      {"turn", "[0, 0, 0]"},
      {"tint", "{\"r\": 1}"},
      {"names", "[\"a\", 1]"},
      {"steps", "5"},
      {"path", "[[1, 2, 3], [4]]"},
      {"flags", "[true, 0]"},
      {"nope", "1"},
  };
  const ComponentClass* cls = ComponentRegistry::Find("Widget");
  const Widget defaults;
  for (const BadValue& c : cases) {
    auto tree = GameObject::CreateDetached("t");
    auto* w = tree->AddComponent<Widget>();
    JsonData fields = JsonData::object();
    fields[c.field] = *ParseJson(c.json);
    LogCapture log;
    cls->ReadFields(*w, fields, "ctx");
    EXPECT_EQ(log.size(), 1u) << c.field << " = " << c.json;
    EXPECT_TRUE(log.Contains("ctx")) << c.field;
    ExpectSameFields(*w, defaults);
  }
}

TEST_F(RegistryTest, ComponentsAreFoundAndAddedByClassName) {
  GameObject* go = GameObject::Create("host");
  auto* fancy = go->AddComponent<FancyWidget>();
  auto* unsaved = go->AddComponent<Unsaved>();
  auto* note = go->AddComponent<Note>();

  EXPECT_EQ(GetComponent(go, "Widget"), fancy) << "a subclass answers for its registered base";
  EXPECT_EQ(GetComponent(go, "Note"), note);
  EXPECT_EQ(GetComponent(go, "Unsaved"), unsaved) << "unregistered classes answer to their C++ name";
  EXPECT_EQ(GetComponent(go, "Transform"), go->transform());
  EXPECT_EQ(GetComponent(go, "Missing"), nullptr);
  EXPECT_EQ(GetComponent(nullptr, "Widget"), nullptr);

  Widget::Calls().clear();
  Component* added = AddComponent(go, "Widget");
  ASSERT_NE(dynamic_cast<Widget*>(added), nullptr);
  EXPECT_EQ(Widget::Calls().size(), 1u) << "Awake ran inside the add, as with AddComponent<T>";
  EXPECT_EQ(GetComponents(go, "Widget").size(), 2u);

  LogCapture log;
  EXPECT_EQ(AddComponent(go, "Missing"), nullptr);
  EXPECT_TRUE(log.Contains("Missing"));
}

TEST_F(RegistryTest, RegisteringAgainStartsTheEntryAfresh) {
  const ComponentClass* before = ComponentRegistry::Find("Note");
  ComponentRegistry::Register<Note>("Note");
  EXPECT_EQ(ComponentRegistry::Find("Note"), before);
  EXPECT_TRUE(before->fields().empty());
  RegisterTestComponents();
  EXPECT_NE(before->FindField("note"), nullptr);
}

// Mech (Widget "root", Note)
//   arm (inactive; Widget "arm")
//   head (layer 3, tag "Head"; Widget "head", Unsaved, FancyWidget)
//     visor (Widget "visor", disabled)
std::shared_ptr<GameObject> BuildMech() {
  auto mech = GameObject::CreateDetached("Mech");
  mech->transform()->set_localPosition({5, 0, 0});
  auto* w = mech->AddComponent<Widget>();
  SetEveryField(*w);
  w->label = "root";
  w->count = 7;
  mech->AddComponent<Note>()->note = "serial 9";
  GameObject* arm = mech->CreateChild("arm");
  arm->SetActive(false);
  arm->AddComponent<Widget>()->label = "arm";
  GameObject* head = mech->CreateChild("head");
  head->set_layer(3);
  head->set_tag("Head");
  head->transform()->set_localPosition({0, 2, 0});
  head->transform()->set_localScale({2, 2, 2});
  head->AddComponent<Widget>()->label = "head";
  head->AddComponent<Unsaved>();
  head->AddComponent<FancyWidget>()->label = "fancy";
  auto* visor = head->CreateChild("visor")->AddComponent<Widget>();
  visor->label = "visor";
  visor->set_enabled(false);
  return mech;
}

TEST_F(RegistryTest, InstantiateCopiesTheTreeAndAwakesItOnceWhenWhole) {
  FixedStepDriver driver(0.02);
  auto mech = BuildMech();
  LogCapture log;
  GameObject* copy = Instantiate(mech.get());
  ASSERT_NE(copy, nullptr);

  EXPECT_EQ(log.size(), 2u) << "one line for each unregistered component";
  EXPECT_TRUE(log.Contains("Mech/head")) << "the log names where the component was";
  EXPECT_TRUE(log.Contains("FancyWidget"));

  EXPECT_EQ(copy->name(), "Mech(Clone)");
  EXPECT_FALSE(copy->isTemplate());
  EXPECT_EQ(copy->transform()->position(), (Vector3{5, 0, 0}));
  ExpectSameFields(*copy->GetComponent<Widget>(), *mech->GetComponent<Widget>());
  EXPECT_EQ(copy->GetComponent<Note>()->note, "serial 9");
  GameObject* arm = copy->transform()->Find("arm")->gameObject();
  GameObject* head = copy->transform()->Find("head")->gameObject();
  EXPECT_FALSE(arm->activeSelf());
  EXPECT_EQ(head->layer(), 3);
  EXPECT_EQ(head->tag(), "Head");
  EXPECT_EQ(head->transform()->localScale(), (Vector3{2, 2, 2}));
  EXPECT_EQ(head->GetComponents<Widget>().size(), 1u) << "the unregistered subclass is not copied as its base";
  EXPECT_EQ(head->GetComponent<Unsaved>(), nullptr);
  Widget* visor = copy->transform()->Find("head/visor")->gameObject()->GetComponent<Widget>();
  EXPECT_FALSE(visor->enabled());

  // Awake saw its own fields and the whole tree; the inactive arm slept.
  const std::vector<std::string> awakes = {"root.Awake count=7 siblings=2 roots=1",
                                           "head.Awake count=1 siblings=2 roots=1",
                                           "visor.Awake count=1 siblings=2 roots=1"};
  EXPECT_EQ(Widget::Calls(), awakes);

  Widget::Calls().clear();
  driver.Step();
  EXPECT_EQ(Widget::Calls(), (std::vector<std::string>{"root.Start", "head.Start", "root.Update", "head.Update"}))
      << "the template's own components never run; the disabled visor neither";

  Widget::Calls().clear();
  arm->SetActive(true);
  EXPECT_EQ(Widget::Calls(), (std::vector<std::string>{"arm.Awake count=1 siblings=2 roots=1"}));

  Object::DestroyImmediate(copy);
  EXPECT_EQ(mech->transform()->childCount(), 2) << "the template is untouched";
}

TEST_F(RegistryTest, InstantiatePlacesTheCopy) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->set_localPosition({100, 0, 0});
  GameObject* source = GameObject::Create("source");
  source->transform()->SetParent(parent->transform());
  source->transform()->set_localPosition({1, 0, 0});

  GameObject* asRoot = Instantiate(source);
  EXPECT_EQ(asRoot->transform()->parent(), nullptr);
  EXPECT_EQ(asRoot->transform()->position(), (Vector3{101, 0, 0})) << "where the original is in the world";

  GameObject* below = Instantiate(source, parent->transform());
  EXPECT_EQ(below->transform()->parent(), parent->transform());
  EXPECT_EQ(below->transform()->localPosition(), (Vector3{1, 0, 0}));

  GameObject* posed = Instantiate(source, {0, 5, 0}, Quaternion::identity(), parent->transform());
  EXPECT_EQ(posed->transform()->position(), (Vector3{0, 5, 0}));
  EXPECT_EQ(posed->transform()->localPosition(), (Vector3{-100, 5, 0}));

  LogCapture log;
  EXPECT_EQ(Instantiate(nullptr), nullptr);
  EXPECT_EQ(log.size(), 1u);
  Object::Destroy(parent);
  EXPECT_EQ(Instantiate(asRoot, parent->transform()), nullptr);
  EXPECT_EQ(log.size(), 2u);
}

// Holds references of each kind a view holds: an object, a transform and a
// component of its own tree, and an asset outside it.
struct Linker : MonoBehaviour {
  Ref<GameObject> target;
  Ref<Transform> place;
  Ref<Widget> widget;
  Ref<Object> asset;
  Ref<Widget> lost;
};

TEST_F(RegistryTest, InstantiatedReferencesFollowIntoTheCopy) {
  ComponentRegistry::Register<Linker>("Linker")
      .Reference("target", &Linker::target)
      .Reference("place", &Linker::place)
      .Reference("widget", &Linker::widget)
      .Reference("asset", &Linker::asset)
      .Reference("lost", &Linker::lost);
  struct Unregistered : Widget {};
  auto tpl = GameObject::CreateDetached("view");
  GameObject* button = tpl->CreateChild("button");
  GameObject* deep = button->CreateChild("deep");
  GameObject* outside = GameObject::Create("outside");
  auto* link = tpl->AddComponent<Linker>();
  link->target = button;
  link->place = deep->transform();
  link->widget = deep->AddComponent<Widget>();
  link->asset = outside;
  link->lost = deep->AddComponent<Unregistered>();

  LogCapture log;
  GameObject* copy = Instantiate(tpl.get());
  ASSERT_NE(copy, nullptr);
  auto* copied = copy->GetComponent<Linker>();
  ASSERT_NE(copied, nullptr);
  GameObject* copiedButton = copy->transform()->Find("button")->gameObject();
  GameObject* copiedDeep = copy->transform()->Find("button/deep")->gameObject();
  EXPECT_EQ(copied->target.get(), copiedButton);
  EXPECT_EQ(copied->place.get(), copiedDeep->transform());
  EXPECT_EQ(copied->widget.get(), copiedDeep->GetComponent<Widget>());
  EXPECT_NE(copied->widget.get(), link->widget.get());
  EXPECT_EQ(copied->asset.get(), outside) << "outside the tree: the same object";
  EXPECT_EQ(copied->lost.get(), nullptr) << "its target was not copied";
  EXPECT_EQ(ComponentRegistry::Find("Linker")->references().size(), 5u);
  EXPECT_EQ(ComponentRegistry::Find("Linker")->references()[0].get(*link), button);
}

TEST_F(RegistryTest, TemplateJsonRebuildsTheTree) {
  auto mech = BuildMech();
  LogCapture log;
  JsonData json = WriteTemplate(*mech);
  EXPECT_EQ(log.size(), 2u) << "the unregistered components are left out, with a line each";
  const Status valid = CheckTemplateJson(json);
  EXPECT_TRUE(valid) << valid.error();

  auto rebuilt = BuildTemplate(*ParseJson(ToJson(json)), "unused", "test");
  EXPECT_TRUE(rebuilt->isTemplate());
  EXPECT_EQ(rebuilt->name(), "Mech");
  ExpectSameFields(*rebuilt->GetComponent<Widget>(), *mech->GetComponent<Widget>());
  EXPECT_EQ(ToJson(WriteTemplate(*rebuilt)), ToJson(json));
  EXPECT_TRUE(Widget::Calls().empty());
}

}  // namespace

// Run-time state a live object gained after it was built: only a copy
// takes it over, after the saved fields, and the template JSON never holds it.
struct Counter : MonoBehaviour {
  int32_t saved = 0;
  std::vector<std::string> seen;  // filled by code at run time
};

TEST_F(RegistryTest, InstantiateCopiesRunTimeStateAfterTheFields) {
  std::vector<std::string> order;
  ComponentRegistry::Register<Counter>("Counter")
      .Field("saved", &Counter::saved)
      .CopyState([&order](const Counter& from, Counter& to) {
        order.push_back("state saw saved=" + std::to_string(to.saved));
        to.seen = from.seen;
      });
  GameObject* live = GameObject::Create("live");
  auto* counter = live->AddComponent<Counter>();
  counter->saved = 4;
  counter->seen = {"a", "b"};

  GameObject* copy = Instantiate(live);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetComponent<Counter>()->seen, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(order, (std::vector<std::string>{"state saw saved=4"}));
  const JsonData fields = ComponentRegistry::Find("Counter")->WriteFields(*counter);
  EXPECT_EQ(fields.size(), 1u) << "only the saved field is written";

  // Registering the name again forgets the state copy with the fields.
  ComponentRegistry::Register<Counter>("Counter");
  GameObject* plain = Instantiate(live);
  EXPECT_TRUE(plain->GetComponent<Counter>()->seen.empty());
  EXPECT_EQ(order.size(), 1u);
}
