/*
 * Runs the credential store against a real file in a temporary folder. The fixture starts each
 * test with an empty folder and a known key. The tests then act through the public calls, and use
 * Reload to drop the entries in memory so that the next read has to come from the file. Others
 * read or alter secure.json directly to check what is written and how damage is met, with
 * LogCapture showing which errors were logged.
 */
#include "platform/storage/SecureStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/crypto/Hex.h"
#include "platform/testing/TempDir.h"

namespace fs = std::filesystem;
using platform::Application;
using platform::LogCapture;
using platform::LogType;
using platform::SecureStore;
using platform::testing::FileNames;
using platform::testing::ReadFile;
using platform::testing::TempDir;
using platform::testing::WriteFile;

namespace {

const std::string kKey = "0123456789abcdef";  // 16 bytes
// Also 16 bytes, so SetKey accepts it and keys derived from it, and the failure comes from
// deciphering instead.
const std::string kOtherKey = "fedcba9876543210";
const std::string kSecret = "hunter2-Pässwörd";

class SecureStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The store outlives a test, so entries and key of the previous one must go first. The reset
    // also forgets the key, so SetKey has to come after it.
    platform::GlobalState::Reset();
    Application::persistentDataPath = dir_.string();
    SecureStore::SetKey(kKey);
  }
  void TearDown() override { platform::GlobalState::Reset(); }
  fs::path file() const { return dir_ / "secure.json"; }

  const TempDir tmp_;
  // Refers into tmp_, so it must stay declared after it: members are initialised in the order of
  // declaration.
  const fs::path& dir_ = tmp_.path();
};

TEST_F(SecureStoreTest, ValuesRoundTripAndSurviveARestart) {
  // The length is given because a plain C string would end at the leading zero byte: three escaped
  // bytes and the six of " bytes" make 9. The byte 0xff is not valid UTF-8, which is allowed in a
  // value though not in a name.
  const std::string binary("\0\xff\x01 bytes", 9);
  EXPECT_TRUE(SecureStore::Set("LoginPsw", kSecret));
  EXPECT_TRUE(SecureStore::Set("empty", ""));
  EXPECT_TRUE(SecureStore::Set("binary", binary));
  EXPECT_TRUE(SecureStore::Set("LoginPsw", kSecret + "2"));  // replaces
  EXPECT_EQ(SecureStore::Get("LoginPsw"), kSecret + "2");

  // The key survives this, so the reads below decipher what the file holds.
  SecureStore::Reload();
  EXPECT_EQ(SecureStore::Get("LoginPsw"), kSecret + "2");
  // A stored empty value comes back as an empty string, unlike the name never stored, which gives
  // nullopt.
  EXPECT_EQ(SecureStore::Get("empty"), "");
  EXPECT_EQ(SecureStore::Get("binary"), binary);
  EXPECT_EQ(SecureStore::Get("never"), std::nullopt);

  SecureStore::Delete("binary");
  SecureStore::Reload();
  EXPECT_FALSE(SecureStore::Has("binary"));
  EXPECT_TRUE(SecureStore::Has("empty"));
  SecureStore::DeleteAll();
  SecureStore::Reload();
  EXPECT_FALSE(SecureStore::Has("LoginPsw"));
  EXPECT_FALSE(SecureStore::Has("empty"));
}

TEST_F(SecureStoreTest, TheFileHoldsNoClearTextAndOnlyItsOwnerMayReadIt) {
  const mode_t savedMask = ::umask(0);  // a permissive umask must not widen the file
  SecureStore::Set("LoginPsw", kSecret);
  SecureStore::Set("again", kSecret);
  ::umask(savedMask);

  struct stat st {};
  ASSERT_EQ(::stat(file().c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string text = ReadFile(file());
  EXPECT_EQ(text.find(kSecret), std::string::npos);
  // The file holds its data as hex, so a value written unenciphered would show up in this form and
  // not as plain text.
  EXPECT_EQ(text.find(platform::ToHex(kSecret)), std::string::npos);
  EXPECT_NE(text.find("LoginPsw"), std::string::npos);  // names are not secret
  // A fresh IV per value: the same secret twice gives two different ciphertexts.
  const auto doc = nlohmann::json::parse(text);
  EXPECT_NE(doc["entries"]["LoginPsw"]["iv"], doc["entries"]["again"]["iv"]);
  EXPECT_NE(doc["entries"]["LoginPsw"]["data"], doc["entries"]["again"]["data"]);
  // The folder must hold nothing else, such as a leftover from replacing the file twice.
  EXPECT_EQ(std::vector<std::string>{"secure.json"}, FileNames(dir_));
}

TEST_F(SecureStoreTest, WithoutAKeyNothingIsStoredOrRead) {
  // Stored while a key is set, so that the later Get finds an entry and gets as far as the missing
  // key. An unknown name would return earlier, without an error.
  SecureStore::Set("kept", kSecret);
  SecureStore::SetKey("");
  EXPECT_FALSE(SecureStore::KeyIsSet());
  LogCapture log;
  EXPECT_FALSE(SecureStore::Set("LoginPsw", kSecret));
  EXPECT_TRUE(log.Contains(LogType::Error, "no key is set; 'LoginPsw' is not stored"));
  EXPECT_FALSE(SecureStore::Has("LoginPsw"));
  EXPECT_EQ(SecureStore::Get("kept"), std::nullopt);
  EXPECT_TRUE(log.Contains(LogType::Error, "no key is set; 'kept' cannot be read"));
  EXPECT_FALSE(log.Contains(kSecret));
  EXPECT_EQ(ReadFile(file()).find("LoginPsw"), std::string::npos);

  // Five bytes is neither empty, which would forget the key, nor the full 16.
  EXPECT_THROW(SecureStore::SetKey("short"), std::invalid_argument);
}

TEST_F(SecureStoreTest, AWrongKeyReadsAsAbsentNeverAsGarbage) {
  SecureStore::Set("LoginPsw", kSecret);
  SecureStore::Reload();
  LogCapture log;
  // Enough keys that some decipher to garbage with valid padding: the check
  // inside the plaintext must catch those too.
  for (int i = 0; i < 2048; ++i) {
    std::string wrong = kOtherKey;
    // Changes one byte per round: i = 0 puts 1 at position 0, i = 17 puts 2 at position 1, and i =
    // 2047 puts 128 at position 15. At one chance in 256 of valid padding, about 8 of the 2048
    // rounds reach the digest check.
    wrong[static_cast<size_t>(i % 16)] = static_cast<char>(i / 16 + 1);
    SecureStore::SetKey(wrong);
    EXPECT_EQ(SecureStore::Get("LoginPsw"), std::nullopt) << i;
  }
  EXPECT_TRUE(log.Contains(LogType::Error, "'LoginPsw' does not decipher (wrong key or damaged entry)"));
  EXPECT_FALSE(log.Contains(kSecret));
  // The entry is not lost to a wrong key: the right one still reads it.
  SecureStore::SetKey(kKey);
  EXPECT_EQ(SecureStore::Get("LoginPsw"), kSecret);
}

TEST_F(SecureStoreTest, ADamagedFileReadsAsAbsent) {
  SecureStore::Set("LoginPsw", kSecret);
  SecureStore::Set("other", "value");
  const std::string good = ReadFile(file());

  // A changed cipher digit: that one entry reads as absent.
  std::string damaged = good;
  // The searched text is 9 characters long, so 12 lands on the fourth hex digit of the first
  // entry's data, inside its first cipher block.
  size_t at = damaged.find("\"data\": \"") + 12;
  // The new digit always differs and is still hex, so the entry loads and fails only when
  // deciphered.
  damaged[at] = damaged[at] == '0' ? '1' : '0';
  WriteFile(file(), damaged);
  SecureStore::Reload();
  {
    LogCapture log;
    EXPECT_EQ(SecureStore::Get("LoginPsw"), std::nullopt);
    EXPECT_TRUE(log.Contains(LogType::Error, "'LoginPsw' does not decipher"));
    // Each entry has its own IV and digest, so the damage does not spread.
    EXPECT_EQ(SecureStore::Get("other"), "value");
  }

  // A file that is not a store at all is kept aside and reads as empty.
  for (const std::string& text :
       {std::string("{not json"), good.substr(0, good.size() / 2),
        std::string(R"({"version": 1, "entries": {"LoginPsw": {"iv": "00", "data": "00"}}})")}) {
    // Three ways to be unusable: not JSON, cut off halfway, and valid JSON whose entry has a
    // one-byte IV and so fails in Decode.
    WriteFile(file(), text);
    SecureStore::Reload();
    // Opened after Reload, which only forgets; the file is read, and the error logged, inside Get.
    LogCapture log;
    EXPECT_EQ(SecureStore::Get("LoginPsw"), std::nullopt) << text;
    EXPECT_TRUE(log.Contains(LogType::Error, "kept as")) << text;
    EXPECT_FALSE(fs::exists(file()));
  }
}

}  // namespace
