/*
 * Tests how renderers and mesh filters share, copy, save and batch what they hold. Ownership is
 * checked with Refs, which turn null once the last owner lets go, and with pointer comparisons
 * that tell a shared object from a copy. The template tests build objects from JSON, instantiate
 * them and write them back, and the log capture shows whether bad input was reported.
 */
#include "platform/render/Renderer.h"

#include <gtest/gtest.h>

#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/render/Components.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/StaticBatchingUtility.h"

using namespace platform;
using namespace platform::render;

namespace {

// Registers the components after the reset and before each test, because the template tests build
// renderers and filters from their type names.
class RendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalState::Reset();
    RegisterComponents();
  }
  void TearDown() override { GlobalState::Reset(); }
  LogCapture log;
};

}  // namespace

TEST_F(RendererTest, OwnMaterialsAreCopiedOnceOrGivenWhole) {
  auto wall = Material::Create("wall", Shader::Find("Standard"));
  auto* go = GameObject::Create("house");
  auto* r = go->AddComponent<MeshRenderer>();
  // A new renderer has no slots, so both reads give nullptr instead of touching a first element.
  EXPECT_EQ(r->sharedMaterial(), nullptr);
  EXPECT_EQ(r->material(), nullptr);
  r->set_sharedMaterials({wall.get()});
  EXPECT_EQ(r->sharedMaterial(), wall.get());

  // This read replaces the slot's shared material by a copy, which is why sharedMaterial() below
  // returns the copy and no longer `wall`.
  Material* own = r->material();
  ASSERT_NE(own, wall.get());
  EXPECT_EQ(own->name(), "wall (Instance)");
  EXPECT_EQ(r->material(), own) << "the copy is made once";
  EXPECT_EQ(r->sharedMaterial(), own) << "and sits in the slot";

  auto a = Material::Create("a", Shader::Find("Standard"));
  auto b = Material::Create("b", Shader::Find("Standard"));
  // The Ref is taken before `a` is moved into the renderer; it watches the material without
  // keeping it alive.
  Ref<Material> aRef(a.get());
  r->set_materials({std::move(a), std::move(b)});
  EXPECT_EQ(r->sharedMaterials().size(), 2u);
  EXPECT_EQ(r->materials()[0], aRef.get()) << "given materials are the renderer's own: no further copy";
  // No slot names `a` or `b` after this, so the renderer drops both owners, and as it held the
  // last one of `a`, the Ref turns null.
  r->set_sharedMaterials({wall.get()});
  EXPECT_FALSE(aRef) << "an own material no slot holds is let go";
}

TEST_F(RendererTest, AnOwnMaterialKeptByItsHandleOutlivesItsSlotAndComesBack) {
  auto wall = Material::Create("wall", Shader::Find("Standard"));
  auto* r = GameObject::Create("body")->AddComponent<SkinnedMeshRenderer>();
  EXPECT_EQ(r->ownMaterialHandle(), nullptr) << "an empty slot has no own material";
  r->set_sharedMaterials({wall.get()});
  // Asking for the handle makes the copy, just as material() would, and then shares its ownership
  // with the test.
  std::shared_ptr<Material> kept = r->ownMaterialHandle();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept.get(), r->material()) << "the handle is the renderer's own copy, not the shared one";

  auto glass = Material::Create(*kept);
  Ref<Material> glassRef(glass.get());
  // The renderer drops its owner of the first copy here, so only `kept` holds that material alive.
  // `glass` is moved in, which leaves the renderer as its sole owner.
  r->AdoptMaterial(0, std::move(glass));
  EXPECT_EQ(r->material(), glassRef.get());
  EXPECT_FALSE(kept->IsDestroyed()) << "the handle keeps the replaced material";

  // Passed by copy, so the test and the renderer both own it again. Because the material is in the
  // owned list before the slots are read, material() makes no new copy.
  r->AdoptMaterial(0, kept);
  EXPECT_EQ(r->material(), kept.get()) << "given back, with no further copy";
  EXPECT_FALSE(glassRef) << "the copy that held the slot goes";
}

TEST_F(RendererTest, SavedRenderersNameTheirMaterialsAndCopiesShareThem) {
  // Two renderers name the same material, the second with an extra null slot, and a light carries
  // a plain number, so one tree covers shared names, empty slots and ordinary fields.
  JsonData node = {
      {"name", "block"},
      {"children",
       {{{"name", "a"}, {"components", {{{"type", "MeshRenderer"}, {"fields", {{"materials", {"wall"}}}}}}}},
        {{"name", "b"}, {"components", {{{"type", "MeshRenderer"}, {"fields", {{"materials", {"wall", nullptr}}}}}}}},
        {{"name", "sun"}, {"components", {{{"type", "Light"}, {"fields", {{"intensity", 2.0}}}}}}}}}};
  ASSERT_TRUE(CheckTemplateJson(node));
  auto tree = BuildTemplate(node, "block", "test");
  auto* a = tree->transform()->Find("a")->gameObject()->GetComponent<MeshRenderer>();
  auto* b = tree->transform()->Find("b")->gameObject()->GetComponent<MeshRenderer>();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial()) << "one material per name";
  EXPECT_EQ(a->sharedMaterial(), MaterialLibrary::Find("wall"));
  EXPECT_EQ(b->sharedMaterials()[1], nullptr);
  EXPECT_EQ(tree->transform()->Find("sun")->gameObject()->GetComponent<Light>()->intensity, 2.0f);

  GameObject* copy = Instantiate(tree.get());
  auto* copied = copy->transform()->Find("a")->gameObject()->GetComponent<MeshRenderer>();
  EXPECT_EQ(copied->sharedMaterial(), a->sharedMaterial()) << "a copy shares the materials";
  // Child 1 is `b`; its null slot has to be written back as null, or later materials would move to
  // other slots.
  EXPECT_EQ(WriteTemplate(*tree)["children"][1]["components"][0]["fields"]["materials"], JsonData({"wall", nullptr}));

  // Numbers stand where material names belong. The form of the template is still accepted, so it
  // is the build that refuses the field and leaves the renderer without slots.
  JsonData bad = {{"components", {{{"type", "MeshRenderer"}, {"fields", {{"materials", {1, 2}}}}}}}};
  ASSERT_TRUE(CheckTemplateJson(bad));
  auto refused = BuildTemplate(bad, "bad", "test");
  EXPECT_TRUE(refused->GetComponent<MeshRenderer>()->sharedMaterials().empty());
  EXPECT_TRUE(log.Contains("materials")) << "a field of the wrong form is logged and keeps its default";
}

TEST_F(RendererTest, SavedFiltersCarryTheirMeshInlineAndCopiesShareIt) {
  // One triangle written out in full: three vertices, three indices and one uv pair per vertex, so
  // every count agrees.
  JsonData node = {{"name", "roof"},
                   {"components",
                    {{{"type", "MeshFilter"},
                      {"fields",
                       {{"mesh",
                         {{"name", "tri"},
                          {"vertices", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
                          {"triangles", {0, 1, 2}},
                          {"uv", {{0, 0}, {1, 0}, {0, 1}}}}}}}}}}};
  ASSERT_TRUE(CheckTemplateJson(node));
  auto tree = BuildTemplate(node, "roof", "test");
  Mesh* mesh = tree->GetComponent<MeshFilter>()->sharedMesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->name(), "tri");
  EXPECT_EQ(mesh->vertexCount(), 3);
  EXPECT_EQ(mesh->triangles(), (std::vector<int32_t>{0, 1, 2}));
  GameObject* copy = Instantiate(tree.get());
  // Equal pointers show that the instance shares the mesh object instead of getting an equal copy.
  EXPECT_EQ(copy->GetComponent<MeshFilter>()->sharedMesh(), mesh);
  EXPECT_EQ(WriteTemplate(*tree)["components"][0]["fields"]["mesh"]["triangles"], JsonData({0, 1, 2}));

  // Four refused forms: index 1 with only one vertex, two uv pairs for one vertex, a `normals`
  // entry alone, and a number in place of an object. In each case the filter is still built,
  // without a mesh.
  for (JsonData bad :
       {JsonData{{"vertices", {{0, 0, 0}}}, {"triangles", {0, 0, 1}}},
        JsonData{{"vertices", {{0, 0, 0}}}, {"uv", {{0, 0}, {1, 1}}}}, JsonData{{"normals", {}}}, JsonData(3)}) {
    JsonData n = {{"components", {{{"type", "MeshFilter"}, {"fields", {{"mesh", bad}}}}}}};
    ASSERT_TRUE(CheckTemplateJson(n));
    EXPECT_EQ(BuildTemplate(n, "bad", "test")->GetComponent<MeshFilter>()->sharedMesh(), nullptr) << bad.dump();
  }
}

TEST_F(RendererTest, StaticBatchingRecordsTheRenderersItTakesOnce) {
  auto* root = GameObject::Create("wall");
  auto* left = GameObject::Create("left");
  auto* right = GameObject::Create("right");
  auto* hidden = GameObject::Create("hidden");
  for (auto* go : {left, right, hidden}) {
    go->transform()->SetParent(root->transform());
    go->AddComponent<MeshRenderer>();
  }
  // Deactivated before the first Combine, so it is passed over and its flag stays false.
  hidden->SetActive(false);

  StaticBatchingUtility::Combine(root);
  // The second call on the same root still records a batch, but an empty one since both active
  // renderers are taken; the null root records none. That makes two batches from three calls.
  StaticBatchingUtility::Combine(root);
  StaticBatchingUtility::Combine(nullptr);
  const auto& batches = StaticBatchingUtility::batches();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0].root, root);
  ASSERT_EQ(batches[0].renderers.size(), 2u);
  EXPECT_EQ(batches[0].renderers[1]->gameObject(), right);
  EXPECT_TRUE(batches[1].renderers.empty()) << "a renderer joins one batch";
  EXPECT_TRUE(left->GetComponent<MeshRenderer>()->isPartOfStaticBatch());
  EXPECT_FALSE(hidden->GetComponent<MeshRenderer>()->isPartOfStaticBatch());

  // Changes a setting away from its default of 1, so the check after the reset shows that it was
  // put back along with the batches.
  RenderSettings::set_reflectionIntensity(0.25f);
  GlobalState::Reset();
  EXPECT_TRUE(StaticBatchingUtility::batches().empty());
  EXPECT_EQ(RenderSettings::reflectionIntensity(), 1.0f);
}

TEST_F(RendererTest, MeshesCheckTheirIndicesAndFiltersCopyWhatTheyShare) {
  auto quad = Mesh::Create("quad");
  quad->set_vertices({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}});
  // Two triangles over four vertices, so the valid indices run from 0 to 3.
  quad->set_triangles({0, 1, 2, 2, 1, 3});
  quad->set_uv({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  // Three refused calls in a row: index 4 is one past the last vertex, two indices make no whole
  // triangle, and one uv pair cannot cover four vertices. The earlier 6 indices and 4 pairs must
  // survive them.
  quad->set_triangles({0, 1, 4});
  quad->set_triangles({0, 1});
  quad->set_uv({{0, 0}});
  EXPECT_EQ(quad->triangles().size(), 6u) << "refused index arrays change nothing";
  EXPECT_EQ(quad->uv().size(), 4u);
  EXPECT_TRUE(log.Contains("index 4 is outside the 4 vertices"));
  EXPECT_TRUE(log.Contains("no multiple of 3"));
  EXPECT_TRUE(log.Contains("1 coordinates for 4 vertices"));

  auto* a = GameObject::Create("a")->AddComponent<MeshFilter>();
  auto* b = GameObject::Create("b")->AddComponent<MeshFilter>();
  a->set_sharedMesh(quad);
  b->set_sharedMesh(quad);
  // The first read of mesh() gives filter `a` a copy of the quad, while `b` goes on sharing the
  // original.
  Mesh* own = a->mesh();
  ASSERT_NE(own, quad.get());
  EXPECT_EQ(own->name(), "quad Instance");
  EXPECT_EQ(own->triangles(), quad->triangles());
  // Emptying the copy must leave the quad's four vertices in place for `b`, and the next read must
  // return this same emptied copy, not a fresh one.
  own->Clear();
  EXPECT_EQ(b->sharedMesh()->vertexCount(), 4) << "the other filter's mesh is untouched";
  EXPECT_EQ(a->mesh(), own);

  auto fresh = Mesh::Create();
  b->set_mesh(fresh);
  EXPECT_EQ(b->mesh(), fresh.get()) << "a mesh given as the filter's own is not copied";
}
