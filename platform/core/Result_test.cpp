#include "platform/core/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

using platform::BadResultAccess;
using platform::Error;
using platform::Result;
using platform::Status;

namespace {

Result<std::unique_ptr<int>> Half(int n) {
  if (n % 2 != 0) return Error(std::to_string(n) + " is odd");
  return std::make_unique<int>(n / 2);
}

TEST(ResultTest, HoldsAValueOrAnErrorAndSaysWhichWasAskedForWrongly) {
  Result<std::unique_ptr<int>> half = Half(8);
  ASSERT_TRUE(half);
  EXPECT_EQ(**half, 4);
  std::unique_ptr<int> taken = std::move(half).value();  // move-only values move out
  EXPECT_EQ(*taken, 4);
  EXPECT_THROW((void)half.error(), BadResultAccess);

  Result<std::unique_ptr<int>> odd = Half(7);
  ASSERT_FALSE(odd);
  EXPECT_EQ(odd.error().message(), "7 is odd");
  try {
    (void)*odd;
    FAIL() << "the value of an error was handed out";
  } catch (const BadResultAccess& e) {
    EXPECT_NE(std::string(e.what()).find("7 is odd"), std::string::npos) << "the error it hid is named";
  }

  const Result<std::string> text = "from a literal";
  EXPECT_EQ(text->size(), 14u);
  EXPECT_EQ(Result<std::string>(Error("no")).value_or("fallback"), "fallback");
  EXPECT_EQ(text.value_or("fallback"), "from a literal");

  std::ostringstream out;
  out << odd.error();
  EXPECT_EQ(out.str(), "7 is odd");
}

TEST(ResultTest, StatusIsSuccessOrAnErrorWithItsCode) {
  const Status done;
  EXPECT_TRUE(done);
  EXPECT_THROW((void)done.error(), BadResultAccess);
  const Status failed = Error("disk full", std::make_error_code(std::errc::no_space_on_device));
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().message(), "disk full");
  EXPECT_EQ(failed.error().code(), std::errc::no_space_on_device);
}

}  // namespace
