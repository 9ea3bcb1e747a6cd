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

TEST(ReadWholeFileTest, ACapStopsTheReadPastIt) {
  platform::testing::TempDir dir;
  dir.Write("limit.bin", std::string(1000, 'a'));
  dir.Write("over.bin", std::string(1001, 'a'));
  dir.Write("big.bin", std::string(100000, 'a'));
  EXPECT_EQ(platform::ReadWholeFile(dir / "limit.bin", 1000).value(), std::string(1000, 'a'));
  EXPECT_EQ(platform::ReadWholeFile(dir / "big.bin", 0).value().size(), 100000u) << "0 is no cap";
  for (const char* name : {"over.bin", "big.bin"}) {
    platform::Result<std::string> r = platform::ReadWholeFile(dir / name, 1000);
    ASSERT_FALSE(r) << name;
    EXPECT_EQ(r.error().message(), "cannot read '" + (dir / name).string() + "': larger than 1000 bytes");
    EXPECT_EQ(r.error().code(), std::errc::file_too_large);
    EXPECT_FALSE(platform::IsMissingFile(r.error()));
  }
  // A device without an end is read no further than the cap.
  platform::Result<std::string> zero = platform::ReadWholeFile("/dev/zero", 1000);
  ASSERT_FALSE(zero);
  EXPECT_EQ(zero.error().code(), std::errc::file_too_large);
}

}  // namespace
