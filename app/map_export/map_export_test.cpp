// The export tool run as a process on a copy of a small map project: the
// grid files it writes, what it says about a map file it cannot read, and
// its refusals.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/testing/Process.h"
#include "platform/testing/TempDir.h"

namespace {

namespace fs = std::filesystem;
using app_test::Quote;
using platform::testing::ReadFile;

struct RunResult {
  int status = -1;
  std::string out, err;
};

class MapExport : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::copy(std::string(TESTDATA_DIR) + "/map_project", tmp_ / "project", fs::copy_options::recursive);
  }
  RunResult Start(const std::vector<std::string>& args) {
    std::string cmd = "timeout 60 " + Quote(MAP_EXPORT_EXE);
    for (const std::string& a : args) cmd += " " + Quote(a);
    cmd += " >" + Quote((tmp_ / "out.txt").string()) + " 2>" + Quote((tmp_ / "err.txt").string());
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, ReadFile(tmp_ / "out.txt"), ReadFile(tmp_ / "err.txt")};
  }
  std::string Data() const { return (tmp_ / "project/Assets").string(); }
  fs::path Grid(const char* side) const { return tmp_ / "project/Assets/Data/mapdata" / side / "map.json"; }

  platform::testing::TempDir tmp_;
};

TEST_F(MapExport, WritesBothGridFilesOfTheProject) {
  const RunResult run = Start({"--data", Data()});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("2 maps"), std::string::npos) << run.out;
  EXPECT_EQ(ReadFile(Grid("server")), ReadFile(std::string(TESTDATA_DIR) + "/map_project_expected/server.json"));
  EXPECT_EQ(ReadFile(Grid("client")), ReadFile(std::string(TESTDATA_DIR) + "/map_project_expected/client.json"));
  EXPECT_NE(run.err.find("skipped " + Data() + "/../Assets/Data/mapdata/broken.mapdata"), std::string::npos) << run.err;
  EXPECT_EQ(ReadFile(tmp_ / "project/Assets/Data/mapdata/broken.mapdata"), "{\"format\":\"vexor map\",\n")
      << "an unreadable map file is left as it is";

  const RunResult one = Start({"--data", Data(), "--map", "space"});
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(ReadFile(tmp_ / "project/Assets/Data/mapdata/map_space.json"),
            "{\n\t\"assetsId\": \"space\",\n\t\"type\": \"2\",\n\t\"offset\": {\"x\": 5, \"z\": -5},\n\t\"grid\":{\n"
            "\t\"1\": {\"id\": -1, \"heigh\": 0, \"weekheigh\": 0, \"flyheigh\": 0, \"type\": 0}\n}\n}\n");
}

TEST_F(MapExport, RefusalsSayWhat) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  fs::remove_all(tmp_ / "project/Assets/Data/mapdata/client");
  const Case cases[] = {
      {{}, 2, "--data is missing"},
      {{"--data"}, 2, "--data needs a value"},
      {{"--frob"}, 2, "unknown option --frob"},
      {{"--data", (tmp_ / "nowhere").string()}, 1, "cannot find script 'Common/Tools'"},
      {{"--data", Data(), "--map", "none"}, 1, "no map named \"none\""},
      {{"--data", Data()}, 1, "client"},
  };
  for (const Case& c : cases) {
    const RunResult run = Start(c.args);
    EXPECT_EQ(run.status, c.status) << ::testing::PrintToString(c.args) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  EXPECT_FALSE(fs::exists(Grid("server"))) << "with one file unwritable, neither is written";
}

}  // namespace
