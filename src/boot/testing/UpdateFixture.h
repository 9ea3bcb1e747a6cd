#pragma once
// Test-only: the boot screen, an "Engine" that does not run the chain, and a
// resource server for resource version "1.0.1" (OS folder of the current
// edition), with helpers that write file lists in the list format.

#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "boot/ServerCfg.h"
#include "boot/testing/BootViewFixture.h"
#include "boot/testing/ResourceServer.h"
#include "framework/Tools.h"
#include "platform/core/Application.h"
#include "platform/testing/Files.h"
#include "settings/GameConsts.h"

namespace boot_test {

struct ListedFile {
  std::string name;
  std::string bytes;
};

// "name|md5|size" lines, each ended by a line feed.
inline std::string ListText(const std::vector<ListedFile>& files) {
  std::string out;
  for (const auto& f : files) {
    out += f.name + "|" + Vexor::Tools::md5(f.bytes) + "|" + std::to_string(f.bytes.size()) + "\n";
  }
  return out;
}

// Every file below `root`, relative ("a/b.ab").
inline std::set<std::string> FilesBelow(const std::filesystem::path& root) {
  std::set<std::string> out;
  std::error_code ec;
  if (!std::filesystem::exists(root, ec)) return out;
  for (auto it = std::filesystem::recursive_directory_iterator(root);
       it != std::filesystem::recursive_directory_iterator(); ++it) {
    if (!it->is_directory()) out.insert(std::filesystem::relative(it->path(), root).generic_string());
  }
  return out;
}

class UpdateTest : public BootViewTest {
 protected:
  void SetUp() override {
    BootViewTest::SetUp();
    server.Start();
    ServerCfg::resourceUrl = server.ResourceUrl();
    ServerCfg::version = "1.0.1";
    engine->version = "1.0.0";
    platform::Application::lastOpenedURL.clear();
    platform::Application::quitRequested = false;
  }
  void TearDown() override {
    // A failed update test shows what the client logged.
    if (HasFailure()) {
      const auto lines = log.texts();
      for (size_t i = lines.size() > 80 ? lines.size() - 80 : 0; i < lines.size(); ++i) std::cerr << lines[i] << "\n";
    }
    server.Stop();
    platform::Application::quitRequested = false;
    BootViewTest::TearDown();
  }

  // The server path of a file of resource version "1.0.1".
  static std::string OnServer(const std::string& name) { return "2018/" + GameConsts::GetOS() + "/1.0.1/" + name; }
  void Serve(const std::string& name, std::string bytes) { server.Put(OnServer(name), std::move(bytes)); }
  void ServeAll(const std::vector<ListedFile>& files) {
    for (const auto& f : files) Serve(f.name, f.bytes);
  }
  std::string Persistent(const std::string& name) const { return GameConsts::PersistentDataPath() + name; }
  void PutPersistent(const std::string& name, const std::string& bytes) {
    platform::testing::WriteFile(Persistent(name), bytes);
  }

  ResourceServer server;
};

}  // namespace boot_test
