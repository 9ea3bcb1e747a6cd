/*
 * Runs DataFolder against real files in a temporary directory: listing, reading, replacing,
 * creating, grouped writes, deletion and the two standard roots. Most tests set up files directly
 * through the temp directory, act through the DataFolder, and then look at the disk again, so that
 * results are not judged by the class's own answers alone. Failed operations are also checked for
 * what they leave behind.
 */
#include "platform/desktop/DataFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/core/Application.h"
#include "platform/core/GlobalState.h"
#include "platform/testing/TempDir.h"

namespace {

namespace fs = std::filesystem;
using platform::DataFolder;
using platform::testing::FileNames;
using platform::testing::ReadFile;
using platform::testing::TempDir;

class DataFolderTest : public ::testing::Test {
 protected:
  // Reset on both sides of a test, so it does not depend on what ran before it outside this
  // fixture.
  void SetUp() override { platform::GlobalState::Reset(); }
  void TearDown() override { platform::GlobalState::Reset(); }
  TempDir tmp_;
  // Must stay declared after tmp_: members are initialised in declaration order, and this one
  // reads tmp_'s path.
  DataFolder folder_{tmp_.path().string()};
};

TEST_F(DataFolderTest, ListsFilesAndFoldersDirectlyInsideInByteOrder) {
  tmp_.Write("maps/b.mapdata", "b");
  tmp_.Write("maps/A.mapdata", "A");
  // A folder named like a map file, with a file inside: the kind must not be judged by the
  // extension, and the inner file must not appear in the listing.
  tmp_.Write("maps/c.mapdata/inner.mapdata", "deeper");
  tmp_.Write("maps/a.txt", "t");
  fs::create_symlink(tmp_ / "maps/b.mapdata", tmp_ / "maps/link.mapdata");

  auto entries = folder_.List("maps");
  ASSERT_TRUE(entries) << entries.error();
  std::vector<std::string> names;
  std::vector<DataFolder::Kind> kinds;
  for (const auto& e : *entries) {
    names.push_back(e.name);
    kinds.push_back(e.kind);
    EXPECT_EQ(e.path, (tmp_ / "maps" / e.name).string());
  }
  // Byte order puts 'A' (0x41) before 'a' (0x61), so "A.mapdata" comes ahead of "a.txt"; the full
  // list also shows that "inner.mapdata" stayed out.
  EXPECT_EQ(names, (std::vector<std::string>{"A.mapdata", "a.txt", "b.mapdata", "c.mapdata", "link.mapdata"}));
  using K = DataFolder::Kind;
  EXPECT_EQ(kinds, (std::vector<K>{K::File, K::File, K::File, K::Folder, K::File})) << "a link reads as what it names";

  EXPECT_TRUE(folder_.FolderExists("maps"));
  EXPECT_FALSE(folder_.FolderExists("maps/b.mapdata"));
  EXPECT_TRUE(folder_.FileExists("maps/b.mapdata"));
  EXPECT_FALSE(folder_.FileExists("maps/c.mapdata"));
  EXPECT_FALSE(folder_.FileExists("maps/none"));

  auto missing = folder_.List("nowhere");
  ASSERT_FALSE(missing);
  // The message should carry the path that could not be listed.
  EXPECT_NE(missing.error().message().find("nowhere"), std::string::npos);
}

TEST_F(DataFolderTest, WriteReplacesWholeAndNeedsTheFolder) {
  tmp_.Write("maps/m.mapdata", "old");
  ASSERT_TRUE(folder_.Write("maps/m.mapdata", "new content"));
  EXPECT_EQ(ReadFile(tmp_ / "maps/m.mapdata"), "new content");
  EXPECT_EQ(FileNames(tmp_ / "maps"), std::vector<std::string>{"m.mapdata"}) << "no temp file stays";

  const platform::Status noFolder = folder_.Write("absent/m.mapdata", "x");
  ASSERT_FALSE(noFolder);
  EXPECT_EQ(noFolder.error().code(), std::errc::no_such_file_or_directory);
  EXPECT_FALSE(fs::exists(tmp_ / "absent")) << "a write never makes a folder";

  auto read = folder_.Read("maps/m.mapdata");
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, "new content");
  // The content is 11 bytes, so a cap of 4 must give an error and not a shortened text.
  EXPECT_FALSE(folder_.Read("maps/m.mapdata", 4)) << "longer than the cap";
}

TEST_F(DataFolderTest, CreateTakesOnlyAFreeName) {
  fs::create_directories(tmp_ / "maps/folder.mapdata");
  tmp_.Write("maps/taken.mapdata", "precious");

  ASSERT_TRUE(folder_.Create("maps/new.mapdata", "fresh"));
  EXPECT_EQ(ReadFile(tmp_ / "maps/new.mapdata"), "fresh");

  // A name can be taken by an earlier file, by a folder, or by a file that Create itself has just
  // made.
  for (const char* name : {"maps/taken.mapdata", "maps/folder.mapdata", "maps/new.mapdata"}) {
    const platform::Status again = folder_.Create(name, "other");
    ASSERT_FALSE(again) << name;
    EXPECT_EQ(again.error().code(), std::errc::file_exists) << name;
  }
  EXPECT_EQ(ReadFile(tmp_ / "maps/taken.mapdata"), "precious");
  EXPECT_EQ(ReadFile(tmp_ / "maps/new.mapdata"), "fresh");
  // The exact listing also shows that the refused calls left no temporary file.
  EXPECT_EQ(FileNames(tmp_ / "maps"), (std::vector<std::string>{"folder.mapdata", "new.mapdata", "taken.mapdata"}));
}

TEST_F(DataFolderTest, WriteTogetherChangesAllOrNone) {
  tmp_.Write("server/map.json", "old server");
  fs::create_directories(tmp_ / "client");
  // One target exists and the other does not, so a single call both replaces and creates.
  ASSERT_TRUE(folder_.WriteTogether({{"server/map.json", "new server"}, {"client/map.json", "new client"}}));
  EXPECT_EQ(ReadFile(tmp_ / "server/map.json"), "new server");
  EXPECT_EQ(ReadFile(tmp_ / "client/map.json"), "new client");

  // The second rename cannot happen: a folder stands where the file goes.
  tmp_.Write("client2/map.json/blocker", "");
  const platform::Status blocked =
      folder_.WriteTogether({{"server/map.json", "newer server"}, {"client2/map.json", "newer client"}});
  ASSERT_FALSE(blocked);
  // The error has to name the file that blocked the change, not the first of the group.
  EXPECT_NE(blocked.error().message().find("client2/map.json"), std::string::npos) << blocked.error();
  EXPECT_EQ(ReadFile(tmp_ / "server/map.json"), "new server") << "the first file got its old content back";
  EXPECT_EQ(FileNames(tmp_ / "server"), std::vector<std::string>{"map.json"});

  // A file that did not exist before goes again.
  tmp_.Write("fresh/.keep", "");
  // The first target is new here, so undoing the change means removing it, not restoring old
  // content; only ".keep" may remain.
  ASSERT_FALSE(folder_.WriteTogether({{"fresh/map.json", "x"}, {"client2/map.json", "y"}}));
  EXPECT_EQ(FileNames(tmp_ / "fresh"), std::vector<std::string>{".keep"});

  // The bad entry comes second on purpose: a check made file by file while writing would already
  // have replaced the first.
  ASSERT_FALSE(folder_.WriteTogether({{"server/map.json", "a"}, {"missing/map.json", "b"}}));
  EXPECT_EQ(ReadFile(tmp_ / "server/map.json"), "new server") << "a missing folder is found before anything changes";
}

TEST_F(DataFolderTest, DeleteRemovesFilesOnly) {
  tmp_.Write("maps/m.mapdata", "x");
  fs::create_directories(tmp_ / "maps/sub");
  ASSERT_TRUE(folder_.Delete("maps/m.mapdata"));
  EXPECT_FALSE(fs::exists(tmp_ / "maps/m.mapdata"));
  EXPECT_TRUE(folder_.Delete("maps/m.mapdata")) << "gone already is no error";
  // The folder is empty, so the file system would let it be removed; the refusal has to come from
  // DataFolder itself.
  EXPECT_FALSE(folder_.Delete("maps/sub"));
  EXPECT_TRUE(fs::is_directory(tmp_ / "maps/sub"));
}

TEST_F(DataFolderTest, RootsAreTheApplicationDataFolderAndTheWorkingDirectory) {
  platform::Application::dataPath = (tmp_ / "Assets").string();
  tmp_.Write("Assets/../Assets/Data/x.txt", "beside");
  // The relative path starts with a slash, so the join adds none, and the ".." is kept as written,
  // not resolved.
  EXPECT_EQ(DataFolder::ApplicationData().PathOf("/../Assets/Data/x.txt"),
            (tmp_ / "Assets").string() + "/../Assets/Data/x.txt");
  EXPECT_TRUE(DataFolder::ApplicationData().FileExists("/../Assets/Data/x.txt"));

  const fs::path before = fs::current_path();
  // The working directory belongs to the whole process. It is put back at the end, and the checks
  // in between are EXPECTs, which do not leave the test early when they fail.
  fs::current_path(tmp_.path());
  const DataFolder here = DataFolder::WorkingDirectory();
  // With an empty root the path comes back unchanged, and the system resolves it against the
  // working directory.
  EXPECT_EQ(here.PathOf("Assets/Data/x.txt"), "Assets/Data/x.txt");
  EXPECT_TRUE(here.FileExists("Assets/Data/x.txt"));
  fs::current_path(before);
}

}  // namespace
