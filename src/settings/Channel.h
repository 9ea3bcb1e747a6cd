#pragma once
// The distribution channels: the ids the channel SDKs report, and for each
// channel the package id of the edition sold through it.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One distribution channel. Records are shared, not copied: Lua and native
// code that hold a record see the same object as the list.
class TheChannel {
 public:
  TheChannel(std::string id_, std::string name_, std::string bundleIdentifier_)
      : id(std::move(id_)), name(std::move(name_)), bundleIdentifier(std::move(bundleIdentifier_)) {}

  std::string id;  // decimal digits
  std::string name;
  bool selected = false;  // nothing sets it
  std::string bundleIdentifier;
};

class Channel {
 public:
  Channel() = delete;

  // Channel ids. "1020" is both the Android and the iOS own-store channel;
  // HW_Appstore has no record in either list.
  static constexpr std::string_view Inside = "1010";
  static constexpr std::string_view QuoRin_QuoRin = "1020";
  static constexpr std::string_view QuoRin_17173 = "1023";
  static constexpr std::string_view QuoRin_TAP = "1024";
  static constexpr std::string_view QuoRin_Hy = "1026";
  static constexpr std::string_view QuoRin_7723 = "1027";
  static constexpr std::string_view HW_Google = "1043";
  static constexpr std::string_view HW_Appstore = "1044";
  static constexpr std::string_view CombineSDK_UC = "1031";
  static constexpr std::string_view CombineSDK_YYB = "1032";
  static constexpr std::string_view CombineSDK_Oppo = "1033";
  static constexpr std::string_view CombineSDK_Vivo = "1034";
  static constexpr std::string_view CombineSDK_HuaWei = "1035";
  static constexpr std::string_view CombineSDK_XiaoMi = "1036";
  static constexpr std::string_view CombineSDK_360 = "1037";
  static constexpr std::string_view CombineSDK_MeiZu = "1038";
  static constexpr std::string_view CombineSDK_Baidu = "1039";
  static constexpr std::string_view CombineSDK_Coolpad = "10310";
  static constexpr std::string_view CombineSDK_Lenovo = "10311";
  static constexpr std::string_view CombineSDK_Amigo = "10312";
  static constexpr std::string_view CombineSDK_Tt = "10313";
  static constexpr std::string_view CombineSDK_Chonchon = "10314";
  static constexpr std::string_view CombineSDK_Wufan = "10315";
  static constexpr std::string_view CombineSDK_Bilibili = "10316";
  static constexpr std::string_view CombineSDK_4399 = "10317";
  static constexpr std::string_view CombineSDK_Nubiya = "10318";
  static constexpr std::string_view CombineSDK_X7sy = "10319";
  static constexpr std::string_view CombineSDK_Guopan = "10320";
  static constexpr std::string_view CombineSDK_Downjoy = "10321";
  static constexpr std::string_view CombineSDK_Tyy = "10322";
  static constexpr std::string_view CombineSDK_Yxfan = "10323";
  static constexpr std::string_view CombineSDK_Hanfeng = "10324";
  static constexpr std::string_view CombineSDK_Samsung = "10325";
  static constexpr std::string_view CombineSDK_Iqiyi = "10326";
  static constexpr std::string_view CombineSDK_Ewan = "10327";
  static constexpr std::string_view CombineSDK_Kaopu = "10328";
  static constexpr std::string_view IOS_QuoRin = "1020";
  static constexpr std::string_view IOS_I4 = "1032001";
  static constexpr std::string_view IOS_Guopan = "1032002";
  static constexpr std::string_view IOS_X7sy = "1032003";
  static constexpr std::string_view IOS_Tt = "1032004";
  static constexpr std::string_view IOS_Tongbu = "1032005";
  static constexpr std::string_view IOS_Yxfan = "1032006";
  static constexpr std::string_view IOS_Tz = "1032007";
  static constexpr std::string_view IOS_tyy = "1032008";

  using List = std::vector<std::shared_ptr<TheChannel>>;

  // Built together on first use, in the order the channels were signed up;
  // the first iOS record takes the main iOS package id from the settings.
  // Lua may replace or edit them.
  static List& androidlist();
  static List& iosList();

  // The first record with exactly this id in the list of the current OS
  // (chosen by GameConsts::GetOS()), or nullptr.
  static std::shared_ptr<TheChannel> GetChannelInfo(std::string_view _channel);

  // Drops both lists; the next use builds them again from the current
  // settings. platform::GlobalState::Reset() runs it; a test may also run it
  // alone mid-test.
  static void ResetStatics();
};
