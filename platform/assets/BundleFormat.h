#pragma once
// The bundle container, version 1 (README.md has the byte layout): reading
// it into checked entries, and writing it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/json/Json.h"

namespace platform {

inline constexpr std::string_view kBundleMagic = "VXAB";
inline constexpr uint32_t kBundleVersion = 1;

enum class AssetKind : uint8_t { Text = 1, Texture = 2, Template = 3, Scene = 4 };

inline constexpr uint32_t kMaxAssetNameBytes = 1024;
inline constexpr uint32_t kMaxTextureSide = 16384;
// JSON nesting a payload may have: two levels per tree level (the node and
// its "children") and room for list fields.
inline constexpr int kMaxPayloadJsonNesting = 2 * 64 + 32;

std::string_view AssetKindName(AssetKind kind);

// One entry as the reader checked it. Templates and scenes are parsed and
// their structure checked; textures have their sizes split off.
struct BundleEntry {
  std::string name;  // as stored
  AssetKind kind = AssetKind::Text;
  std::string bytes;  // text bytes, or texture pixels
  uint32_t width = 0, height = 0;
  std::shared_ptr<const JsonData> tree;  // template node or scene
};

// Entries in stored order, or an Error saying what and where. Everything that
// is not a well-formed version 1 bundle is an error: wrong magic, another version,
// a length beyond the remaining bytes, an unknown kind, bytes after the last
// entry, an empty, overlong or NUL-holding name, a name given twice
// (ignoring ASCII case), scenes mixed with assets, two scenes with one scene
// name, a texture whose pixels do not match its sizes, JSON that does not
// parse, nests too deep or is not a valid tree.
Result<std::vector<BundleEntry>> ReadBundle(std::string_view bytes);

// ASCII lower case, the form names are compared and listed in.
std::string LowerAscii(std::string_view s);
// The name a scene entry is loaded by: its last path segment without the
// extension ("maps/1001.unity" -> "1001").
std::string SceneNameOf(std::string_view path);

// Builds a bundle in memory. Each Add checks what the reader would refuse
// and, for an entry it would refuse, returns the Error and adds nothing.
class BundleWriter {
 public:
  BundleWriter();
  ~BundleWriter();
  BundleWriter(BundleWriter&&) noexcept;
  BundleWriter& operator=(BundleWriter&&) noexcept;

  Status AddText(std::string name, std::string_view bytes);
  Status AddTexture(std::string name, uint32_t width, uint32_t height, std::string_view rgba);
  Status AddTemplate(std::string name, const JsonData& tree);
  Status AddScene(std::string name, const JsonData& scene);

  size_t size() const { return entries_.size(); }
  // The whole bundle.
  [[nodiscard]] std::string Finish() const;

 private:
  struct Entry {
    std::string name;
    AssetKind kind;
    std::string payload;
  };
  class NameRules;
  Status Admit(const std::string& name, AssetKind kind);

  std::unique_ptr<NameRules> rules_;
  std::vector<Entry> entries_;
};

}  // namespace platform
