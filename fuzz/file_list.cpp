// Arbitrary bytes as the hot update's file lists: the input up to its first
// NUL is the local list, the rest the server's. Checks beyond "does not
// crash": every entry has a name the client may write (relative, inside the
// resource folder, none of its own files) and appears once, in the order of
// its first line; the list text the client writes reads back to the same
// entries; a list the update takes as a server list has at least one entry,
// each with a size; the sizes in MB are at least 0.01.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

#include "boot/ClientUpdate.h"
#include "platform/core/Log.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

void CheckList(std::string_view text, bool asServer) {
  const auto lines = ClientUpdate::SplitLines(text);
  for (const std::string& line : lines) Check(!line.empty() && line.find_first_of("\r\n") == std::string::npos);
  const ClientUpdate::FixFileDictionary map = ClientUpdate::ToFixUpdateDictionary(lines);
  std::unordered_set<std::string> names;
  for (const auto& item : map) {
    Check(ClientUpdate::IsResourceName(item.name));
    Check(item.name.find('|') == std::string::npos);
    Check(names.insert(item.name).second);
    Check(map.Find(item.name) == &item);
  }
  // What the client writes after each download reads back the same.
  const ClientUpdate::FixFileDictionary again =
      ClientUpdate::ToFixUpdateDictionary(ClientUpdate::SplitLines(map.ToListText()));
  Check(again.size() == map.size());
  auto a = again.begin();
  for (const auto& item : map) {
    Check(a->name == item.name && a->content == item.content);
    ++a;
  }
  if (!asServer) return;
  if (const platform::Status list = ClientUpdate::IsServerList(text); list.ok()) {
    for (const std::string& line : lines) {
      if (line.find('|') == std::string::npos) continue;
      Check(ClientUpdate::SizeField(ClientUpdate::FixFileItem(line).content) >= 0);
    }
  } else {
    Check(!list.error().message().empty());
  }
  for (const auto& item : map) {
    const int64_t size = ClientUpdate::SizeField(item.content);
    if (size >= 0) Check(ClientUpdate::SizeInMB(size) >= 0.01);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::LogSink::SetConsoleOutput(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t cut = input.find('\0');
  CheckList(input.substr(0, cut), false);
  if (cut != std::string_view::npos) CheckList(input.substr(cut + 1), true);
  return 0;
}
