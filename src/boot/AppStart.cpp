#include "boot/AppStart.h"

#include "boot/CameraMgr.h"
#include "boot/Engine.h"
#include "engine_utils/Tools.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/storage/PlayerPrefs.h"
#include "settings/Debug.h"

void AppStart::Start() {
  Init();
  Destroy(this);
}

void AppStart::Init() {
  platform::Time::set_timeScale(1);
  platform::Screen::sleepTimeout = platform::Screen::NeverSleep;
  com::engine::Tools::SetFrameRate(3);
  platform::Application::runInBackground = true;

  if (platform::Transform* parent = transform()->parent()) {
    DontDestroyOnLoad(parent->gameObject());
  } else {
    Debug::LogError("AppStart must sit below a parent object; the first scene is kept as it is");
  }

  gameObject()->AddComponent<CameraMgr>()->Init();

  platform::GameObject* engine = platform::GameObject::Find("Engine");
  if (!engine) engine = platform::GameObject::Create("Engine");
  DontDestroyOnLoad(engine);
  engine->AddComponent<Engine>();

  platform::QualitySettings::SetQualityLevel(platform::PlayerPrefs::GetInt("huazhi", 3));
}
