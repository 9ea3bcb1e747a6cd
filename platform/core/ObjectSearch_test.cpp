#include "platform/core/ObjectSearch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GlobalState.h"

namespace platform {
namespace {

std::vector<std::string> Names(const std::vector<GameObject*>& objects) {
  std::vector<std::string> out;
  for (GameObject* go : objects) out.push_back(go->name());
  return out;
}

TEST(FindActiveSceneObjects, ActiveObjectsParentsFirstWithoutTemplates) {
  GlobalState::Reset();
  GameObject* a = GameObject::Create("a");
  a->CreateChild("a1")->CreateChild("a11");
  GameObject* off = a->CreateChild("a2");
  off->CreateChild("a21");
  off->SetActive(false);
  GameObject::Create("b");
  GameObject::Create("c")->SetActive(false);
  auto tpl = GameObject::CreateDetached("template");
  tpl->CreateChild("t1");
  GameObject* gone = GameObject::Create("gone");
  Object::DestroyImmediate(gone);

  EXPECT_EQ(Names(FindActiveSceneObjects()), (std::vector<std::string>{"a", "a1", "a11", "b"}));
  GlobalState::Reset();
}

}  // namespace
}  // namespace platform
