/*
 * Checks ProjectFolder against real temporary folders, with one test each for listing, reading,
 * writing and refused paths. Each test lays out its files through TempDir, calls the class with
 * relative paths, and then looks at the result and often at the disk itself, so that a refused or
 * failed call is also shown to have changed nothing.
 */
#include "platform/storage/ProjectFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Files.h"
#include "platform/testing/TempDir.h"

using platform::ProjectFolder;
using platform::testing::FileNames;
using platform::testing::ReadFile;
using platform::testing::TempDir;

namespace {

TEST(ProjectFolderTest, ListsOnlyFilesDirectlyInTheFolderWithTheExactEnding) {
  TempDir dir;
  // "1.JSON" differs in case and "c.json.bak" only contains the suffix, so both must be left out,
  // as must the file in the sub-folder. The bare ".json" is itself a full match.
  for (const char* name : {"b.json", "a.json", "1.JSON", "1.txt", "c.json.bak", "sub/2.json", ".json"})
    dir.Write(std::string("Data/") + name, "{}");
  // A folder with the right ending is no regular file and is skipped, while the link below counts
  // because its target is one.
  std::filesystem::create_directories(dir / "Data/folder.json");
  std::filesystem::create_symlink(dir / "Data/a.json", dir / "Data/link.json");

  ProjectFolder project(dir.path());
  auto names = project.ListFiles("Data/", ".json");
  ASSERT_TRUE(names) << names.error();
  // In byte order the dot (0x2E) comes before the letters.
  EXPECT_EQ(*names, (std::vector<std::string>{".json", "a.json", "b.json", "link.json"}));

  EXPECT_TRUE(project.FolderExists("Data/"));
  EXPECT_TRUE(project.FolderExists("Data/sub"));
  EXPECT_FALSE(project.FolderExists("Data/a.json"));
  EXPECT_FALSE(project.FolderExists("Nothing/"));
  auto missing = project.ListFiles("Nothing/", ".json");
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().message().find("cannot list"), std::string::npos);
}

TEST(ProjectFolderTest, ReadsTextWithoutItsByteOrderMark) {
  TempDir dir;
  dir.Write("a.json", "\xEF\xBB\xBF{\"name\":\"武器\"}");
  dir.Write("b.json", "{}\xEF\xBB\xBF");  // only a leading mark is one
  ProjectFolder project(dir.path());
  EXPECT_EQ(project.ReadText("a.json").value(), "{\"name\":\"武器\"}");
  EXPECT_EQ(project.ReadText("b.json").value(), "{}\xEF\xBB\xBF");
  auto none = project.ReadText("c.json");
  ASSERT_FALSE(none);
  EXPECT_TRUE(platform::IsMissingFile(none.error()));
}

TEST(ProjectFolderTest, WritesInPlaceOfTheOldFileAndNeverCreatesFolders) {
  TempDir dir;
  ProjectFolder project(dir.path());
  dir.Write("Data/1.json", "old");
  ASSERT_TRUE(project.WriteText("Data/1.json", "new"));
  EXPECT_EQ(ReadFile(dir / "Data/1.json"), "new");
  EXPECT_EQ(FileNames(dir / "Data"), (std::vector<std::string>{"1.json"}));  // no temp file left

  auto noFolder = project.WriteText("Export/1.json", "x");
  ASSERT_FALSE(noFolder);
  // Tells a missing folder apart from other write failures.
  EXPECT_TRUE(platform::IsMissingFile(noFolder.error()));
  EXPECT_FALSE(std::filesystem::exists(dir / "Export"));

  // A failed replace (the name is taken by a folder) leaves what was there.
  std::filesystem::create_directories(dir / "Data/2.json/inner");
  EXPECT_FALSE(project.WriteText("Data/2.json", "x"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "Data/2.json/inner"));
  // The listing also shows that the failed replace left no temp file.
  EXPECT_EQ(FileNames(dir / "Data"), (std::vector<std::string>{"1.json", "2.json"}));
}

TEST(ProjectFolderTest, PathsThatLeaveTheRootAreRefused) {
  TempDir outside;
  TempDir dir;
  outside.Write("secret.json", "{}");
  ProjectFolder project(dir.path());
  const std::string up = "../" + outside.path().filename().string();
  // The three forms are a leading "..", an absolute path, and a ".." further inside the path.
  for (const std::string& rel : {up + "/secret.json", (outside / "secret.json").string(), std::string("a/../../x")}) {
    EXPECT_FALSE(project.ReadText(rel)) << rel;
    EXPECT_FALSE(project.WriteText(rel, "x")) << rel;
    EXPECT_FALSE(project.FolderExists(rel)) << rel;
  }
  EXPECT_FALSE(project.ListFiles(up, ".json"));
  // The writes tried above must not have reached the file outside.
  EXPECT_EQ(ReadFile(outside / "secret.json"), "{}");
}

}  // namespace
