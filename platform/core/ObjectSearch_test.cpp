/*
 * Checks two searches over small object trees: upwards from an object for the nearest component,
 * and downwards through the scenes for active objects. Both tests reset the global state first, so
 * objects left by other tests do not count.
 */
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

// The id tells which object's component a search returned.
struct Mark : MonoBehaviour {
  int id = 0;
};

TEST(GetComponentInParent, NearestFirstFromTheObjectThroughInactiveParents) {
  GlobalState::Reset();
  GameObject* top = GameObject::Create("top");
  top->AddComponent<Mark>()->id = 1;
  GameObject* mid = top->CreateChild("mid");
  GameObject* leaf = mid->CreateChild("leaf");
  EXPECT_EQ(leaf->GetComponentInParent<Mark>()->id, 1);
  // Now nearer to the leaf than the one on top, so it must win, even once its object is switched
  // off.
  mid->AddComponent<Mark>()->id = 2;
  mid->SetActive(false);
  EXPECT_EQ(leaf->GetComponentInParent<Mark>()->id, 2) << "the nearest, on an inactive parent too";
  leaf->AddComponent<Mark>()->id = 3;
  EXPECT_EQ(leaf->GetComponentInParent<Mark>()->id, 3);
  EXPECT_EQ(GameObject::Create("alone")->GetComponentInParent<Mark>(), nullptr);
}

TEST(FindActiveSceneObjects, ActiveObjectsParentsFirstWithoutTemplates) {
  GlobalState::Reset();
  GameObject* a = GameObject::Create("a");
  a->CreateChild("a1")->CreateChild("a11");
  GameObject* off = a->CreateChild("a2");
  off->CreateChild("a21");
  // Should hide a21 as well, although that object was not itself switched off.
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
