#include "platform/assets/EditorAssets.h"

#include "platform/core/GlobalState.h"

namespace platform {
namespace {

struct State {
  EditorAssets::Source source;
  int refreshes = 0;
  std::vector<EditorAssets::Dialog> dialogs;
};

State& Get() {
  static State state;
  return state;
}

[[maybe_unused]] const bool kResetRegistered = GlobalState::Register("EditorAssets", &EditorAssets::Reset);

}  // namespace

void EditorAssets::SetSource(Source source) { Get().source = std::move(source); }

Object* EditorAssets::LoadAssetAtPath(std::string_view path) {
  // A copy: the source may replace itself while it answers.
  Source source = Get().source;
  return source ? source(path) : nullptr;
}

void EditorAssets::Refresh() { ++Get().refreshes; }

int EditorAssets::refreshCount() { return Get().refreshes; }

void EditorAssets::DisplayDialog(std::string_view title, std::string_view message, std::string_view ok) {
  Get().dialogs.push_back({std::string(title), std::string(message), std::string(ok)});
}

const std::vector<EditorAssets::Dialog>& EditorAssets::dialogs() { return Get().dialogs; }

void EditorAssets::Reset() {
  State& s = Get();
  s.source = nullptr;
  s.refreshes = 0;
  s.dialogs.clear();
}

}  // namespace platform
