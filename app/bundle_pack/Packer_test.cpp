// The real bundle_pack executable on the folders in testdata/ and on broken
// inputs made in a temporary folder; what it writes is read back with the
// engine's bundle reader.

#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/testing/Process.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/Assets.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Scene.h"
#include "platform/crypto/Aes128Cbc.h"
#include "platform/testing/TempDir.h"

using namespace platform;
namespace fs = std::filesystem;
using platform::testing::ReadFile;
using platform::testing::TempDir;
using platform::testing::WriteFile;

namespace {

// Registered under the name "Note" in SetUp so that loaded templates can carry it; the tests read
// its text to see that component fields come through packing.
struct Note : Component {
  std::string note;
};

const fs::path kTestdata = TESTDATA_DIR;

using app_test::Quote;

// Every file below `root` with its content.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  // A root that does not exist counts as having no files. The cases without an input folder rely
  // on this, since the directory iterator would throw.
  if (!fs::exists(root)) return files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[e.path().string()] = ReadFile(e.path());
  return files;
}

struct RunResult {
  int status = -1;
  std::string errors;
};

class PackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalState::Reset();
    ComponentRegistry::Register<Note>("Note").Field("note", &Note::note);
  }
  void TearDown() override { GlobalState::Reset(); }

  // Runs the tool as its own process through the shell. Its stdout is dropped, and the stderr file
  // is read and then removed, so that a test can list tmp_ and find only what the tool left there.
  RunResult Run(const std::vector<std::string>& args) {
    std::string cmd = Quote(BUNDLE_PACK_EXE);
    for (const std::string& a : args) cmd += " " + Quote(a);
    const fs::path errors = tmp_ / "stderr.txt";
    cmd += " >/dev/null 2>" + Quote(errors.string());
    RunResult r;
    int raw = std::system(cmd.c_str());
    // A run ended by a signal becomes -1 and so matches no expected status.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.errors = ReadFile(errors);
    fs::remove(errors);
    return r;
  }

  // The checks here are EXPECT, so after a failed run the load is still tried; callers test the
  // returned pointer with ASSERT_NE before using it.
  AssetBundle* PackAndLoad(const std::vector<std::string>& input, const fs::path& output) {
    std::vector<std::string> args = input;
    args.insert(args.end(), {"--output", output.string()});
    RunResult r = Run(args);
    EXPECT_EQ(r.status, 0) << r.errors;
    EXPECT_EQ(r.errors, "");
    return AssetBundle::LoadFromFile(output.string());
  }

  // Must stand before tmp_, which refers to the path it holds.
  TempDir tmpDir_;
  const fs::path& tmp_ = tmpDir_.path();
};

TEST_F(PackerTest, FolderBecomesAssetsNamedByLowerCasePaths) {
  const fs::path out = tmp_ / "ui.bundle";
  AssetBundle* ab = PackAndLoad({"--folder", (kTestdata / "pack_folder").string()}, out);
  ASSERT_NE(ab, nullptr);
  EXPECT_EQ(ab->GetAllAssetNames(), (std::vector<std::string>{"lua/main.lua.bytes", "readme.txt", "ui/panel"}))
      << "sorted by path, hidden folders left out, template endings dropped";
  EXPECT_EQ(ab->LoadAsset<TextAsset>("lua/main.lua.bytes")->text(), "print('main')\n");
  GameObject* panel = ab->LoadAsset<GameObject>("ui/panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->layer(), 5);
  EXPECT_EQ(panel->GetComponent<Note>()->note, "from the folder");
  EXPECT_FALSE(panel->transform()->Find("close")->gameObject()->activeSelf());

  // Packing is deterministic, whatever the order the folder lists its files in.
  const fs::path copy = tmp_ / "copy";
  fs::copy(kTestdata / "pack_folder", copy, fs::copy_options::recursive);
  const fs::path again = tmp_ / "again.bundle";
  ASSERT_EQ(Run({"--folder", copy.string(), "--output", again.string()}).status, 0);
  // The input folder and the output name differ between the two runs, so equal bytes also show
  // that neither path gets into the bundle.
  EXPECT_EQ(ReadFile(again), ReadFile(out));

#ifdef SAMPLE_BUNDLE
  EXPECT_EQ(ReadFile(SAMPLE_BUNDLE), ReadFile(out)) << "client_bundle packs at build time with the same rules";
#endif
}

TEST_F(PackerTest, SceneFolderBecomesASceneBundle) {
  FixedStepDriver driver(0.02);
  AssetBundle* ab = PackAndLoad({"--folder", (kTestdata / "pack_scenes").string()}, tmp_ / "1001.bundle");
  ASSERT_NE(ab, nullptr);
  EXPECT_TRUE(ab->isStreamedSceneAssetBundle());
  EXPECT_EQ(ab->GetAllScenePaths(), std::vector<std::string>{"maps/1001"});
  // The scene is packed as maps/1001 and loaded by its last part alone.
  ASSERT_TRUE(SceneManager::LoadScene("1001"));
  driver.Step();
  EXPECT_NE(GameObject::Find("1001/mapdata/terrain"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().GetRootGameObjects().size(), 2u);
}

TEST_F(PackerTest, ManifestNamesEachEntryAndItsKind) {
  AssetBundle* ab =
      PackAndLoad({"--manifest", (kTestdata / "pack_manifest" / "manifest.json").string()}, tmp_ / "m.bundle");
  ASSERT_NE(ab, nullptr);
  // ui/checker stands before ui/badge, so a sorted list would not match: a manifest keeps its own
  // order, where a folder is sorted by path.
  EXPECT_EQ(ab->GetAllAssetNames(),
            (std::vector<std::string>{"config/notes.txt", "inline.txt", "ui/checker", "ui/badge", "ui/dot"}))
      << "in manifest order";
  EXPECT_EQ(ab->LoadAsset<TextAsset>("config/notes.txt")->text(), "notes from a file\n");
  EXPECT_EQ(ab->LoadAsset<TextAsset>("inline.txt")->text(), "written inline");
  Texture2D* checker = ab->LoadAsset<Texture2D>("ui/checker");
  ASSERT_NE(checker, nullptr);
  // Two neighbouring pixels of different colours, so swapped or shifted pixels would fail.
  EXPECT_EQ(checker->GetPixel(0, 0), Color::black());
  EXPECT_EQ(checker->GetPixel(1, 0), Color::white());
  EXPECT_EQ(ab->LoadAsset<GameObject>("ui/badge")->GetComponent<Note>()->note, "from the manifest");
  EXPECT_EQ(ab->LoadAsset<GameObject>("ui/dot")->transform()->localScale(), (Vector3{2, 2, 2}));
}

// One failing run: how to build the input, what to call the tool with, and the exit status and
// part of the message to expect.
struct BadRun {
  const char* what;
  std::function<void(const fs::path& in)> make;  // builds the input below `in`
  std::vector<std::string> args;                 // "IN" and "OUT" stand for the input and output paths
  int status;
  const char* says;
};

TEST_F(PackerTest, EncipheredBundleDeciphersWithTheAssetKey) {
  const fs::path in = tmp_ / "enc_in";
  WriteFile(in / "lua" / "main.lua.bytes", "print('hi')");
  // The newline is not part of the key: the file has 17 bytes, and the deciphering below works
  // with the first 16.
  WriteFile(tmp_ / "key.txt", "0123456789abcdef\n");
  const fs::path out = tmp_ / "enc.orbis3d";
  RunResult r =
      Run({"--folder", in.string(), "--output", out.string(), "--encipher-key-file", (tmp_ / "key.txt").string()});
  ASSERT_EQ(r.status, 0) << r.errors;
  const std::string stored = ReadFile(out);
  EXPECT_EQ(AssetBundle::LoadFromMemory(stored), nullptr) << "stored enciphered";
  // In CBC a wrong initialisation vector garbles the first 16 bytes, so this loads only if the
  // tool used the key's characters for the vector as well.
  const std::string plain = platform::Aes128Cbc("0123456789abcdef", "0123456789abcdef").Decipher(stored);
  AssetBundle* ab = AssetBundle::LoadFromMemory(plain);
  ASSERT_NE(ab, nullptr);
  EXPECT_EQ(ab->GetAllAssetNames(), (std::vector<std::string>{"lua/main.lua.bytes"}));

  // Only 9 characters where the key takes 16. The run ends with status 1, not 2, as the command
  // line itself is well formed.
  WriteFile(tmp_ / "short.txt", "too short");
  r = Run({"--folder", in.string(), "--output", (tmp_ / "other.ab").string(), "--encipher-key-file",
           (tmp_ / "short.txt").string()});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.errors.find("16 characters"), std::string::npos) << r.errors;
  EXPECT_FALSE(fs::exists(tmp_ / "other.ab"));
}

TEST_F(PackerTest, BadInputFailsClearlyAndWritesNothing) {
  const std::string panel = R"({"name": "P"})";
  // Status 2 stands for a command line that can't be used, 1 for input or output that fails. The
  // last member of each case is looked up as a part of stderr, not as the whole text.
  const BadRun cases[] = {
      {"no arguments", {}, {}, 2, "give either --folder or --manifest"},
      {"unknown option", {}, {"--folder", "IN", "--output", "OUT", "--fast"}, 2, "unknown argument '--fast'"},
      {"both inputs",
       {},
       {"--folder", "IN", "--manifest", "IN", "--output", "OUT"},
       2,
       "either --folder or --manifest"},
      {"no output", {}, {"--folder", "IN"}, 2, "--output is missing"},
      {"option without value", {}, {"--folder", "IN", "--output"}, 2, "--output needs a value"},
      {"missing folder", {}, {"--folder", "IN", "--output", "OUT"}, 1, "not a folder"},
      {"output folder missing",
       [&](const fs::path& in) { WriteFile(in / "a.txt", "a"); },
       {"--folder", "IN", "--output", "OUT/deeper/x.bundle"},
       1,
       "does not exist"},
      {"output inside the folder",
       [](const fs::path& in) { WriteFile(in / "a.txt", "a"); },
       {"--folder", "IN", "--output", "IN/a.txt"},
       1,
       "must lie outside the folder"},
      {"output over the manifest",
       [](const fs::path& in) { WriteFile(in / "m.json", R"({"entries": []})"); },
       {"--manifest", "IN/m.json", "--output", "IN/m.json"},
       1,
       "would replace the manifest"},
      {"empty folder",
       [](const fs::path& in) { fs::create_directories(in / ".only_hidden"); },
       {"--folder", "IN", "--output", "OUT"},
       1,
       "nothing to pack"},
      {"template not JSON",
       [](const fs::path& in) { WriteFile(in / "ui" / "Bad.template.json", "{\"name\": "); },
       {"--folder", "IN", "--output", "OUT"},
       1,
       "ui/Bad.template.json: JSON does not parse"},
      {"template typo",
       [](const fs::path& in) { WriteFile(in / "p.template.json", R"({"nmae": "P"})"); },
       {"--folder", "IN", "--output", "OUT"},
       1,
       "p.template.json: 'p', template: root has an unknown member \"nmae\""},
      {"names differing in case",
       [](const fs::path& in) {
         // Two separate files on a case-sensitive file system; both become a.txt once the names
         // are put in lower case.
         WriteFile(in / "A.txt", "1");
         WriteFile(in / "a.txt", "2");
       },
       {"--folder", "IN", "--output", "OUT"},
       1,
       "given twice"},
      {"scenes beside assets",
       [&](const fs::path& in) {
         // Both files are well-formed JSON, so parsing passes and it is the mix of a scene and a
         // template that is refused.
         WriteFile(in / "m.scene.json", R"({"roots": []})");
         WriteFile(in / "p.template.json", panel);
       },
       {"--folder", "IN", "--output", "OUT"},
       1,
       "either scenes or assets"},
      {"manifest not JSON",
       [](const fs::path& in) { WriteFile(in / "m.json", "{"); },
       {"--manifest", "IN/m.json", "--output", "OUT"},
       1,
       "JSON does not parse"},
      {"manifest file outside its folder",
       [](const fs::path& in) {
         // The file exists, so the run fails for the ".." in the path and not for a missing file.
         WriteFile(in / "secret.txt", "s");
         WriteFile(in / "sub" / "m.json", R"({"entries": [{"name": "s", "kind": "text", "file": "../secret.txt"}]})");
       },
       {"--manifest", "IN/sub/m.json", "--output", "OUT"},
       1,
       "must not leave the manifest's folder"},
      {"manifest unknown kind",
       [](const fs::path& in) {
         WriteFile(in / "m.json", R"({"entries": [{"name": "s", "kind": "sound", "text": ""}]})");
       },
       {"--manifest", "IN/m.json", "--output", "OUT"},
       1,
       "entries[0] (s): unknown kind \"sound\""},
      {"manifest texture short of pixels",
       [](const fs::path& in) {
         // 2 x 1 pixels of 4 bytes each need 8 bytes; the 8 hex digits give only 4.
         WriteFile(in / "m.json",
                   R"({"entries": [{"name": "t", "kind": "texture", "width": 2, "height": 1, "pixels": "ff00ff00"}]})");
       },
       {"--manifest", "IN/m.json", "--output", "OUT"},
       1,
       "holds 4 bytes of pixels, not 8"},
      {"manifest missing file",
       [](const fs::path& in) {
         WriteFile(in / "m.json", R"({"entries": [{"name": "s", "kind": "text", "file": "gone.txt"}]})");
       },
       {"--manifest", "IN/m.json", "--output", "OUT"},
       1,
       "gone.txt is not a file"},
      {"manifest with both sources",
       [](const fs::path& in) {
         // a.txt holds the same text as the inline value; giving both is refused even when they
         // agree.
         WriteFile(in / "a.txt", "a");
         WriteFile(in / "m.json", R"({"entries": [{"name": "s", "kind": "text", "file": "a.txt", "text": "a"}]})");
       },
       {"--manifest", "IN/m.json", "--output", "OUT"},
       1,
       "give either \"file\" or \"text\""},
  };
  for (const BadRun& c : cases) {
    const fs::path in = tmp_ / "in";
    const fs::path out = tmp_ / "out.bundle";
    // Clears the input of the case before, so that a case without make runs against a missing
    // folder.
    fs::remove_all(in);
    // Gives a failing run something to spoil: the check below would notice an output that was
    // emptied, replaced or deleted.
    WriteFile(out, "previous bundle");
    if (c.make) c.make(in);
    // Taken after make has built the input, so that later differences come from the tool.
    const auto inputs = Snapshot(in);
    std::vector<std::string> args;
    for (const std::string& a : c.args) {
      std::string v = a;
      // rfind with position 0 tests for a prefix: IN/m.json becomes the input path followed by
      // /m.json.
      if (v.rfind("IN", 0) == 0) v = in.string() + v.substr(2);
      // OUT alone is the output file; OUT/deeper/x.bundle becomes missing/deeper/x.bundle below
      // tmp_, where the folder "missing" is not created.
      if (v.rfind("OUT", 0) == 0) v = (v == "OUT" ? out.string() : (tmp_ / "missing").string() + v.substr(3));
      args.push_back(v);
    }
    RunResult r = Run(args);
    EXPECT_EQ(r.status, c.status) << c.what << ": " << r.errors;
    EXPECT_NE(r.errors.find(c.says), std::string::npos) << c.what << ": " << r.errors;
    EXPECT_EQ(ReadFile(out), "previous bundle") << c.what << ": a failed run leaves the output alone";
    EXPECT_EQ(Snapshot(in), inputs) << c.what << ": the inputs stay as they were";
  }
  // Nothing else appeared next to the output.
  std::vector<std::string> left;
  // Would show a temporary file left behind by a failed run. The stderr file is already gone, as
  // Run removes it, and the names are sorted since a directory is listed in no fixed order.
  for (const auto& e : fs::directory_iterator(tmp_)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"in", "out.bundle"}));
}

}  // namespace
