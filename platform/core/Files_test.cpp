#include "platform/core/Files.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/testing/TempDir.h"

namespace {

TEST(ReadWholeFileTest, BytesOrTheReasonTheyCannotBeRead) {
  platform::testing::TempDir dir;
  const std::string bytes("a\0b\xff", 4);
  dir.Write("data.bin", bytes);
  std::string big(100000, 'x');  // more than one read slice
  dir.Write("big.bin", big);
  EXPECT_EQ(platform::ReadWholeFile(dir / "data.bin").value(), bytes);
  EXPECT_EQ(platform::ReadWholeFile(dir / "big.bin").value(), big);
  EXPECT_EQ(platform::ReadWholeFile(dir.Write("empty", "")).value(), "");

  dir.Write("locked", "secret");
  ::chmod((dir / "locked").c_str(), 0);
  const bool root = ::geteuid() == 0;  // root reads it anyway

  struct Case {
    std::filesystem::path path;
    std::string message;
    bool missing;
  };
  const Case cases[] = {
      {dir / "none", "cannot open '" + (dir / "none").string() + "': No such file or directory", true},
      {dir / "data.bin" / "x", "cannot open '" + (dir / "data.bin" / "x").string() + "': Not a directory", true},
      {dir.path(), "cannot read '" + dir.path().string() + "': Is a directory", false},
      {dir / "locked", "cannot open '" + (dir / "locked").string() + "': Permission denied", false},
  };
  for (const Case& c : cases) {
    if (root && c.path == dir / "locked") continue;
    platform::Result<std::string> r = platform::ReadWholeFile(c.path);
    ASSERT_FALSE(r) << c.path;
    EXPECT_EQ(r.error().message(), c.message);
    EXPECT_EQ(platform::IsMissingFile(r.error()), c.missing) << c.message;
  }
}

}  // namespace
