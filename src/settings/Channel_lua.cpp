#include <string_view>
#include <utility>

#include "platform/lua/Bind.h"
#include "settings/Channel.h"
#include "settings/LuaBindings.h"

namespace lua = platform::lua;

void settings_lua::BindChannel(lua::LuaState& s) {
  lua::Class<TheChannel>(s, "TheChannel")
      .Constructor<std::string, std::string, std::string>()
      .Field("id", &TheChannel::id)
      .Field("name", &TheChannel::name)
      .Field("selected", &TheChannel::selected)
      .Field("bundleIdentifier", &TheChannel::bundleIdentifier);

  lua::StaticClass c(s, "Channel", typeid(Channel));
  c.Static("GetChannelInfo", &Channel::GetChannelInfo)
      .StaticProperty(
          "androidlist", [] { return Channel::androidlist(); },
          [](Channel::List l) { Channel::androidlist() = std::move(l); })
      .StaticProperty(
          "iosList", [] { return Channel::iosList(); }, [](Channel::List l) { Channel::iosList() = std::move(l); });
  const std::pair<const char*, const std::string_view*> ids[] = {
      {"Inside", &Channel::Inside},
      {"QuoRin_QuoRin", &Channel::QuoRin_QuoRin},
      {"QuoRin_17173", &Channel::QuoRin_17173},
      {"QuoRin_TAP", &Channel::QuoRin_TAP},
      {"QuoRin_Hy", &Channel::QuoRin_Hy},
      {"QuoRin_7723", &Channel::QuoRin_7723},
      {"HW_Google", &Channel::HW_Google},
      {"HW_Appstore", &Channel::HW_Appstore},
      {"CombineSDK_UC", &Channel::CombineSDK_UC},
      {"CombineSDK_YYB", &Channel::CombineSDK_YYB},
      {"CombineSDK_Oppo", &Channel::CombineSDK_Oppo},
      {"CombineSDK_Vivo", &Channel::CombineSDK_Vivo},
      {"CombineSDK_HuaWei", &Channel::CombineSDK_HuaWei},
      {"CombineSDK_XiaoMi", &Channel::CombineSDK_XiaoMi},
      {"CombineSDK_360", &Channel::CombineSDK_360},
      {"CombineSDK_MeiZu", &Channel::CombineSDK_MeiZu},
      {"CombineSDK_Baidu", &Channel::CombineSDK_Baidu},
      {"CombineSDK_Coolpad", &Channel::CombineSDK_Coolpad},
      {"CombineSDK_Lenovo", &Channel::CombineSDK_Lenovo},
      {"CombineSDK_Amigo", &Channel::CombineSDK_Amigo},
      {"CombineSDK_Tt", &Channel::CombineSDK_Tt},
      {"CombineSDK_Chonchon", &Channel::CombineSDK_Chonchon},
      {"CombineSDK_Wufan", &Channel::CombineSDK_Wufan},
      {"CombineSDK_Bilibili", &Channel::CombineSDK_Bilibili},
      {"CombineSDK_4399", &Channel::CombineSDK_4399},
      {"CombineSDK_Nubiya", &Channel::CombineSDK_Nubiya},
      {"CombineSDK_X7sy", &Channel::CombineSDK_X7sy},
      {"CombineSDK_Guopan", &Channel::CombineSDK_Guopan},
      {"CombineSDK_Downjoy", &Channel::CombineSDK_Downjoy},
      {"CombineSDK_Tyy", &Channel::CombineSDK_Tyy},
      {"CombineSDK_Yxfan", &Channel::CombineSDK_Yxfan},
      {"CombineSDK_Hanfeng", &Channel::CombineSDK_Hanfeng},
      {"CombineSDK_Samsung", &Channel::CombineSDK_Samsung},
      {"CombineSDK_Iqiyi", &Channel::CombineSDK_Iqiyi},
      {"CombineSDK_Ewan", &Channel::CombineSDK_Ewan},
      {"CombineSDK_Kaopu", &Channel::CombineSDK_Kaopu},
      {"IOS_QuoRin", &Channel::IOS_QuoRin},
      {"IOS_I4", &Channel::IOS_I4},
      {"IOS_Guopan", &Channel::IOS_Guopan},
      {"IOS_X7sy", &Channel::IOS_X7sy},
      {"IOS_Tt", &Channel::IOS_Tt},
      {"IOS_Tongbu", &Channel::IOS_Tongbu},
      {"IOS_Yxfan", &Channel::IOS_Yxfan},
      {"IOS_Tz", &Channel::IOS_Tz},
      {"IOS_tyy", &Channel::IOS_tyy},
  };
  static_assert(sizeof(ids) / sizeof(ids[0]) == 45, "every channel id constant is visible to Lua");
  for (const auto& [name, id] : ids) c.StaticReadOnly(name, id);
}
