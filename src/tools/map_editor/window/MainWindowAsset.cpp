/*
 * Builds the editor window as a tree of objects in code and puts it into the built-in resources.
 * BuildMainWindowAsset works from the outside in: panels first, then the widgets inside them, then
 * view sizes and options, and last the item templates, storing each object in the holder component
 * as it goes. Later lines use those stored references as parents, so a parent has to be made
 * before its children. ShipMapEditorWindowAssets registers the components, adds a UI root if none
 * can be loaded, and then adds the window.
 */
#include "tools/map_editor/window/MainWindowAsset.h"

#include <string>
#include <utility>

#include "framework/Framework.h"
#include "framework/UIConfig.h"
#include "platform/assets/Resources.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/Gui.h"
#include "platform/gui/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "tools/map_editor/window/Lib_MapFile.h"
#include "tools/map_editor/window/Lib_MapGrid.h"
#include "tools/map_editor/window/Lib_MapTerrian.h"
#include "tools/map_editor/window/UIMainMono.h"

namespace Vexor::MapEditor {

namespace gui = platform::gui;
using platform::GameObject;

namespace {

// The rect transform goes on before a caller adds anything else, so code that later asks for the
// object's rect, such as SetView, finds one. The size is 100 by 30 unless the caller gives
// another.
GameObject* Node(GameObject* parent, const std::string& name, platform::Vector2 size = {100, 30}) {
  GameObject* go = parent->CreateChild(name);
  go->AddComponent<gui::RectTransform>()->sizeDelta = size;
  return go;
}

// Each widget gets an object of its own, so its name alone is enough for a script to find it.
template <class W>
W* Widget(GameObject* parent, const std::string& name) {
  return Node(parent, name)->AddComponent<W>();
}

// The target the thumbnail cameras render into; the built-in resources own it.
platform::render::RenderTexture* ThumbnailTarget() {
  const char* path = "MapEditor/ThumbnailTarget";
  // The first call creates the target and later ones load it by its path, so the ground and the
  // part template's cameras share one texture. A capture therefore has to take its picture before
  // another camera renders into it.
  if (auto* t = platform::Resources::Load<platform::render::RenderTexture>(path)) return t;
  auto target = platform::render::RenderTexture::Create(kThumbnailSize, kThumbnailSize, 1);
  // Taken before the move, which leaves `target` empty.
  auto* raw = target.get();
  platform::Resources::Add(path, std::move(target));
  return raw;
}

// Lib is the ground or the part item class. Both have the same fields, so one function fills
// either, while the component keeps its own type for lookups.
template <class Lib>
void PieceItem(GameObject* go) {
  auto* lib = go->AddComponent<Lib>();
  lib->renderCamera = Node(go, "camera")->AddComponent<platform::render::Camera>();
  // Without a target of its own the camera would not render into the thumbnail texture.
  lib->renderCamera->targetTexture = ThumbnailTarget();
  lib->goodsGo = Node(go, "goods");
  lib->image_ico = Widget<gui::Image>(go, "image_ico");
  // The button sits on the icon's own object because IconButton() looks for it there. The word
  // `template` is needed since the type of `lib` depends on Lib.
  lib->image_ico->gameObject()->template AddComponent<gui::Button>();
  lib->image_choice = Widget<gui::Image>(go, "image_choice");
  lib->btn_rotate = Widget<gui::Button>(go, "btn_rotate");
  lib->text_name = Widget<gui::Text>(go, "text_name");
}

// Expects `content` to carry a rect transform already, as objects made by Node do. The size given
// is the visible window's, not the content's, and both scrollbars become children of the view.
void SetView(gui::ScrollRect* view, platform::Transform* content, platform::Vector2 size) {
  gui::RectTransform::Of(view->gameObject())->sizeDelta = size;
  view->content = gui::RectTransform::Of(content->gameObject());
  view->verticalScrollbar = Widget<gui::Scrollbar>(view->gameObject(), "scrollbar_vertical");
  view->horizontalScrollbar = Widget<gui::Scrollbar>(view->gameObject(), "scrollbar_horizontal");
}

}  // namespace

std::shared_ptr<GameObject> BuildMainWindowAsset() {
  // The tree is held by this shared pointer until it is returned; the holder below only refers to
  // objects inside it.
  auto root = GameObject::CreateDetached("Main");
  root->AddComponent<gui::RectTransform>()->sizeDelta = {1280, 720};
  auto* m = root->AddComponent<UIMainMono>();
  // The normal panel, the three map dialogs and the tip are siblings under the root, so hiding the
  // normal panel does not hide a dialog or the tip.
  m->normal_go = Node(root.get(), "normal_go");
  m->new_map_go = Node(root.get(), "new_map_go");
  m->rename_map_go = Node(root.get(), "rename_map_go");
  m->duplicate_map_go = Node(root.get(), "duplicate_map_go");
  m->control_tip_go = Node(root.get(), "control_tip_go");
  m->normal_view_go = Node(m->normal_go.get(), "normal_view_go");
  m->normal_property_go = Node(m->normal_go.get(), "normal_property_go");
  // The property pages share one parent, so each can be switched by itself, and all of them vanish
  // together with normal_property_go.
  m->normal_property_choice_go = Node(m->normal_property_go.get(), "normal_property_choice_go");
  m->normal_property_ground_go = Node(m->normal_property_go.get(), "normal_property_ground_go");
  m->normal_property_part_go = Node(m->normal_property_go.get(), "normal_property_part_go");
  m->normal_property_moveArea_go = Node(m->normal_property_go.get(), "normal_property_moveArea_go");
  m->normal_property_gridType_go = Node(m->normal_property_go.get(), "normal_property_gridType_go");
  m->normal_property_resetGridPos_go = Node(m->normal_property_go.get(), "normal_property_resetGridPos_go");
  m->ground_assets_go = Node(m->normal_go.get(), "ground_assets_go");
  m->part_assets_go = Node(m->normal_go.get(), "part_assets_go");
  // Each object bears the name of its field, and a script addresses it by exactly that name.
  // Renaming one breaks the script lines that use it, though the field still compiles.
  m->btn_new = Widget<gui::Button>(m->normal_go.get(), "btn_new");
  m->btn_save = Widget<gui::Button>(m->normal_go.get(), "btn_save");
  m->btn_export = Widget<gui::Button>(m->normal_go.get(), "btn_export");
  m->btn_export_map = Widget<gui::Button>(m->normal_go.get(), "btn_export_map");
  m->btn_ground = Widget<gui::Button>(m->normal_go.get(), "btn_ground");
  m->btn_part = Widget<gui::Button>(m->normal_go.get(), "btn_part");
  m->btn_set_moveArea = Widget<gui::Button>(m->normal_go.get(), "btn_set_moveArea");
  m->btn_set_gridType = Widget<gui::Button>(m->normal_go.get(), "btn_set_gridType");
  m->btn_reset_gridPos = Widget<gui::Button>(m->normal_go.get(), "btn_reset_gridPos");
  // The marks are objects of their own beside the buttons, so showing or hiding one leaves its
  // button alone.
  m->image_choice_ground = Widget<gui::Image>(m->normal_go.get(), "image_choice_ground");
  m->image_choice_part = Widget<gui::Image>(m->normal_go.get(), "image_choice_part");
  m->image_choice_moveArea = Widget<gui::Image>(m->normal_go.get(), "image_choice_moveArea");
  m->image_choice_gridType = Widget<gui::Image>(m->normal_go.get(), "image_choice_gridType");
  m->image_choice_reset_gridPos = Widget<gui::Image>(m->normal_go.get(), "image_choice_reset_gridPos");
  m->btn_cancel_choice = Widget<gui::Button>(m->normal_go.get(), "btn_cancel_choice");
  m->btn_choice_all = Widget<gui::Button>(m->normal_go.get(), "btn_choice_all");
  m->btn_reset = Widget<gui::Button>(m->normal_go.get(), "btn_reset");
  m->btn_step_back = Widget<gui::Button>(m->normal_go.get(), "btn_step_back");
  m->btn_step_next = Widget<gui::Button>(m->normal_go.get(), "btn_step_next");
  m->text_scene_name = Widget<gui::Text>(m->normal_view_go.get(), "text_scene_name");
  m->text_scene_type = Widget<gui::Text>(m->normal_view_go.get(), "text_scene_type");
  m->srollRect_grids = Widget<gui::ScrollRect>(m->normal_view_go.get(), "srollRect_grids");
  // The content is a child of the scroll view and the cell template a child of the content.
  // Scripts look for cells below tr_view_content and skip inactive objects, so a hidden template
  // is never taken for a cell.
  m->tr_view_content = Node(m->srollRect_grids->gameObject(), "tr_view_content")->transform();
  m->grid_temp = Node(m->tr_view_content->gameObject(), "grid_temp");
  m->slider_view_scale = Widget<gui::Slider>(m->normal_view_go.get(), "slider_view_scale");
  m->text_view_scale = Widget<gui::Text>(m->normal_view_go.get(), "text_view_scale");
  // An area is given by two corners, a line and a row for each, and a separate button applies it.
  // The four fields sit on the same page as that button, so they are shown and hidden together.
  m->inputField_choice_start_line =
      Widget<gui::InputField>(m->normal_property_choice_go.get(), "inputField_choice_start_line");
  m->inputField_choice_start_row =
      Widget<gui::InputField>(m->normal_property_choice_go.get(), "inputField_choice_start_row");
  m->inputField_choice_end_line =
      Widget<gui::InputField>(m->normal_property_choice_go.get(), "inputField_choice_end_line");
  m->inputField_choice_end_row =
      Widget<gui::InputField>(m->normal_property_choice_go.get(), "inputField_choice_end_row");
  m->btn_choice_area = Widget<gui::Button>(m->normal_property_choice_go.get(), "btn_choice_area");
  m->text_ground_id = Widget<gui::Text>(m->normal_property_ground_go.get(), "text_ground_id");
  m->text_ground_name = Widget<gui::Text>(m->normal_property_ground_go.get(), "text_ground_name");
  m->btn_ground_ok = Widget<gui::Button>(m->normal_property_ground_go.get(), "btn_ground_ok");
  m->btn_ground_delete = Widget<gui::Button>(m->normal_property_ground_go.get(), "btn_ground_delete");
  m->toggle_ground_brush = Widget<gui::Toggle>(m->normal_property_ground_go.get(), "toggle_ground_brush");
  m->toggle_player_birthPos = Widget<gui::Toggle>(m->normal_property_ground_go.get(), "toggle_player_birthPos");
  m->inputField_player_birthPos =
      Widget<gui::InputField>(m->normal_property_ground_go.get(), "inputField_player_birthPos");
  m->inputField_ground_heigh = Widget<gui::InputField>(m->normal_property_ground_go.get(), "inputField_ground_heigh");
  // Has no options yet; it gets them near the end together with the part's rotation list.
  m->dropdown_ground_rotate = Widget<gui::Dropdown>(m->normal_property_ground_go.get(), "dropdown_ground_rotate");
  m->text_part_id = Widget<gui::Text>(m->normal_property_part_go.get(), "text_part_id");
  m->text_part_name = Widget<gui::Text>(m->normal_property_part_go.get(), "text_part_name");
  m->btn_part_ok = Widget<gui::Button>(m->normal_property_part_go.get(), "btn_part_ok");
  m->btn_part_delete = Widget<gui::Button>(m->normal_property_part_go.get(), "btn_part_delete");
  m->toggle_part_brush = Widget<gui::Toggle>(m->normal_property_part_go.get(), "toggle_part_brush");
  m->inputField_part_heigh = Widget<gui::InputField>(m->normal_property_part_go.get(), "inputField_part_heigh");
  m->dropdown_part_rotate = Widget<gui::Dropdown>(m->normal_property_part_go.get(), "dropdown_part_rotate");
  m->inputField_moveArea_heigh =
      Widget<gui::InputField>(m->normal_property_moveArea_go.get(), "inputField_moveArea_heigh");
  m->inputField_moveArea_weekHeigh =
      Widget<gui::InputField>(m->normal_property_moveArea_go.get(), "inputField_moveArea_weekHeigh");
  m->inputField_moveArea_flyHeigh =
      Widget<gui::InputField>(m->normal_property_moveArea_go.get(), "inputField_moveArea_flyHeigh");
  m->btn_moveArea_ok = Widget<gui::Button>(m->normal_property_moveArea_go.get(), "btn_moveArea_ok");
  m->btn_moveArea_delete = Widget<gui::Button>(m->normal_property_moveArea_go.get(), "btn_moveArea_delete");
  m->toggle_moveArea_brush = Widget<gui::Toggle>(m->normal_property_moveArea_go.get(), "toggle_moveArea_brush");
  // These fields begin with a capital I, unlike the other input fields. Names are compared
  // exactly, so a script must write InputField_grid_type, not inputField_grid_type.
  m->InputField_grid_type = Widget<gui::InputField>(m->normal_property_gridType_go.get(), "InputField_grid_type");
  m->InputField_grid_typeName =
      Widget<gui::InputField>(m->normal_property_gridType_go.get(), "InputField_grid_typeName");
  m->btn_gridType_ok = Widget<gui::Button>(m->normal_property_gridType_go.get(), "btn_gridType_ok");
  m->btn_gridType_delete = Widget<gui::Button>(m->normal_property_gridType_go.get(), "btn_gridType_delete");
  m->toggle_gridType_brush = Widget<gui::Toggle>(m->normal_property_gridType_go.get(), "toggle_gridType_brush");
  m->InputField_resetGridPos_line =
      Widget<gui::InputField>(m->normal_property_resetGridPos_go.get(), "InputField_resetGridPos_line");
  m->InputField_resetGridPos_row =
      Widget<gui::InputField>(m->normal_property_resetGridPos_go.get(), "InputField_resetGridPos_row");
  m->btn_resetGridPos_ok = Widget<gui::Button>(m->normal_property_resetGridPos_go.get(), "btn_resetGridPos_ok");
  m->srollRect_scene_files = Widget<gui::ScrollRect>(m->normal_go.get(), "srollRect_scene_files");
  // Same nesting as the grid view: scroll view, content, template. The entries that the "open" and
  // "delete" script verbs look for are searched below this content.
  m->tr_files_content = Node(m->srollRect_scene_files->gameObject(), "tr_files_content")->transform();
  m->scene_file_temp = Node(m->tr_files_content->gameObject(), "scene_file_temp");
  m->srollRect_ground_assets = Widget<gui::ScrollRect>(m->ground_assets_go.get(), "srollRect_ground_assets");
  // Ground and part lists have separate contents, which is why the script's "ground" and "part"
  // verbs each search a different one.
  m->tr_ground_content = Node(m->srollRect_ground_assets->gameObject(), "tr_ground_content")->transform();
  m->ground_asset_temp = Node(m->tr_ground_content->gameObject(), "ground_asset_temp");
  m->image_ground_hide = Widget<gui::Image>(m->ground_assets_go.get(), "image_ground_hide");
  m->srollRect_part_assets = Widget<gui::ScrollRect>(m->part_assets_go.get(), "srollRect_part_assets");
  m->tr_part_content = Node(m->srollRect_part_assets->gameObject(), "tr_part_content")->transform();
  m->part_asset_temp = Node(m->tr_part_content->gameObject(), "part_asset_temp");
  m->image_part_hide = Widget<gui::Image>(m->part_assets_go.get(), "image_part_hide");
  // From here on the parents are the dialogs, so their widgets cannot be reached while the dialog
  // is hidden, even when the normal panel is shown.
  m->dropdown_scene_type = Widget<gui::Dropdown>(m->new_map_go.get(), "dropdown_scene_type");
  m->inputField_sceneName = Widget<gui::InputField>(m->new_map_go.get(), "inputField_sceneName");
  m->inputField_len = Widget<gui::InputField>(m->new_map_go.get(), "inputField_len");
  m->inputField_width = Widget<gui::InputField>(m->new_map_go.get(), "inputField_width");
  m->btn_new_map_ok = Widget<gui::Button>(m->new_map_go.get(), "btn_new_map_ok");
  m->btn_new_map_close = Widget<gui::Button>(m->new_map_go.get(), "btn_new_map_close");
  m->text_start_name = Widget<gui::Text>(m->rename_map_go.get(), "text_start_name");
  m->inputField_rename = Widget<gui::InputField>(m->rename_map_go.get(), "inputField_rename");
  m->btn_rename_close = Widget<gui::Button>(m->rename_map_go.get(), "btn_rename_close");
  m->btn_rename_ok = Widget<gui::Button>(m->rename_map_go.get(), "btn_rename_ok");
  m->text_duplicate_start_name = Widget<gui::Text>(m->duplicate_map_go.get(), "text_duplicate_start_name");
  m->inputField_duplicate = Widget<gui::InputField>(m->duplicate_map_go.get(), "inputField_duplicate");
  m->btn_duplicate_close = Widget<gui::Button>(m->duplicate_map_go.get(), "btn_duplicate_close");
  m->btn_duplicate_ok = Widget<gui::Button>(m->duplicate_map_go.get(), "btn_duplicate_ok");
  // The script's "expect-tip" reads this text, but only counts it as shown while control_tip_go is
  // active.
  m->text_control_tip = Widget<gui::Text>(m->control_tip_go.get(), "text_control_tip");
  m->btn_control_tip_ok = Widget<gui::Button>(m->control_tip_go.get(), "btn_control_tip_ok");

  // Has to follow the creation of both views and contents, since it links the two. The grid view
  // is the largest at 900 by 500; the file list has the width of the piece lists, 388, but only
  // 120 of height.
  SetView(m->srollRect_grids.get(), m->tr_view_content.get(), {900, 500});
  SetView(m->srollRect_scene_files.get(), m->tr_files_content.get(), {388, 120});
  SetView(m->srollRect_ground_assets.get(), m->tr_ground_content.get(), {388, 330});
  SetView(m->srollRect_part_assets.get(), m->tr_part_content.get(), {388, 330});
  // Replaces the 100 by 30 that Node gave the contents. They are as wide as their views, 388, and
  // start lower than them, 120 against 330. The grid and file contents keep Node's size here.
  gui::RectTransform::Of(m->tr_ground_content->gameObject())->sizeDelta = {388, 120};
  gui::RectTransform::Of(m->tr_part_content->gameObject())->sizeDelta = {388, 120};
  // Sets the range a slider position can take, so its value is a fraction between 0 and 1 rather
  // than a scale as such.
  m->slider_view_scale->minValue = 0;
  m->slider_view_scale->maxValue = 1;
  m->dropdown_scene_type->AddOptions({"普通场景", "星际空间"});
  // Labels go up in quarter turns, so the entry at index i reads i * 90: index 3 gives 270. The
  // map preview works out a part's offset for just these four angles.
  for (gui::Dropdown* d : {m->dropdown_ground_rotate.get(), m->dropdown_part_rotate.get()})
    d->AddOptions({"0", "90", "180", "270"});

  // The holder goes on the template itself, so a copy of the template brings its own holder. The
  // script relies on this when it finds an entry by name and asks that same object for its
  // Lib_MapFile.
  auto* file = m->scene_file_temp->AddComponent<Lib_MapFile>();
  file->text_name = Widget<gui::Text>(m->scene_file_temp.get(), "text_name");
  file->btn_open = Widget<gui::Button>(m->scene_file_temp.get(), "btn_open");
  file->btn_duplicate = Widget<gui::Button>(m->scene_file_temp.get(), "btn_duplicate");
  file->btn_rename = Widget<gui::Button>(m->scene_file_temp.get(), "btn_rename");
  file->btn_delete = Widget<gui::Button>(m->scene_file_temp.get(), "btn_delete");
  // Ground and part templates get different holder types, so a lookup for one kind does not accept
  // the other.
  PieceItem<Lib_MapTerrian>(m->ground_asset_temp.get());
  PieceItem<Lib_MapPart>(m->part_asset_temp.get());
  auto* cell = m->grid_temp->AddComponent<Lib_MapGrid>();
  cell->btn_choice = Widget<gui::Button>(m->grid_temp.get(), "btn_choice");
  // `cell->*field` writes the member the table entry points to, and the entry's name becomes the
  // object's name. A field added to the table is thus built here without a further line.
  for (auto [name, field] : Lib_MapGrid::Images()) cell->*field = Widget<gui::Image>(m->grid_temp.get(), name);
  for (auto [name, field] : Lib_MapGrid::Texts()) cell->*field = Widget<gui::Text>(m->grid_temp.get(), name);
  return root;
}

// Registration comes first, ahead of the code that adds components to the root and the window.
void ShipMapEditorWindowAssets() {
  platform::gui::RegisterComponents();
  Vexor::RegisterFrameworkComponents();
  RegisterWindowComponents();
  // A root that can already be loaded is kept as it is. The window below is added in either case.
  if (platform::Resources::Load<GameObject>("UI/[UIRoot]") == nullptr) {
    using Config = framework_detail::UIConfig<framework_detail::MapEditorCopy>;
    auto root = GameObject::CreateDetached("[UIRoot]");
    auto* config = root->AddComponent<Config>();
    // The canvas fields, the camera fields and the names are parallel lists: index i must mean the
    // same layer in all three. For i = 1 the canvas "main_back" goes to ui_canvas_main_back and
    // its camera to camera_canvas_main_back. Swapping entries in one list alone would pair a
    // canvas with another layer's camera.
    platform::Ref<GameObject> Config::*canvases[] = {&Config::ui_canvas_bg, &Config::ui_canvas_main_back,
                                                     &Config::ui_canvas_main_front, &Config::ui_canvas_transitions};
    platform::Ref<platform::render::Camera> Config::*cameras[] = {
        &Config::camera_canvas_bg, &Config::camera_canvas_main_back, &Config::camera_canvas_main_front,
        &Config::camera_canvas_transitions};
    const char* names[] = {"bg", "main_back", "main_front", "transitions"};
    for (int i = 0; i < 4; ++i) {
      GameObject* canvas = Node(root.get(), names[i], {1280, 720});
      // The camera hangs on a child of its canvas, for example "bg_camera" under "bg". It is made
      // with CreateChild rather than Node because it needs no rect.
      auto* camera = canvas->CreateChild(std::string(names[i]) + "_camera")->AddComponent<platform::render::Camera>();
      canvas->AddComponent<gui::Canvas>()->worldCamera = camera;
      config->*canvases[i] = canvas;
      config->*cameras[i] = camera;
    }
    // Handed over only after the loop has filled it, as the move leaves `root` empty.
    platform::Resources::Add("UI/[UIRoot]", std::move(root));
  }
  platform::Resources::Add("Assets/3rd/MapEditor/UI/View/Main.prefab", BuildMainWindowAsset());
}

}  // namespace Vexor::MapEditor
