/*
 * Runs the map editor's engine against real files in a test folder and checks both sides of each
 * step: the list of maps in memory and the files on disk. A typical test builds maps with NewMap,
 * hands them to an engine, then compares Names, GetMapData and the folder listings with what
 * should be there. Refused operations are tested as closely as successful ones, since they must
 * leave list and files as they were. Starting a further engine over the same folder shows what a
 * later start makes of the files left behind.
 */
#include "tools/map_editor/MapEditorEngine.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "platform/core/LogCapture.h"
#include "platform/desktop/LocalClock.h"
#include "tools/map_editor/testing/EditorFixture.h"
#include "tools/map_editor/testing/MapFixtures.h"

namespace {

namespace fs = std::filesystem;
using namespace Vexor::MapEditor;
using platform::testing::FileNames;
using platform::testing::ReadFile;

class MapFiles : public Vexor::MapEditor::testing::EditorFixture {
 protected:
  // The map is not yet known to an engine and has no file; a test passes it to AddMapData or
  // SaveMapData for that.
  std::shared_ptr<MapData> NewMap(const std::string& name, int lines = 2, int rows = 2) {
    return std::make_shared<MapData>(name, SCENE_TYPE::EARTH, lines, rows);
  }
  // Keeps the order of mapDatas, so comparing the result checks the sorting as well as the
  // contents.
  std::vector<std::string> Names(const MapEditorEngine& e) const {
    std::vector<std::string> names;
    for (const auto& m : e.mapDatas) names.push_back(m->name);
    return names;
  }
  std::string MapFile(const std::string& name) const { return ReadFile(Maps() / (name + ".mapdata")); }
};

TEST_F(MapFiles, ReadMapDataTakesReadableMapFilesOnlyAndReportsTheRest) {
  MapEditorEngine* writer = InitEngine();
  // Added in an order that differs from the expected one, so the later comparison fails if the
  // list is not sorted on reading.
  for (const char* name : {"北京", "b", "A", "安"}) ASSERT_TRUE(writer->AddMapData(NewMap(name)));
  auto withParts = NewMap("parts", 3, 3);
  withParts->grids[0].id = 3;                          // a terrain row (no template)
  withParts->grids[1].id = 77;                         // no row
  withParts->parts.Add({0, 0}, MapPart{12, 3, 0, 0});  // a row without a template stays
  withParts->parts.Add({1, 1}, MapPart{99, 3, 0, 0});  // no row: dropped when read
  ASSERT_TRUE(writer->AddMapData(withParts));
  tmp_.Write("Assets/Data/mapdata/corrupt.mapdata", "{\"format\":\"vexor map\",");
  tmp_.Write("Assets/Data/mapdata/notes.txt", "not a map");
  // Here x.mapdata is a folder, with a readable map inside. It must be neither read nor reported:
  // the list below has no second A and just two skipped files.
  tmp_.Write("Assets/Data/mapdata/x.mapdata/inner.mapdata", MapFile("A"));
  // The copy still holds a map named A. Two files then claim one name, and the one whose file name
  // matches the map's name wins.
  fs::copy_file(Maps() / "A.mapdata", Maps() / "A copy.mapdata");
  // A save of this process that never finished.
  tmp_.Write("Assets/Data/mapdata/b.mapdata.tmp-" + std::to_string(::getpid()) + "-99", "half");

  platform::LogCapture log;
  // The capture above has to exist before this start, as the error about corrupt.mapdata is logged
  // while the folder is read.
  MapEditorEngine* engine = InitEngine();
  EXPECT_EQ(Names(*engine), (std::vector<std::string>{"安", "北京", "A", "b", "parts"})) << "sorted as a dictionary";
  ASSERT_EQ(engine->skippedFiles().size(), 2u);
  EXPECT_EQ(fs::path(engine->skippedFiles()[0].path).filename(), "A copy.mapdata") << "A.mapdata is A's own file";
  EXPECT_NE(engine->skippedFiles()[0].reason.find("same name"), std::string::npos);
  EXPECT_EQ(fs::path(engine->skippedFiles()[1].path).filename(), "corrupt.mapdata");
  EXPECT_TRUE(log.Contains(platform::LogType::Error, "corrupt.mapdata is skipped and left as it is"));
  EXPECT_EQ(ReadFile(Maps() / "corrupt.mapdata"), "{\"format\":\"vexor map\",") << "a skipped file is left alone";
  EXPECT_FALSE(fs::exists(Maps() / ("b.mapdata.tmp-" + std::to_string(::getpid()) + "-99")));

  const auto parts = engine->GetMapData("parts");
  ASSERT_NE(parts, nullptr);
  EXPECT_EQ(parts->grids[0].id, 3);
  // An unknown id resets the cell to -1 but keeps the cell, whereas a part with an unknown id is
  // removed altogether.
  EXPECT_EQ(parts->grids[1].id, -1);
  EXPECT_NE(parts->GetPart(0, 0), nullptr);
  EXPECT_EQ(parts->GetPart(1, 1), nullptr);

  // Creating a map over the skipped file is refused: it is still someone's map.
  const platform::Status over = engine->AddMapData(NewMap("corrupt"));
  ASSERT_FALSE(over);
  EXPECT_EQ(over.error().code(), std::errc::file_exists);
  EXPECT_EQ(engine->GetMapData("corrupt"), nullptr);

  fs::remove_all(Maps());
  MapEditorEngine* empty = NewEngine();
  // ReadMapData is called without Init, to show that a missing folder counts as success with an
  // empty list, not as an error.
  ASSERT_TRUE(empty->ReadMapData());
  EXPECT_TRUE(empty->mapDatas.empty()) << "no map folder: no maps";
}

TEST_F(MapFiles, NamesAreExactAndRenameWritesTheNewFileBeforeDroppingTheOld) {
  MapEditorEngine* e = InitEngine();
  ASSERT_TRUE(e->AddMapData(NewMap("A")));
  // The two names differ only in case, and both files are expected in the listing below, so the
  // test needs a file system that tells case apart.
  ASSERT_TRUE(e->AddMapData(NewMap("a")));
  EXPECT_NE(e->GetMapData("A"), e->GetMapData("a"));
  EXPECT_EQ(e->GetMapData("b"), nullptr);

  EXPECT_FALSE(e->RenameMapData("A", "a")) << "taken";
  EXPECT_FALSE(e->RenameMapData("none", "c")) << "no such map";
  EXPECT_FALSE(e->RenameMapData("A", "../c")) << "not a file name";
  EXPECT_FALSE(e->RenameMapData("A", "A")) << "its own name is taken too";
  tmp_.Write("Assets/Data/mapdata/held.mapdata", "someone's unreadable map");
  EXPECT_FALSE(e->RenameMapData("A", "held")) << "a file is there";
  EXPECT_EQ(ReadFile(Maps() / "held.mapdata"), "someone's unreadable map");
  // After the five refusals the list and the folder must be unchanged, with the held file still
  // there.
  EXPECT_EQ(Names(*e), (std::vector<std::string>{"a", "A"}));
  EXPECT_EQ(FileNames(Maps()),
            (std::vector<std::string>{"A.mapdata", "a.mapdata", "client", "held.mapdata", "server"}));

  // Held across the rename: the engine has to rename this very object, so that pointers others
  // keep stay valid for the map.
  const auto map = e->GetMapData("A");
  ASSERT_TRUE(e->RenameMapData("A", "Z"));
  EXPECT_EQ(map->name, "Z");
  EXPECT_EQ(e->GetMapData("Z"), map);
  EXPECT_FALSE(fs::exists(Maps() / "A.mapdata"));
  auto back = MapData::Deserialize(MapFile("Z"));
  ASSERT_TRUE(back);
  EXPECT_EQ((*back)->name, "Z");

  // A map whose file is gone gets one under its new name.
  fs::remove(Maps() / "Z.mapdata");
  ASSERT_TRUE(e->RenameMapData("Z", "Y"));
  EXPECT_TRUE(fs::exists(Maps() / "Y.mapdata"));
}

TEST_F(MapFiles, DuplicateIsAnIndependentCopyWithItsOwnFile) {
  MapEditorEngine* e = InitEngine();
  auto source = Vexor::MapEditor::testing::EveryFieldMap("src");
  source->parts.Clear();  // rows 501.. have no row here and would be dropped on reading
  source->parts.Add({1, 1}, MapPart{10, 3, 90, 1});
  ASSERT_TRUE(e->AddMapData(source));
  EXPECT_FALSE(e->DuplicateMapData("src", "src"));
  EXPECT_FALSE(e->DuplicateMapData("none", "x"));
  EXPECT_FALSE(e->DuplicateMapData("src", "a\"b"));

  ASSERT_TRUE(e->DuplicateMapData("src", "copy"));
  const auto copy = e->GetMapData("copy");
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, source);
  // These edits stay in memory. The three checks after them show that cells, terrain and parts are
  // not shared with the source, and the file of the copy still holds the state from the moment of
  // duplication.
  copy->grids[0].terrian->heigh = 42;
  copy->GetPart(1, 1)->rotate = 0;
  copy->grids[2].isValid = false;
  EXPECT_NE(source->grids[0].terrian->heigh, 42);
  EXPECT_EQ(source->GetPart(1, 1)->rotate, 90);
  EXPECT_TRUE(source->grids[2].isValid);

  auto fromFile = MapData::Deserialize(MapFile("copy"));
  ASSERT_TRUE(fromFile);
  auto expected = MapData::Clone(source);
  expected->name = "copy";
  // Reading lifts a flyHeigh that lies below heigh, so the expected map needs the same change
  // before the two can be equal.
  expected->grids[4].flyHeigh = expected->grids[4].heigh;  // raised when read
  EXPECT_EQ(**fromFile, *expected);
}

TEST_F(MapFiles, SavingJoinsTheListAndNeverMakesFolders) {
  MapEditorEngine* e = InitEngine();
  auto map = NewMap("m");
  ASSERT_TRUE(e->SaveMapData(map));
  EXPECT_EQ(e->GetMapData("m"), map) << "a saved map joins the list";
  map->grids[0].heigh = 5;
  ASSERT_TRUE(e->SaveMapData(map));
  EXPECT_EQ((*MapData::Deserialize(MapFile("m")))->grids[0].heigh, 5);
  EXPECT_EQ(e->mapDatas.size(), 1u);

  // Refused because it is a different object under a name in use; saving the listed object again,
  // as above, is fine.
  EXPECT_FALSE(e->SaveMapData(NewMap("m"))) << "a second map of that name";
  auto bad = NewMap("bad");
  // The name is changed after construction, so it is the engine's own check that has to stop it,
  // both on saving and on adding.
  bad->name = "x/y";
  EXPECT_FALSE(e->SaveMapData(bad));
  EXPECT_FALSE(e->AddMapData(bad));
  EXPECT_TRUE(e->SaveMapData(nullptr)) << "none: nothing";

  // Deleting backs the map up first; saving it again brings file and entry back.
  ASSERT_TRUE(e->RemoveMapData(map));
  EXPECT_EQ(e->GetMapData("m"), nullptr);
  EXPECT_FALSE(fs::exists(Maps() / "m.mapdata"));
  ASSERT_EQ(FileNames(Backups()).size(), 1u);
  EXPECT_NE(FileNames(Backups())[0].find("[m].mapdata"), std::string::npos);
  ASSERT_TRUE(e->SaveMapData(map));
  EXPECT_EQ(e->GetMapData("m"), map);

  fs::remove_all(Maps());
  const platform::Status noFolder = e->SaveMapData(map);
  ASSERT_FALSE(noFolder);
  EXPECT_FALSE(fs::exists(Maps()));
}

TEST_F(MapFiles, BackupsArePrunedPerMapByTheirTime) {
  MapEditorEngine* e = InitEngine();
  auto a = NewMap("a"), b = NewMap("b");
  ASSERT_TRUE(e->AddMapData(a));
  ASSERT_TRUE(e->AddMapData(b));
  platform::LocalDateTime now{2024, 12, 31, 23, 59, 50};
  // The clock reads `now` by reference, so assigning to it below moves the time that the engine
  // puts into backup names.
  platform::LocalClock::Use([&now] { return now; });

  ASSERT_TRUE(e->ExportMap(b));
  tmp_.Write("Assets/Scene/SceneRes/MapEditorOutput/data/readme.mapdata", "not a backup");
  // Seven exports of one map, two of them within the same second and the last two past the turn of
  // the year. Five stay, so those of second 52 and 54 go.
  const platform::LocalDateTime times[] = {
      {2024, 12, 31, 23, 59, 52}, {2024, 12, 31, 23, 59, 54}, {2024, 12, 31, 23, 59, 56}, {2024, 12, 31, 23, 59, 56},
      {2024, 12, 31, 23, 59, 58}, {2025, 1, 1, 0, 0, 0},      {2025, 1, 1, 0, 0, 2}};
  for (const auto& t : times) {
    now = t;
    ASSERT_TRUE(e->ExportMap(a));
  }
  // The listing is in byte order, where '-' comes before '[', so "56-2" stands ahead of "56"
  // although it was written later. Pruning therefore cannot follow plain name order, which the
  // next export checks by dropping "56" and keeping "56-2".
  EXPECT_EQ(FileNames(Backups()),
            (std::vector<std::string>{"20241231235950[b].mapdata", "20241231235956-2[a].mapdata",
                                      "20241231235956[a].mapdata", "20241231235958[a].mapdata",
                                      "20250101000000[a].mapdata", "20250101000002[a].mapdata", "readme.mapdata"}))
      << "the 5 newest of a (two within one second), b's one, and the file that is no backup";

  // A backup's ".meta" goes with it; fewer than 6 of a map prunes nothing.
  tmp_.Write("Assets/Scene/SceneRes/MapEditorOutput/data/20241231235956[a].mapdata.meta", "meta");
  now = {2025, 1, 1, 0, 0, 4};
  ASSERT_TRUE(e->ExportMap(a));
  EXPECT_FALSE(fs::exists(Backups() / "20241231235956[a].mapdata"));
  EXPECT_FALSE(fs::exists(Backups() / "20241231235956[a].mapdata.meta"));
  EXPECT_TRUE(fs::exists(Backups() / "20241231235956-2[a].mapdata"));
  EXPECT_TRUE(fs::exists(Backups() / "20241231235950[b].mapdata"));

  auto backup = MapData::Deserialize(ReadFile(Backups() / "20250101000004[a].mapdata"));
  ASSERT_TRUE(backup);
  EXPECT_EQ(**backup, *a);
}

// A save killed half-way (SIGKILL, from the kernel's file size limit
// handler, in the middle of writing) leaves the map file as it was, and the
// next start clears the temp file.
TEST_F(MapFiles, ASaveKilledHalfWayLeavesTheOldFileIntact) {
  MapEditorEngine* e = InitEngine();
  auto map = NewMap("precious", 20, 20);
  ASSERT_TRUE(e->AddMapData(map));
  const std::string before = MapFile("precious");

  // The child works on its own copy of the engine and the map, so its changes reach the parent
  // only through the files.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // SIGKILL cannot be caught, so no cleanup code of the child gets a chance to run, just as in a
    // real crash.
    std::signal(SIGXFSZ, [](int) { ::kill(::getpid(), SIGKILL); });
    const rlim_t limit = before.size() / 2;
    const rlimit small{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &small);
    auto bigger = MapData::Clone(map);
    for (auto& g : bigger->grids) g.typeName = "a longer type name than before";
    // Only the cells are swapped in, because the engine refuses to save a different object under a
    // name it already lists.
    map->grids = bigger->grids;
    (void)e->SaveMapData(map);
    ::_exit(0);  // not reached
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A normal exit would mean the save finished below the limit and the test proved nothing.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

  EXPECT_EQ(MapFile("precious"), before);
  // The temp file's name carries the process id of its writer, here the child's, followed by a
  // further number.
  const std::string temp = "precious.mapdata.tmp-" + std::to_string(child) + "-";
  bool left = false;
  for (const std::string& n : FileNames(Maps())) left = left || n.rfind(temp, 0) == 0;
  EXPECT_TRUE(left) << "the kill came in the middle of the write";

  MapEditorEngine* next = InitEngine();
  ASSERT_NE(next->GetMapData("precious"), nullptr);
  // The half-written temp file is removed without being reported as a skipped map.
  EXPECT_TRUE(next->skippedFiles().empty());
  EXPECT_EQ(FileNames(Maps()), (std::vector<std::string>{"client", "precious.mapdata", "server"}));
}

TEST_F(MapFiles, WithoutAnApplicationDataFolderNothingIsWritten) {
  platform::Application::dataPath.clear();
  // Created without Init, which is expected to fail here and is called only at the end.
  MapEditorEngine* e = NewEngine();
  const platform::Status s = e->AddMapData(NewMap("m"));
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().message().find("no application data folder"), std::string::npos);
  EXPECT_FALSE(e->Init());
}

}  // namespace
