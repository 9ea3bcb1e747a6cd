/*
 * Drives the map editor window through text scripts and checks the result in the window's fields,
 * the engine's maps and the files on disk. A window test first calls Open, which starts the engine
 * and fetches the window, then passes command lines to Run, which steps frames through the
 * fixture's driver. Steps inside a test build on one another: the open map, the selection, the
 * offset and a tip left showing carry over from one script to the next, so reordering them changes
 * what later checks see.
 */
#include "tools/map_editor/window/UIMain.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/UIHandler.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Sprite.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTexture.h"
#include "platform/testing/TempDir.h"
#include "tools/map_editor/window/EditorScript.h"
#include "tools/map_editor/window/MainWindowAsset.h"
#include "tools/map_editor/window/testing/PreviewFixture.h"

namespace Vexor::MapEditor {
namespace {

// Binary mode keeps line endings as they are on disk, since results are compared byte for byte. A
// file that does not open reads as an empty string.
std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Adds the window and a script runner to PreviewFixture. SetUp installs the window before Open
// starts the engine; a test must call Open before it uses engine, which is null until then.
class WindowTest : public testing::PreviewFixture {
 protected:
  void SetUp() override {
    PreviewFixture::SetUp();
    ShipMapEditorWindowAssets();
    InstallMapEditorWindow();
  }
  // Expects rather than asserts, because a fatal check cannot be used in a function that returns a
  // value; callers assert on the pointer.
  UIMain* Open() {
    engine = StartEngine();
    UIMain* w = UIMain::Instance();
    EXPECT_NE(w, nullptr);
    return w;
  }
  // The callback steps the frame driver, so a script can let frames pass for deferred work, such
  // as destroyed objects leaving their parents.
  platform::Status Run(UIMain* w, const std::string& script) {
    return RunEditorScript(*w, script, [this] { driver_->Step(); });
  }
  UIMainMono* M(UIMain* w) { return w->Mono(); }

  MapEditorEngine* engine = nullptr;
};

TEST_F(WindowTest, AScriptedSessionWritesTheGridFiles) {
  UIMain* w = Open();
  ASSERT_NE(w, nullptr);
  const platform::Status s = Run(w, ReadAll(std::filesystem::path(TESTDATA_DIR) / "session.txt"));
  ASSERT_TRUE(s) << s.error();
  ASSERT_NE(w->mapData, nullptr);
  EXPECT_EQ(w->mapData->offsetPos, GridPos(10, 20));
  // With UPDATE_GOLDEN set the fresh output replaces the stored files first, so the comparisons
  // below then match by construction and the new files have to be judged by their diff.
  if (std::getenv("UPDATE_GOLDEN") != nullptr) {
    std::filesystem::copy_file(Maps() / "server/map.json", std::filesystem::path(TESTDATA_DIR) / "session_server.json",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(Maps() / "client/map.json", std::filesystem::path(TESTDATA_DIR) / "session_client.json",
                               std::filesystem::copy_options::overwrite_existing);
  }
  EXPECT_EQ(ReadAll(Maps() / "server/map.json"), ReadAll(std::filesystem::path(TESTDATA_DIR) / "session_server.json"));
  EXPECT_EQ(ReadAll(Maps() / "client/map.json"), ReadAll(std::filesystem::path(TESTDATA_DIR) / "session_client.json"));
  EXPECT_TRUE(std::filesystem::exists(Maps() / "alpha.mapdata"));
}

TEST_F(WindowTest, HeightLevels) {
  // Levels 0 to 6 step down from 4 to -4, with 3 a real 0; 7 and -1 lie outside that range and
  // also give 0.
  const std::pair<int, float> cases[] = {{0, 4}, {1, 2}, {2, 1}, {3, 0}, {4, -1}, {5, -2}, {6, -4}, {7, 0}, {-1, 0}};
  for (auto [lv, h] : cases) EXPECT_EQ(UIMain::GetHeigh(lv), h) << lv;
}

TEST_F(WindowTest, FileCommandsShowTheirTips) {
  UIMain* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Run(w,
                  "click btn_new\ntype inputField_sceneName a\ntype inputField_len 2\ntype inputField_width 3\n"
                  "click btn_new_map_ok\nclick btn_new\ntype inputField_sceneName b\ntype inputField_len 1\n"
                  "type inputField_width 1\nclick btn_new_map_ok"));
  ASSERT_EQ(engine->mapDatas.size(), 2u);
  // Creating a map opens it, so the later of the two is the current one.
  EXPECT_EQ(w->mapData->name, "b");
  struct Case {
    const char* script;
    const char* tip;  // "" no tip
  };
  // The order matters: the fourth case creates the a2 that the fifth renames, and the name clashes
  // need b from the script above.
  const Case cases[] = {
      {"rename a\ntype inputField_rename b\nclick btn_rename_ok", "不能重名"},
      {"rename a\ntype inputField_rename    \nclick btn_rename_ok", "请输入新名称"},
      {"duplicate a\ntype inputField_duplicate b\nclick btn_duplicate_ok", "不能重名"},
      {"duplicate a\ntype inputField_duplicate a2\nclick btn_duplicate_ok", ""},
      {"rename a2\ntype inputField_rename a3\nclick btn_rename_ok", ""},
      {"click btn_reset", UIMain::kResetConfirmTip},
  };
  for (const Case& c : cases) {
    // Hides the tip of the previous case, so an active tip can only come from this one.
    M(w)->control_tip_go->SetActive(false);
    const platform::Status s = Run(w, c.script);
    ASSERT_TRUE(s) << c.script << ": " << s.error();
    EXPECT_EQ(M(w)->control_tip_go->activeSelf(), *c.tip != 0) << c.script;
    if (*c.tip) {
      EXPECT_EQ(M(w)->text_control_tip->text, c.tip) << c.script;
    }
  }
  EXPECT_NE(engine->GetMapData("a3"), nullptr);
  EXPECT_EQ(engine->GetMapData("a2"), nullptr);
  EXPECT_FALSE(M(w)->rename_map_go->activeSelf()) << "a successful rename hides its dialog";

  // A new map with a taken name, a size of 0 or a size that is no number
  // does nothing and leaves the dialog open.
  for (const char* size : {"0", "x3", ""}) {
    ASSERT_TRUE(Run(w, std::string("click btn_new\ntype inputField_sceneName c\ntype inputField_len ") + size +
                           "\ntype inputField_width 2\nclick btn_new_map_ok"));
    EXPECT_TRUE(M(w)->new_map_go->activeSelf()) << size;
    EXPECT_EQ(engine->GetMapData("c"), nullptr) << size;
    // The refused dialog is still open, so it is closed before the next size starts over.
    ASSERT_TRUE(Run(w, "click btn_new_map_close"));
  }

  // Deleting the open map keeps it open; saving brings its file back.
  ASSERT_TRUE(Run(w, "delete b"));
  EXPECT_EQ(engine->GetMapData("b"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(Maps() / "b.mapdata"));
  EXPECT_EQ(w->mapData->name, "b");
  // The doubled backslash passes a backslash and an n to the script, not a line break that would
  // end the command.
  ASSERT_TRUE(Run(w, "click btn_save\nexpect-tip 保存文件成功\\n"));
  EXPECT_TRUE(std::filesystem::exists(Maps() / "b.mapdata"));
  EXPECT_NE(engine->GetMapData("b"), nullptr);

  // A save that cannot be written shows why, and the map stays as it is.
  std::filesystem::remove_all(Maps());
  ASSERT_TRUE(Run(w, "click btn_control_tip_ok\nclick btn_save\nexpect-tip 保存文件失败\\n"));
  EXPECT_EQ(w->mapData->name, "b");
  ASSERT_TRUE(Run(w, "click btn_control_tip_ok\nclick btn_export_map\nexpect-tip 导出地图失败\\n"));
}

TEST_F(WindowTest, ModesSelectionAndZoom) {
  UIMain* w = Open();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->viewControl_status, 1);
  EXPECT_FALSE(M(w)->normal_view_go->activeSelf()) << "no map open";
  ASSERT_TRUE(Run(w,
                  "click btn_export_map\nexpect-tip 没有打开地图\nclick btn_control_tip_ok\n"
                  "click btn_save\nclick btn_new\ntype inputField_sceneName m\ntype inputField_len 20\n"
                  "type inputField_width 12\nclick btn_new_map_ok"));
  EXPECT_FALSE(M(w)->control_tip_go->activeSelf()) << "a save without a map shows nothing";
  // inputField_len sets the rows, 20, and inputField_width the lines, 12.
  ASSERT_EQ(w->mapData->gird_line, 12);
  ASSERT_EQ(w->mapData->gird_row, 20);
  EXPECT_EQ(w->grid_libs.size(), 45u) << "5 lines x 9 rows at zoom 1";

  // Area selection in display coordinates: clipped to the map, reversed
  // bounds and fields that are no number leave it as it was.
  struct Area {
    GridPos offset;
    const char* fields;  // start line, start row, end line, end row
    size_t selected;
    GridPos first;
  };
  const Area areas[] = {
      {{0, 0}, "0 0 2 1", 6, {0, 0}},  {{0, 0}, "10 18 30 40", 4, {10, 18}}, {{5, 5}, "0 0 6 6", 4, {0, 0}},
      {{-2, 0}, "0 0 0 0", 1, {2, 0}}, {{0, 0}, "3 0 2 5", 1, {2, 0}},       {{0, 0}, "0 0 x 5", 1, {2, 0}},
      {{0, 0}, "0 -1 2 5", 1, {2, 0}},
  };
  // Chooses a terrain piece, so that the later check that btn_part drops it has something to drop.
  ASSERT_TRUE(Run(w, "ground 1"));
  for (const Area& a : areas) {
    w->mapData->offsetPos = a.offset;
    std::istringstream f(a.fields);
    std::string l1, r1, l2, r2;
    f >> l1 >> r1 >> l2 >> r2;
    ASSERT_TRUE(Run(w, "type inputField_choice_start_line " + l1 + "\ntype inputField_choice_start_row " + r1 +
                           "\ntype inputField_choice_end_line " + l2 + "\ntype inputField_choice_end_row " + r2 +
                           "\nclick btn_choice_area"));
    ASSERT_EQ(w->choice_grids.size(), a.selected) << a.fields;
    EXPECT_EQ(w->choice_grids.front(), a.first) << a.fields;
  }
  w->mapData->offsetPos = {0, 0};

  // Modes 1 and 2 keep the selection and drop the chosen piece; 3 clears it.
  ASSERT_TRUE(Run(w, "click btn_part"));
  EXPECT_EQ(w->viewControl_status, 2);
  EXPECT_FALSE(w->curMapTerrian.has_value());
  EXPECT_EQ(w->choice_grids.size(), 1u);
  ASSERT_TRUE(Run(w, "click btn_set_moveArea"));
  EXPECT_TRUE(w->choice_grids.empty());

  // A second click deselects whatever the brush says; without the brush a
  // click replaces the selection.
  ASSERT_TRUE(Run(w, "cell 0 0\ncell 0 1"));
  EXPECT_EQ(w->choice_grids, (std::vector<GridPos>{{0, 1}}));
  ASSERT_TRUE(Run(w, "toggle toggle_moveArea_brush\ncell 0 2\ncell 0 1"));
  // With the brush on, (0, 2) joins (0, 1), and the click on (0, 1) takes that one out again. (0,
  // 2) stays selected and receives the heights below.
  EXPECT_EQ(w->choice_grids, (std::vector<GridPos>{{0, 2}}));

  // Move-area heights.
  const char* heights[][3] = {{"5", "", "3"}, {"5", "2", ""}, {"", "", ""}, {"1,5", "x", "2"}};
  // An empty second or third field takes the first one's height, and an empty first gives 0. "1,5"
  // and "x" end as 0 while the valid 2 beside them is kept.
  const float want[][3] = {{5, 5, 5}, {5, 2, 5}, {0, 0, 0}, {0, 0, 2}};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(Run(w, std::string("type inputField_moveArea_heigh ") + heights[i][0] +
                           "\ntype inputField_moveArea_weekHeigh " + heights[i][1] +
                           "\ntype inputField_moveArea_flyHeigh " + heights[i][2] + "\nclick btn_moveArea_ok"));
    const MapGrid* g = w->mapData->GetGrid(0, 2);
    EXPECT_EQ(g->heigh, want[i][0]) << i;
    EXPECT_EQ(g->weekHeigh, want[i][1]) << i;
    EXPECT_EQ(g->flyHeigh, want[i][2]) << i;
  }

  // Renumbering needs exactly one cell.
  ASSERT_TRUE(Run(w,
                  "click btn_reset_gridPos\nclick btn_resetGridPos_ok\nexpect-tip 未选中格子!!\n"
                  "click btn_control_tip_ok\ncell 2 3\ntype InputField_resetGridPos_line 10\n"
                  "type InputField_resetGridPos_row 20\nclick btn_resetGridPos_ok"));
  // Cell (2, 3) is to read 10, 20, so the offset becomes 10 - 2 = 8 and 20 - 3 = 17.
  EXPECT_EQ(w->mapData->offsetPos, GridPos(8, 17));
  // A terrain piece was chosen in this test but not applied to a cell, so renumbering must leave
  // the terrain root empty.
  EXPECT_EQ(engine->mapTerrainGo->transform()->childCount(), 0);

  // Zoom: clamped to 0.2, and moving between two values below it changes nothing.
  ASSERT_TRUE(Run(w, "slide slider_view_scale 0.5"));
  EXPECT_EQ(M(w)->text_view_scale->text, "0.5");
  EXPECT_EQ(w->grid_libs.size(), 10u * 18u);
  ASSERT_TRUE(Run(w, "slide slider_view_scale 0.1"));
  EXPECT_EQ(w->mScale, 0.2f);
  EXPECT_EQ(M(w)->text_view_scale->text, "0.2");
  // At 0.2 the view has room for about 25 lines and 45 rows, so the map's own 12 by 20 is the
  // limit.
  EXPECT_EQ(w->grid_libs.size(), 12u * 20u) << "the whole map fits at 0.2";
}

TEST_F(WindowTest, ResetAsksTwiceAndEmptiesTheMap) {
  UIMain* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Run(w,
                  "click btn_new\ntype inputField_sceneName r\ntype inputField_len 2\ntype inputField_width 3\n"
                  "click btn_new_map_ok\nground 1\nclick btn_choice_all\nclick btn_ground_ok"));
  // Set directly on the map to tell apart what a reset touches: isValid goes back to true while
  // type keeps its 3.
  w->mapData->GetGrid(1, 1)->isValid = false;
  w->mapData->GetGrid(1, 1)->type = 3;
  ASSERT_EQ(w->choice_grids.size(), 6u);
  ASSERT_EQ(engine->sceneTerrains.size(), 6u);
  // Closing the tip withdraws the request, so the click after it only asks again and the terrain
  // is still there.
  ASSERT_TRUE(Run(w, "click btn_reset\nexpect-tip " + std::string(UIMain::kResetConfirmTip) +
                         "\nclick btn_control_tip_ok\nclick btn_reset"));
  EXPECT_TRUE(w->mapData->GetGrid(0, 0)->terrian.has_value()) << "the confirmation was taken back";
  ASSERT_TRUE(Run(w, "click btn_reset\nclick btn_reset"));
  EXPECT_FALSE(w->mapData->GetGrid(0, 0)->terrian.has_value());
  EXPECT_TRUE(w->mapData->GetGrid(1, 1)->isValid);
  EXPECT_EQ(w->mapData->GetGrid(1, 1)->type, 3);
  EXPECT_EQ(engine->sceneTerrains.size(), 0u);
}

// Colours are compared as bytes, because one read back from a texture may have been rounded to
// 8-bit channels and differ slightly from the float original.
std::array<uint8_t, 4> ToBytes(platform::Color c) {
  using platform::render::ToByte;
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

TEST_F(WindowTest, ThumbnailsAreRenderedOneAtATime) {
  UIMain* w = Open();
  ASSERT_NE(w, nullptr);
  // Terrain rows 1, 2 and 4 have templates, parts 10, 11 and 13.
  // Queued at the start; the first may be running already.
  EXPECT_EQ(w->capture->tasks.size() + (w->capture->isCapture ? 1 : 0), 6u);
  EXPECT_EQ(w->terrain_libs.size(), 3u);
  // Captures are spread over frames; 20 steps are enough to drain the six requests.
  for (int i = 0; i < 20; ++i) driver_->Step();
  EXPECT_TRUE(w->capture->tasks.empty());
  for (const auto& [id, lib] : w->terrain_libs) {
    ASSERT_NE(lib->image_ico->sprite.get(), nullptr) << id;
    EXPECT_EQ(lib->image_ico->sprite->rect().width, static_cast<float>(kThumbnailSize));
    const platform::Texture2D* icon = lib->image_ico->sprite->texture();
    ASSERT_NE(icon, nullptr) << id;
    // Headless, a render is the camera's background: the icon's corner
    // carries those bytes when it was read from the camera's target.
    const platform::Color corner = icon->GetPixel(kThumbnailSize - 1, kThumbnailSize - 1);
    const platform::Color background = w->camera_terrain->backgroundColor;
    EXPECT_EQ(ToBytes(corner), ToBytes(background)) << id;
    EXPECT_FALSE(w->terrain_objs[id]->activeSelf()) << "the model is hidden again";
  }
  // The camera has no target once the captures are done, and while that is so RefreshPieceArea
  // queues no further request for it.
  EXPECT_EQ(w->camera_terrain->targetTexture.get(), nullptr);
  EXPECT_EQ(platform::render::RenderTexture::active(), nullptr) << "the capture gives the active target back";
}

}  // namespace
}  // namespace Vexor::MapEditor
