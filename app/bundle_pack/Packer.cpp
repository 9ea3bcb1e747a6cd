/*
 * Turns a folder or a manifest into the bytes of one bundle, returned as a string; writing them to
 * the output path is left to the caller. Both ways follow the same course: refuse an output that
 * would overwrite an input, read each source, parse templates and scenes into a JSON tree, hand
 * the entry to a BundleWriter, and call Finish at the end. The first error found in an entry stops
 * the work and is returned in place of the bytes. The output path is used for the checks alone.
 */
#include "app/bundle_pack/Packer.h"

#include <algorithm>
#include <vector>

#include "platform/assets/BundleFormat.h"
#include "platform/assets/Template.h"
#include "platform/core/Files.h"
#include "platform/crypto/Hex.h"
#include "platform/json/Json.h"

namespace bundle_pack {

namespace fs = std::filesystem;
using platform::Error;
using platform::JsonData;
using platform::Result;
using platform::Status;

namespace {

constexpr std::string_view kTemplateEnding = ".template.json";
constexpr std::string_view kSceneEnding = ".scene.json";

// The text must be longer than the ending, so a name made of the ending alone does not match and
// the name left after cutting it is never empty.
bool EndsWith(std::string_view s, std::string_view end) {
  return s.size() > end.size() && s.substr(s.size() - end.size()) == end;
}

// The nesting is checked on the raw text first, so that text nested too deep never reaches the
// parser.
Result<JsonData> ParseTree(const std::string& text, const std::string& where) {
  if (!platform::JsonNestingWithin(text, platform::kMaxPayloadJsonNesting))
    return Error(where + ": JSON nests deeper than " + std::to_string(platform::kMaxPayloadJsonNesting) + " levels");
  Result<JsonData> doc = platform::ParseJson(text);
  if (!doc) return Error(where + ": JSON does not parse: " + doc.error().message());
  return doc;
}

// equivalent compares the files themselves, so another spelling of the path or a link to the same
// file is also caught. An empty or not yet existing output can't be an input and gives false.
bool SameFile(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return !b.empty() && fs::exists(b, ec) && fs::equivalent(a, b, ec);
}

// Looks at each part of the path, not just the last: ui/.cache/a.txt is hidden because of its
// folder.
bool Hidden(const fs::path& relative) {
  for (const fs::path& part : relative)
    if (!part.empty() && part.native().front() == '.') return true;
  return false;
}

// A manifest file path: relative, inside the manifest's folder.
Result<fs::path> ResolveSource(const fs::path& base, const std::string& file, const std::string& where) {
  fs::path rel(file);
  if (file.empty() || rel.is_absolute()) {
    return Error(where + ": \"file\" must be a path relative to the manifest's folder");
  }
  // Any ".." is refused, even in a/../b.txt, which would stay inside the folder.
  for (const fs::path& part : rel) {
    if (part == "..") {
      return Error(where + ": \"file\" must not leave the manifest's folder (\"..\")");
    }
  }
  fs::path out = base / rel;
  std::error_code ec;
  if (!fs::is_regular_file(out, ec)) {
    return Error(where + ": " + out.string() + " is not a file");
  }
  return out;
}

}  // namespace

Result<std::string> PackFolder(const fs::path& folder, const fs::path& output) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    return Error(folder.string() + ": not a folder");
  }
  // Written inside the folder, the output could replace one of its inputs.
  const fs::path inside = fs::weakly_canonical(output, ec).lexically_relative(fs::weakly_canonical(folder, ec));
  // For the folder /p/in, the output /p/in/a.txt gives inside = a.txt and is refused, while
  // /p/out.bundle gives ../out.bundle and passes. The folder itself gives "." and is refused too.
  if (!output.empty() && !inside.empty() && *inside.begin() != "..") {
    return Error(output.string() + ": the output must lie outside the folder being packed");
  }
  std::vector<std::pair<std::string, fs::path>> files;  // relative generic path, full path
  fs::recursive_directory_iterator it(folder, ec), end;
  if (ec) {
    return Error(folder.string() + ": " + ec.message());
  }
  for (; it != end; it.increment(ec)) {
    if (ec) {
      return Error(folder.string() + ": " + ec.message());
    }
    const fs::path relative = it->path().lexically_relative(folder);
    if (Hidden(relative)) {
      // Must be called before the next increment, or the walk would go down into the hidden
      // folder.
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(ec)) continue;
    files.emplace_back(relative.generic_string(), it->path());
  }
  // A directory walk has no specified order; sorting by relative path makes the same files give
  // the same bytes. The path still has its own case here, so B.txt comes before a.txt.
  std::sort(files.begin(), files.end());

  platform::BundleWriter writer;
  for (const auto& [relative, path] : files) {
    Result<std::string> bytes = platform::ReadWholeFile(path);
    if (!bytes) return bytes.error();
    // Lower case comes before the ending check, so Panel.Template.JSON counts as a template. Two
    // files that differ only in case get the same name here, which ends in an error.
    const std::string name = platform::LowerAscii(relative);
    Status added;
    if (EndsWith(name, kTemplateEnding) || EndsWith(name, kSceneEnding)) {
      const bool scene = EndsWith(name, kSceneEnding);
      // ui/panel.template.json has 22 characters and the ending 14, which leaves the 8 of
      // ui/panel.
      const std::string stripped = name.substr(0, name.size() - (scene ? kSceneEnding : kTemplateEnding).size());
      Result<JsonData> tree = ParseTree(*bytes, relative);
      if (!tree) return tree.error();
      added = scene ? writer.AddScene(stripped, *tree) : writer.AddTemplate(stripped, *tree);
    } else {
      added = writer.AddText(name, *bytes);
    }
    if (!added) {
      return Error(relative + ": " + added.error().message());
    }
  }
  if (writer.size() == 0) {
    return Error(folder.string() + ": nothing to pack (no files, or only hidden ones)");
  }
  return writer.Finish();
}

Result<std::string> PackManifest(const fs::path& manifest, const fs::path& output) {
  if (SameFile(manifest, output)) {
    return Error(output.string() + ": the output would replace the manifest");
  }
  Result<std::string> text = platform::ReadWholeFile(manifest);
  if (!text) return text.error();
  Result<JsonData> parsed = ParseTree(*text, manifest.string());
  if (!parsed) return parsed.error();
  const JsonData& doc = *parsed;
  const std::string where = manifest.string();
  if (!doc.is_object() || !doc.contains("entries") || !doc["entries"].is_array()) {
    return Error(where + ": a manifest is {\"entries\": [...]}");
  }
  for (auto m = doc.cbegin(); m != doc.cend(); ++m) {
    if (m.key() != "entries") {
      return Error(where + ": unknown member \"" + m.key() + "\"");
    }
  }
  // A bare file name such as m.json has an empty parent path; "." makes its "file" entries resolve
  // against the current folder.
  const fs::path base = manifest.parent_path().empty() ? fs::path(".") : manifest.parent_path();
  platform::BundleWriter writer;
  const JsonData& entries = doc["entries"];
  for (size_t i = 0; i < entries.size(); ++i) {
    const JsonData& e = entries[i];
    std::string at = where + ": entries[" + std::to_string(i) + "]";
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("kind") ||
        !e["kind"].is_string()) {
      return Error(at + " needs a \"name\" and a \"kind\"");
    }
    const std::string name = e["name"].get<std::string>();
    const std::string kind = e["kind"].get<std::string>();
    at += " (" + name + ")";
    // Starts with the members that fit each kind; the branches add the kind's own, and the loop
    // below refuses the rest, such as "width" on a text entry.
    std::vector<std::string> allowed = {"name", "kind", "file"};
    if (kind == "text") {
      allowed.push_back("text");
    } else if (kind == "template" || kind == "scene") {
      allowed.push_back("json");
    } else if (kind == "texture") {
      allowed.insert(allowed.end(), {"width", "height", "pixels"});
    } else {
      return Error(at + ": unknown kind \"" + kind + "\" (text, texture, template or scene)");
    }
    for (auto m = e.cbegin(); m != e.cend(); ++m) {
      if (std::find(allowed.begin(), allowed.end(), m.key()) == allowed.end()) {
        return Error(at + ": unknown member \"" + m.key() + "\" for a " + kind);
      }
    }
    const std::string inlineKey = kind == "text" ? "text" : kind == "texture" ? "pixels" : "json";
    // Equal means that both are there or neither is; exactly one source has to be given.
    if (e.contains("file") == e.contains(inlineKey)) {
      return Error(at + ": give either \"file\" or \"" + inlineKey + "\"");
    }
    std::string bytes;
    if (e.contains("file")) {
      if (!e["file"].is_string()) {
        return Error(at + ": \"file\" must be text");
      }
      Result<fs::path> source = ResolveSource(base, e["file"].get<std::string>(), at);
      if (!source) return source.error();
      if (SameFile(*source, output)) {
        return Error(at + ": the file is the output itself");
      }
      Result<std::string> read = platform::ReadWholeFile(*source);
      if (!read) return read.error();
      bytes = std::move(*read);
    }

    Status added;
    if (kind == "text") {
      if (!e.contains("file")) {
        if (!e["text"].is_string()) {
          return Error(at + ": \"text\" must be text");
        }
        bytes = e["text"].get<std::string>();
      }
      added = writer.AddText(name, bytes);
    } else if (kind == "texture") {
      const JsonData* w = e.contains("width") ? &e["width"] : nullptr;
      const JsonData* h = e.contains("height") ? &e["height"] : nullptr;
      // The sizes are compared as 64-bit numbers before the cast to uint32_t below, where
      // 4294967297 would turn into 1. Negative numbers and fractions are not unsigned numbers and
      // fail as well.
      if (w == nullptr || h == nullptr || !w->is_number_unsigned() || !h->is_number_unsigned() ||
          w->get<uint64_t>() > platform::kMaxTextureSide || h->get<uint64_t>() > platform::kMaxTextureSide) {
        return Error(at + ": a texture needs \"width\" and \"height\" of 1.." +
                     std::to_string(platform::kMaxTextureSide));
      }
      // Only inline pixels are hex; bytes from a file are passed on as they are. A value that is
      // not text becomes an Error so that it shares the message below.
      if (!e.contains("file")) {
        Result<std::string> pixels =
            e["pixels"].is_string() ? platform::FromHex(e["pixels"].get<std::string>()) : Error("not text");
        if (!pixels) {
          return Error(at + ": \"pixels\" must be hex digits, two for each byte of RGBA (" + pixels.error().message() +
                       ")");
        }
        bytes = std::move(*pixels);
      }
      added = writer.AddTexture(name, static_cast<uint32_t>(w->get<uint64_t>()),
                                static_cast<uint32_t>(h->get<uint64_t>()), bytes);
    } else {
      JsonData tree;
      if (e.contains("file")) {
        Result<JsonData> read = ParseTree(bytes, at);
        if (!read) return read.error();
        tree = std::move(*read);
      } else {
        // The inline tree needs no nesting check of its own: it is part of the manifest, which
        // went through ParseTree as a whole.
        tree = e["json"];
      }
      added = kind == "scene" ? writer.AddScene(name, tree) : writer.AddTemplate(name, tree);
    }
    if (!added) {
      return Error(at + ": " + added.error().message());
    }
  }
  if (writer.size() == 0) {
    return Error(where + ": nothing to pack (no entries)");
  }
  return writer.Finish();
}

}  // namespace bundle_pack
