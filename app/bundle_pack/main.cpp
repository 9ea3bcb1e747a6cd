// bundle_pack: packs a folder or a manifest into one bundle file.
//
//   bundle_pack --folder <dir> --output <bundle>
//   bundle_pack --manifest <manifest.json> --output <bundle>
//   ... --encipher-key-file <file>   enciphers the bundle with the asset
//                                    cipher (AES-128-CBC, PKCS7, the 16-byte
//                                    key also the IV), as enciphered builds ship
//
// Exit status: 0 packed, 1 bad input or the output could not be written,
// 2 bad command line. Nothing is written unless packing succeeded, and
// nothing but the output file.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/bundle_pack/Packer.h"
#include "platform/core/Files.h"
#include "platform/crypto/Aes128Cbc.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: bundle_pack (--folder <dir> | --manifest <manifest.json>) --output <bundle>"
    " [--encipher-key-file <file>]\n";

struct Options {
  fs::path folder;
  fs::path manifest;
  fs::path output;
  fs::path keyFile;  // the key is read from a file so it never shows in a process list
};

int UsageError(const std::string& message) {
  std::cerr << "bundle_pack: " << message << "\n" << kUsage;
  return 2;
}

// Returns 0 when the options are complete, else the exit status.
int ParseArgs(const std::vector<std::string>& args, Options& o) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-h" || a == "--help") {
      std::cout << kUsage;
      return -1;
    }
    fs::path* target = nullptr;
    if (a == "--folder") target = &o.folder;
    if (a == "--manifest") target = &o.manifest;
    if (a == "--output") target = &o.output;
    if (a == "--encipher-key-file") target = &o.keyFile;
    if (target == nullptr) return UsageError("unknown argument '" + a + "'");
    if (i + 1 >= args.size() || args[i + 1].empty()) return UsageError(a + " needs a value");
    if (!target->empty()) return UsageError(a + " is given twice");
    *target = args[++i];
  }
  if (o.folder.empty() == o.manifest.empty()) return UsageError("give either --folder or --manifest");
  if (o.output.empty()) return UsageError("--output is missing");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  const int parsed = ParseArgs(std::vector<std::string>(argv + 1, argv + argc), o);
  if (parsed < 0) return 0;
  if (parsed > 0) return parsed;

  std::error_code ec;
  const fs::path outputDir = o.output.parent_path().empty() ? fs::path(".") : o.output.parent_path();
  if (!fs::is_directory(outputDir, ec)) {
    std::cerr << "bundle_pack: the folder of the output, " << outputDir.string() << ", does not exist\n";
    return 1;
  }
  if (fs::is_directory(o.output, ec)) {
    std::cerr << "bundle_pack: the output " << o.output.string() << " is a folder\n";
    return 1;
  }

  platform::Result<std::string> packed =
      o.folder.empty() ? bundle_pack::PackManifest(o.manifest, o.output) : bundle_pack::PackFolder(o.folder, o.output);
  if (!packed) {
    std::cerr << "bundle_pack: " << packed.error() << "\n";
    return 1;
  }
  std::string bundle = std::move(*packed);

  if (!o.keyFile.empty()) {
    platform::Result<std::string> read = platform::ReadWholeFile(o.keyFile);
    if (!read) {
      std::cerr << "bundle_pack: the key file " << o.keyFile.string() << " cannot be read\n";
      return 1;
    }
    std::string key = std::move(*read);
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r')) key.pop_back();
    if (key.size() != platform::Aes128Cbc::kKeySize) {
      std::cerr << "bundle_pack: the key file must hold 16 characters\n";
      return 1;
    }
    try {
      bundle = platform::Aes128Cbc(key, key).Encipher(bundle);
    } catch (const std::exception& e) {
      std::cerr << "bundle_pack: cannot encipher: " << e.what() << "\n";
      return 1;
    }
  }

  std::ofstream out(o.output, std::ios::binary | std::ios::trunc);
  if (out) out.write(bundle.data(), static_cast<std::streamsize>(bundle.size()));
  if (out) out.close();
  if (!out) {
    std::cerr << "bundle_pack: " << o.output.string() << ": cannot be written (" << std::strerror(errno) << ")\n";
    fs::remove(o.output, ec);
    return 1;
  }
  return 0;
}
