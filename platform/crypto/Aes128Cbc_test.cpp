/*
 * Exercises an AES-128-CBC cipher class through its public calls: round trips, a published vector,
 * agreement with the openssl tool, reuse and copying of objects, and the text of its refusals. Key
 * and IV are decoded from hex once at start-up, and plaintexts mostly come from a byte pattern
 * generator. Refusals are compared as strings: a helper runs a callable and turns a thrown
 * CryptoError into its message, so one EXPECT_EQ checks both that the call threw and why.
 */
#include "platform/crypto/Aes128Cbc.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/crypto/Hex.h"
#include "platform/testing/TempDir.h"

namespace fs = std::filesystem;
using platform::Aes128Cbc;
using platform::CryptoError;
using platform::FromHex;
using platform::ToHex;

namespace {

// A malformed literal is recorded as a test failure and then decodes to an empty string, so the
// caller goes on without touching a value that is not there.
std::string Unhex(std::string_view hex) {
  auto bytes = FromHex(hex);
  EXPECT_TRUE(bytes) << hex << ": " << (bytes ? "" : bytes.error().message());
  return bytes.value_or("");
}

// Not all one value, so that a transform that loses or repeats a block shows.
std::string Pattern(size_t size) {
  std::string s(size, '\0');
  // 131 is odd, so all 256 byte values occur before any repeats: 7, 138, 13 and so on. A byte 16
  // places on is larger by 48 (mod 256), so neighbouring blocks differ.
  for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>((i * 131 + 7) % 256);
  return s;
}

// KnownAnswerVector needs exactly these key and IV bytes; its expected ciphertext holds for no
// other pair.
const std::string kKey = Unhex("2b7e151628aed2a6abf7158809cf4f3c");
const std::string kIv = Unhex("000102030405060708090a0b0c0d0e0f");

// Only CryptoError is turned into text; another exception type passes through and fails the test.
// The "(no error)" result matches none of the expected messages, so a call that wrongly succeeds
// shows up as a readable mismatch.
std::string MessageOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const CryptoError& e) {
    return e.what();
  }
  return "(no error)";
}

TEST(Aes128CbcTest, RoundTripPadsToTheNextWholeBlock) {
  const Aes128Cbc aes(kKey, kIv);
  // The sizes sit on and beside block boundaries, where padding changes length; 4099 adds a long
  // input that ends 3 bytes into a block.
  for (size_t size : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 4099u}) {
    std::string plain = Pattern(size);
    std::string cipher = aes.Encipher(plain);
    // A whole number of blocks still gains a full block of padding, so the last byte can always be
    // read as a padding length: 15 gives 16, 16 gives 32, 4099 gives 4112.
    EXPECT_EQ(cipher.size(), (size / 16 + 1) * 16) << size;
    EXPECT_EQ(aes.Decipher(cipher), plain) << size;

    std::vector<uint8_t> raw(plain.begin(), plain.end());
    auto rawCipher = aes.Encipher(std::span<const uint8_t>(raw));
    // With key and IV fixed the cipher is deterministic, so the span overload must produce the
    // same bytes as the string one.
    EXPECT_EQ(std::string(rawCipher.begin(), rawCipher.end()), cipher) << size;
    EXPECT_EQ(aes.Decipher(std::span<const uint8_t>(rawCipher)), raw) << size;
  }
}

// NIST SP 800-38A, F.2.1 (CBC-AES128.Encrypt): four blocks in, and PKCS#7
// adds a fifth block of sixteen 0x10 bytes.
TEST(Aes128CbcTest, KnownAnswerVector) {
  const std::string plain = Unhex(
      "6bc1bee22e409f96e93d7e117393172a"
      "ae2d8a571e03ac9c9eb76fac45af8e51"
      "30c81c46a35ce411e5fbc1191a0a52ef"
      "f69f2445df4f9b17ad2b417be66c3710");
  const Aes128Cbc aes(kKey, kIv);
  std::string cipher = aes.Encipher(plain);
  ASSERT_EQ(cipher.size(), 80u);
  // Only the first 64 bytes have counterparts in the vector; the remaining 16 are the padding
  // block, which the round trip below covers.
  EXPECT_EQ(ToHex(cipher.substr(0, 64)),
            "7649abac8119b246cee98e9b12e9197d"
            "5086cb9b507219ee95db113a917678b2"
            "73bed6b8e3c1743b7116e69e22229516"
            "3ff1caa1681fac09120eca307586e1a7");
  EXPECT_EQ(aes.Decipher(cipher), plain);
}

// An object keeps its cipher context between calls: every call, in whatever
// order and after whatever failure, must answer as a fresh object would (a
// stale IV or chaining state shows in the first block, a stale direction in
// every block).
TEST(Aes128CbcTest, OneObjectAnswersEveryCallAsAFreshOneWould) {
  const std::string plain = Pattern(100);
  const std::string cipher = Aes128Cbc(kKey, kIv).Encipher(plain);
  // Two whole blocks, so the length check passes and the padding check has to refuse. The last
  // byte then deciphered is Pattern's byte 31, (31 * 131 + 7) % 256 = 228, far above the largest
  // padding length of 16.
  const std::string damaged = cipher.substr(0, 32);  // the padding cannot check out
  enum Step { Encipher, Decipher, DecipherDamaged, EncipherBytes, DecipherBytes };
  // Between them the sequences repeat one direction, switch direction, go on after a failure in
  // either direction, and mix the string and byte overloads.
  const std::vector<std::vector<Step>> sequences = {
      {Encipher, Encipher, Encipher},
      {Decipher, Decipher},
      {Encipher, Decipher, Encipher, Decipher},
      {DecipherDamaged, Decipher, DecipherDamaged, Encipher},
      {EncipherBytes, Encipher, DecipherBytes, Decipher},
  };
  const std::vector<uint8_t> plainBytes(plain.begin(), plain.end()), cipherBytes(cipher.begin(), cipher.end());
  for (size_t s = 0; s < sequences.size(); ++s) {
    // One object per sequence, made outside the step loop: the steps must share it, or nothing
    // could be left over from an earlier call.
    const Aes128Cbc aes(kKey, kIv);
    for (size_t i = 0; i < sequences[s].size(); ++i) {
      SCOPED_TRACE("sequence " + std::to_string(s) + ", step " + std::to_string(i));
      switch (sequences[s][i]) {
        // Compared as hex so that a mismatch prints legibly.
        case Encipher: EXPECT_EQ(ToHex(aes.Encipher(plain)), ToHex(cipher)); break;
        case Decipher: EXPECT_EQ(aes.Decipher(cipher), plain); break;
        case DecipherDamaged:
          EXPECT_EQ(MessageOf([&] { aes.Decipher(damaged); }), "AES-128-CBC: bad padding (wrong key or damaged data)");
          break;
        case EncipherBytes: EXPECT_EQ(aes.Encipher(std::span<const uint8_t>(plainBytes)), cipherBytes); break;
        case DecipherBytes: EXPECT_EQ(aes.Decipher(std::span<const uint8_t>(cipherBytes)), plainBytes); break;
      }
    }
  }
}

// A copy or an assignment takes the key, never the other object's context:
// a context kept across an assignment would go on with the old key schedule.
TEST(Aes128CbcTest, CopiesAndAssignmentsTakeTheKeyNotTheContext) {
  const std::string plain = Pattern(50);
  const std::string otherKey = Unhex("000102030405060708090a0b0c0d0e0f");
  Aes128Cbc first(kKey, kIv);
  const std::string cipher = first.Encipher(plain);
  // Copied after first has already enciphered, so there is a used context that the copy could
  // wrongly pick up.
  Aes128Cbc copy(first);
  Aes128Cbc other(otherKey, kIv);
  const std::string otherCipher = other.Encipher(plain);
  // If both keys gave the same ciphertext, the checks below could not tell which key an object is
  // using.
  ASSERT_NE(otherCipher, cipher);
  EXPECT_EQ(copy.Encipher(plain), cipher);
  EXPECT_EQ(first.Decipher(cipher), plain);
  // The target has already worked with otherKey, so a leftover key schedule would show in the next
  // line as otherCipher.
  other = first;
  EXPECT_EQ(other.Encipher(plain), cipher);
  EXPECT_EQ(copy.Decipher(cipher), plain);
  // The same check with a temporary as the source, going from kKey back to otherKey.
  first = Aes128Cbc(otherKey, kIv);
  EXPECT_EQ(first.Encipher(plain), otherCipher);
}

TEST(Aes128CbcTest, MatchesTheOpensslCommandLine) {
  // A missing tool fails the test instead of skipping it, so the comparison cannot silently drop
  // out of a run.
  ASSERT_EQ(std::system("command -v openssl >/dev/null 2>&1"), 0) << "the openssl tool is missing: run scripts/setup";
  const std::string key = Unhex("000102030405060708090a0b0c0d0e0f");
  const std::string iv = Unhex("f0e1d2c3b4a5968778695a4b3c2d1e0f");
  const Aes128Cbc aes(key, iv);
  const platform::testing::TempDir dir;
  // An empty input, exactly one block, and 1000 bytes, which end 8 bytes into a block and so pad
  // to 1008.
  for (size_t size : {0u, 16u, 1000u}) {
    const std::string plain = Pattern(size);
    const fs::path in = dir.Write("plain" + std::to_string(size), plain), out = dir / ("cipher" + std::to_string(size));
    // -K and -iv hand over the raw key and IV in hex, so the tool derives nothing from a
    // passphrase and writes no salt header; its output can be compared byte for byte.
    std::string command = "openssl enc -aes-128-cbc -K " + ToHex(key) + " -iv " + ToHex(iv) + " -in '" + in.string() +
                          "' -out '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const std::string theirs = platform::testing::ReadFile(out);
    EXPECT_EQ(ToHex(aes.Encipher(plain)), ToHex(theirs)) << size;
    EXPECT_EQ(aes.Decipher(theirs), plain) << size;
  }
}

TEST(Aes128CbcTest, KeyAndIvOfTheWrongSizeAreRefused) {
  struct Case {
    std::string key, iv, message;
  };
  // Each case spoils one argument and keeps the other valid, so the message can only come from the
  // spoiled one. 32 bytes would be a proper AES-256 key and must still be refused here.
  const Case cases[] = {
      {"", kIv, "AES-128-CBC: key is empty"},
      {std::string(15, 'k'), kIv, "AES-128-CBC: key must be 16 bytes, got 15"},
      {std::string(32, 'k'), kIv, "AES-128-CBC: key must be 16 bytes, got 32"},
      {kKey, "", "AES-128-CBC: IV is empty"},
      {kKey, std::string(8, 'v'), "AES-128-CBC: IV must be 16 bytes, got 8"},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageOf([&] { (void)Aes128Cbc(c.key, c.iv); }), c.message);
}

TEST(Aes128CbcTest, CiphertextThatIsNotWholeBlocksIsRefused) {
  const Aes128Cbc aes(kKey, kIv);
  const std::string cipher = aes.Encipher(Pattern(40));  // 48 bytes
  // Zero is a multiple of 16, so a plain remainder test would let an empty text through; it has
  // its own message.
  EXPECT_EQ(MessageOf([&] { aes.Decipher(std::string_view()); }),
            "AES-128-CBC: ciphertext is empty (a padded ciphertext has at least one block)");
  for (size_t size : {1u, 15u, 17u, 47u}) {
    EXPECT_EQ(MessageOf([&] { aes.Decipher(std::string_view(cipher).substr(0, size)); }),
              "AES-128-CBC: ciphertext length " + std::to_string(size) + " is not a multiple of the 16-byte block");
  }
}

TEST(Aes128CbcTest, DamagedOrTruncatedCiphertextFailsThePaddingCheck) {
  const Aes128Cbc aes(kKey, kIv);
  // Every byte 'A' (0x41): no tail of the plaintext can pass for padding, so
  // the outcome below is certain, not one in 256.
  const std::string plain(40, 'A');
  const std::string cipher = aes.Encipher(plain);
  const std::string badPadding = "AES-128-CBC: bad padding (wrong key or damaged data)";
  EXPECT_EQ(MessageOf([&] { aes.Decipher(cipher.substr(0, 32)); }), badPadding);

  // A flipped bit in the second-to-last block changes the padding byte.
  std::string damaged = cipher;
  // In CBC a ciphertext byte is XORed into the same place of the next block's plaintext. Index 48
  // - 17 = 31 ends the second block, so the final padding byte 0x08 becomes 0x28, which is 40 and
  // more than a block.
  damaged[cipher.size() - 17] ^= 0x20;
  EXPECT_EQ(MessageOf([&] { aes.Decipher(damaged); }), badPadding);
}

TEST(Aes128CbcTest, WrongKeyNeverGivesThePlaintextBack) {
  const std::string plain = "correct horse battery staple";
  const std::string cipher = Aes128Cbc(kKey, kIv).Encipher(plain);
  for (int i = 0; i < 64; ++i) {
    std::string other = kKey;
    // The XOR value runs from 1 to 64 and is never zero, so the key differs from kKey in every
    // round; each of the 16 key bytes is altered in four of them.
    other[static_cast<size_t>(i) % 16] ^= static_cast<char>(1 + i);
    try {
      // A wrong key can yield valid-looking padding by chance, so both outcomes are accepted: some
      // other plaintext, or the padding error below.
      EXPECT_NE(Aes128Cbc(other, kIv).Decipher(cipher), plain);
    } catch (const CryptoError& e) {
      EXPECT_STREQ(e.what(), "AES-128-CBC: bad padding (wrong key or damaged data)");
    }
  }
}

}  // namespace
