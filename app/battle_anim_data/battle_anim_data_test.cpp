// The real battle_anim_data executable on a copy of the project folder in
// testdata/ (whole weapon 1001; export of weapon 2001; a broken export file
// 3001), its files read back with the library.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/testing/Process.h"
#include "platform/testing/TempDir.h"
#include "tools/battle_anim/BattleAniData.h"

namespace fs = std::filesystem;
using app_test::Quote;
using platform::testing::ReadFile;
using platform::testing::TempDir;
using namespace Vexor::BattleAniEditor;

namespace {

struct RunResult {
  int status = -1;
  std::string out;
  std::string errors;
};

// Each test gets its own temporary folder with a fresh copy of the project, because an export
// writes into the project folder and must not change testdata/ or reach another test.
class BattleAnimDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(fs::path(TESTDATA_DIR) / "battle_anim_project", project_, fs::copy_options::recursive);
  }

  // Builds one shell command line with the program and each argument quoted, and sends the two
  // streams to separate files so that a test can check them apart. The next Run overwrites those
  // files.
  RunResult Run(const std::vector<std::string>& args) {
    std::string cmd = Quote(BATTLE_ANIM_DATA_EXE);
    for (const std::string& a : args) cmd += " " + Quote(a);
    const fs::path out = tmp_ / "stdout.txt";
    const fs::path errors = tmp_ / "stderr.txt";
    cmd += " >" + Quote(out.string()) + " 2>" + Quote(errors.string());
    RunResult r;
    int raw = std::system(cmd.c_str());
    // std::system returns a wait status, not the exit code, so WEXITSTATUS has to unpack it. A run
    // ended by a signal gives -1, which no test expects.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadFile(out);
    r.errors = ReadFile(errors);
    return r;
  }

  std::string ExportFile(std::string_view folder, int id) {
    return ReadFile(project_ / (std::string(folder) + std::to_string(id) + ".json"));
  }

  // Members are initialised in the order they are declared: tmp_ refers to the path inside tmpDir_
  // and project_ is built from tmp_, so the three must stay in this order.
  TempDir tmpDir_;
  const fs::path& tmp_ = tmpDir_.path();
  fs::path project_ = tmp_ / "project";
};

TEST_F(BattleAnimDataTest, ListsTheExportedWeaponsAndReportsBrokenFiles) {
  RunResult r = Run({"--project", project_.string()});
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.out, "2001\t导弹\t1 cut-scenes\t3 events\n");
  // The broken 3001 is named on stderr only; it costs neither the exit status nor the listing of
  // 2001.
  EXPECT_NE(r.errors.find("加载数据出错：Assets/Data/battleaniexport/ani/3001.json"), std::string::npos) << r.errors;

  r = Run({"--project", project_.string(), "--whole"});
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.out, "1001\t光束军刀\t2 cut-scenes\t5 events\n");
}

TEST_F(BattleAnimDataTest, ExportsOneWeaponThatReadsBackWhole) {
  const std::string before = ExportFile(Define::DataExportAniDir, 2001);
  RunResult r = Run({"--project", project_.string(), "--whole", "--export", "1001"});
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.out, "1001\t光束军刀\t2 cut-scenes\t5 events\nexported weapon 1001\n");
  EXPECT_TRUE(ExportFile(Define::DataExportEffectDir, 1001).starts_with(R"({"id":1001,"datas":[{"id":1,)"));
  // Adding weapon 1001 must leave the ani file of weapon 2001 as it was.
  EXPECT_EQ(ExportFile(Define::DataExportAniDir, 2001), before);

  platform::ProjectFolder folder(project_);
  auto whole = BattleAniWeaponData::ReadDataOld(folder);
  auto exported = BattleAniWeaponData::ReadData(folder);
  ASSERT_TRUE(whole && exported);
  // Two weapons: 2001 from the fixture and the 1001 just written. The broken 3001 is left out, and
  // 1001 comes first.
  ASSERT_EQ(exported->size(), 2u);
  EXPECT_EQ((*exported)[0]->id, 1001);
  EXPECT_TRUE((*exported)[0]->IsSame((*whole)[0].get()));

  // Exporting what the export holds writes the same bytes again.
  const std::string ani = ExportFile(Define::DataExportAniDir, 1001);
  // Without --whole the weapon now comes from the export just written, so this run reads and
  // rewrites the same files.
  r = Run({"--project", project_.string(), "--export", "1001"});
  ASSERT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(ExportFile(Define::DataExportAniDir, 1001), ani);
}

TEST_F(BattleAnimDataTest, FailuresSayWhatIsWrong) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* error;
  };
  fs::remove_all(tmp_ / "no_effect");
  fs::copy(project_, tmp_ / "no_effect", fs::copy_options::recursive);
  // Only the effect folder goes. The case that uses this copy reads with --whole, so its reading
  // does not depend on the export split and the export is what fails.
  fs::remove_all(tmp_ / "no_effect/Assets/Data/battleaniexport/effect");
  const std::string p = project_.string();
  const Case cases[] = {
      {{}, 2, "no --project given"},
      {{"--project"}, 2, "--project needs a folder"},
      {{"--project", p, "--export", "x1"}, 2, "--export needs a weapon id"},
      {{"--project", p, "--frobnicate"}, 2, "unknown option '--frobnicate'"},
      {{"--project", (tmp_ / "nowhere").string()}, 1, "does not exist"},
      {{"--project", p, "--export", "9"}, 1, "no weapon with the id 9 was read"},
      {{"--project", (tmp_ / "no_effect").string(), "--whole", "--export", "1001"}, 1, "does not exist"},
  };
  for (const auto& c : cases) {
    RunResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << c.error;
    EXPECT_NE(r.errors.find(c.error), std::string::npos) << r.errors;
  }
  // The ani folder does exist in this copy, so a file there would mean a half-written export.
  EXPECT_FALSE(fs::exists(tmp_ / "no_effect/Assets/Data/battleaniexport/ani/1001.json"));

  RunResult help = Run({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: battle_anim_data --project <dir>"), std::string::npos);
}

}  // namespace
