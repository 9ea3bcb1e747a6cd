#include "tools/map_editor/window/UIMain.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/UIHandler.h"
#include "platform/testing/TempDir.h"
#include "tools/map_editor/window/EditorScript.h"
#include "tools/map_editor/window/MainWindowAsset.h"
#include "tools/map_editor/window/testing/PreviewFixture.h"

namespace Vexor::MapEditor {
namespace {

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class WindowTest : public testing::PreviewFixture {
 protected:
  void SetUp() override {
    PreviewFixture::SetUp();
    ShipMapEditorWindowAssets();
    InstallMapEditorWindow();
  }
  UIMain* Open() {
    engine = StartEngine();
    UIMain* w = UIMain::Instance();
    EXPECT_NE(w, nullptr);
    return w;
  }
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
  if (std::getenv("UPDATE_GOLDEN") != nullptr) {
    std::filesystem::copy_file(Maps() / "server/map.json", std::filesystem::path(TESTDATA_DIR) / "session_server.json", std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(Maps() / "client/map.json", std::filesystem::path(TESTDATA_DIR) / "session_client.json", std::filesystem::copy_options::overwrite_existing);
  }
  EXPECT_EQ(ReadAll(Maps() / "server/map.json"), ReadAll(std::filesystem::path(TESTDATA_DIR) / "session_server.json"));
  EXPECT_EQ(ReadAll(Maps() / "client/map.json"), ReadAll(std::filesystem::path(TESTDATA_DIR) / "session_client.json"));
  EXPECT_TRUE(std::filesystem::exists(Maps() / "alpha.mapdata"));
}

}  // namespace
}  // namespace Vexor::MapEditor
