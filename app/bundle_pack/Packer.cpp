#include "app/bundle_pack/Packer.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "platform/assets/BundleFormat.h"
#include "platform/assets/Template.h"
#include "platform/crypto/Hex.h"
#include "platform/json/Json.h"

namespace bundle_pack {

namespace fs = std::filesystem;
using platform::JsonData;

namespace {

constexpr std::string_view kTemplateEnding = ".template.json";
constexpr std::string_view kSceneEnding = ".scene.json";

bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() > end.size() && s.substr(s.size() - end.size()) == end;
}

bool ReadFile(const fs::path& path, std::string& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path.string() + ": cannot be opened";
    return false;
  }
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) {
    error = path.string() + ": cannot be read";
    return false;
  }
  return true;
}

bool ParseTree(const std::string& text, const std::string& where, JsonData& out, std::string& error) {
  if (!platform::JsonNestingWithin(text, platform::kMaxPayloadJsonNesting)) {
    error = where + ": JSON nests deeper than " + std::to_string(platform::kMaxPayloadJsonNesting) + " levels";
    return false;
  }
  std::string parseError;
  std::optional<JsonData> doc = platform::ParseJson(text, &parseError);
  if (!doc) {
    error = where + ": JSON does not parse: " + parseError;
    return false;
  }
  out = std::move(*doc);
  return true;
}

bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return !b.empty() && fs::exists(b, ec) && fs::equivalent(a, b, ec);
}

bool Hidden(const fs::path& relative) {
  for (const fs::path& part : relative)
    if (!part.empty() && part.native().front() == '.') return true;
  return false;
}


// A manifest file path: relative, inside the manifest's folder.
bool ResolveSource(const fs::path& base, const std::string& file, const std::string& where, fs::path& out,
                   std::string& error) {
  fs::path rel(file);
  if (file.empty() || rel.is_absolute()) {
    error = where + ": \"file\" must be a path relative to the manifest's folder";
    return false;
  }
  for (const fs::path& part : rel) {
    if (part == "..") {
      error = where + ": \"file\" must not leave the manifest's folder (\"..\")";
      return false;
    }
  }
  out = base / rel;
  std::error_code ec;
  if (!fs::is_regular_file(out, ec)) {
    error = where + ": " + out.string() + " is not a file";
    return false;
  }
  return true;
}

}  // namespace

bool PackFolder(const fs::path& folder, const fs::path& output, std::string& bundle, std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    error = folder.string() + ": not a folder";
    return false;
  }
  // Written inside the folder, the output could replace one of its inputs.
  const fs::path inside = fs::weakly_canonical(output, ec).lexically_relative(fs::weakly_canonical(folder, ec));
  if (!output.empty() && !inside.empty() && *inside.begin() != "..") {
    error = output.string() + ": the output must lie outside the folder being packed";
    return false;
  }
  std::vector<std::pair<std::string, fs::path>> files;  // relative generic path, full path
  fs::recursive_directory_iterator it(folder, ec), end;
  if (ec) {
    error = folder.string() + ": " + ec.message();
    return false;
  }
  for (; it != end; it.increment(ec)) {
    if (ec) {
      error = folder.string() + ": " + ec.message();
      return false;
    }
    const fs::path relative = it->path().lexically_relative(folder);
    if (Hidden(relative)) {
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(ec)) continue;
    files.emplace_back(relative.generic_string(), it->path());
  }
  std::sort(files.begin(), files.end());

  platform::BundleWriter writer;
  for (const auto& [relative, path] : files) {
    std::string bytes;
    if (!ReadFile(path, bytes, error)) return false;
    const std::string name = platform::LowerAscii(relative);
    bool added = false;
    if (EndsWith(name, kTemplateEnding) || EndsWith(name, kSceneEnding)) {
      const bool scene = EndsWith(name, kSceneEnding);
      const std::string stripped = name.substr(0, name.size() - (scene ? kSceneEnding : kTemplateEnding).size());
      JsonData tree;
      if (!ParseTree(bytes, relative, tree, error)) return false;
      added = scene ? writer.AddScene(stripped, tree) : writer.AddTemplate(stripped, tree);
    } else {
      added = writer.AddText(name, bytes);
    }
    if (!added) {
      error = relative + ": " + writer.error();
      return false;
    }
  }
  if (writer.size() == 0) {
    error = folder.string() + ": nothing to pack (no files, or only hidden ones)";
    return false;
  }
  bundle = writer.Finish();
  return true;
}

bool PackManifest(const fs::path& manifest, const fs::path& output, std::string& bundle, std::string& error) {
  if (SameFile(manifest, output)) {
    error = output.string() + ": the output would replace the manifest";
    return false;
  }
  std::string text;
  if (!ReadFile(manifest, text, error)) return false;
  JsonData doc;
  if (!ParseTree(text, manifest.string(), doc, error)) return false;
  const std::string where = manifest.string();
  if (!doc.is_object() || !doc.contains("entries") || !doc["entries"].is_array()) {
    error = where + ": a manifest is {\"entries\": [...]}";
    return false;
  }
  for (auto m = doc.cbegin(); m != doc.cend(); ++m) {
    if (m.key() != "entries") {
      error = where + ": unknown member \"" + m.key() + "\"";
      return false;
    }
  }
  const fs::path base = manifest.parent_path().empty() ? fs::path(".") : manifest.parent_path();
  platform::BundleWriter writer;
  const JsonData& entries = doc["entries"];
  for (size_t i = 0; i < entries.size(); ++i) {
    const JsonData& e = entries[i];
    std::string at = where + ": entries[" + std::to_string(i) + "]";
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("kind") ||
        !e["kind"].is_string()) {
      error = at + " needs a \"name\" and a \"kind\"";
      return false;
    }
    const std::string name = e["name"].get<std::string>();
    const std::string kind = e["kind"].get<std::string>();
    at += " (" + name + ")";
    std::vector<std::string> allowed = {"name", "kind", "file"};
    if (kind == "text") {
      allowed.push_back("text");
    } else if (kind == "template" || kind == "scene") {
      allowed.push_back("json");
    } else if (kind == "texture") {
      allowed.insert(allowed.end(), {"width", "height", "pixels"});
    } else {
      error = at + ": unknown kind \"" + kind + "\" (text, texture, template or scene)";
      return false;
    }
    for (auto m = e.cbegin(); m != e.cend(); ++m) {
      if (std::find(allowed.begin(), allowed.end(), m.key()) == allowed.end()) {
        error = at + ": unknown member \"" + m.key() + "\" for a " + kind;
        return false;
      }
    }
    const std::string inlineKey = kind == "text" ? "text" : kind == "texture" ? "pixels" : "json";
    if (e.contains("file") == e.contains(inlineKey)) {
      error = at + ": give either \"file\" or \"" + inlineKey + "\"";
      return false;
    }
    std::string bytes;
    if (e.contains("file")) {
      if (!e["file"].is_string()) {
        error = at + ": \"file\" must be text";
        return false;
      }
      fs::path source;
      if (!ResolveSource(base, e["file"].get<std::string>(), at, source, error)) return false;
      if (SameFile(source, output)) {
        error = at + ": the file is the output itself";
        return false;
      }
      if (!ReadFile(source, bytes, error)) return false;
    }

    bool added = false;
    if (kind == "text") {
      if (!e.contains("file")) {
        if (!e["text"].is_string()) {
          error = at + ": \"text\" must be text";
          return false;
        }
        bytes = e["text"].get<std::string>();
      }
      added = writer.AddText(name, bytes);
    } else if (kind == "texture") {
      const JsonData* w = e.contains("width") ? &e["width"] : nullptr;
      const JsonData* h = e.contains("height") ? &e["height"] : nullptr;
      if (w == nullptr || h == nullptr || !w->is_number_unsigned() || !h->is_number_unsigned() ||
          w->get<uint64_t>() > platform::kMaxTextureSide || h->get<uint64_t>() > platform::kMaxTextureSide) {
        error = at + ": a texture needs \"width\" and \"height\" of 1.." + std::to_string(platform::kMaxTextureSide);
        return false;
      }
      if (!e.contains("file")) {
        std::optional<std::string> pixels;
        if (!e["pixels"].is_string() || !(pixels = platform::FromHex(e["pixels"].get<std::string>()))) {
          error = at + ": \"pixels\" must be hex digits, two for each byte of RGBA";
          return false;
        }
        bytes = std::move(*pixels);
      }
      added = writer.AddTexture(name, static_cast<uint32_t>(w->get<uint64_t>()), static_cast<uint32_t>(h->get<uint64_t>()),
                                bytes);
    } else {
      JsonData tree;
      if (e.contains("file")) {
        if (!ParseTree(bytes, at, tree, error)) return false;
      } else {
        tree = e["json"];
      }
      added = kind == "scene" ? writer.AddScene(name, tree) : writer.AddTemplate(name, tree);
    }
    if (!added) {
      error = at + ": " + writer.error();
      return false;
    }
  }
  if (writer.size() == 0) {
    error = where + ": nothing to pack (no entries)";
    return false;
  }
  bundle = writer.Finish();
  return true;
}

}  // namespace bundle_pack
