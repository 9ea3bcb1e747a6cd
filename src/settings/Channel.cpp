#include "settings/Channel.h"

#include <atomic>
#include <mutex>

#include "platform/core/GlobalState.h"
#include "settings/GameConsts.h"
#include "settings/Settings.h"

namespace {

struct ListState {
  std::mutex mutex;
  std::atomic<bool> ready{false};
  Channel::List android;
  Channel::List ios;
};

ListState& State() {
  static ListState s;
  return s;
}

std::shared_ptr<TheChannel> Make(std::string_view id, std::string_view name, std::string_view bundleIdentifier) {
  return std::make_shared<TheChannel>(std::string(id), std::string(name), std::string(bundleIdentifier));
}

void Build(ListState& s) {
  s.android = {
      Make(Channel::Inside, "Inside", "com.quorin.tessaron"),
      Make(Channel::QuoRin_QuoRin, "quorin_quorin", "com.quorin.tessaron"),
      Make(Channel::QuoRin_17173, "quorin_17173", "com.quorin.tessaron"),
      Make(Channel::QuoRin_TAP, "quorin_taptap", "com.quorin.tessaron"),
      Make(Channel::QuoRin_Hy, "quorin_hy", "com.quorin.tessaron"),
      Make(Channel::QuoRin_7723, "quorin_7723", "com.quorin.vorn.bazhang"),
      Make(Channel::HW_Google, "hw_googleplay", "com.brakenholm.traditinal"),
      Make(Channel::CombineSDK_UC, "uc", "com.quorin.vorn.aligames"),
      Make(Channel::CombineSDK_YYB, "yyb", "com.tencent.tmgp.quorin.vorn"),
      Make(Channel::CombineSDK_Oppo, "oppo", "com.quorin.vorn.nearme.gamecenter"),
      Make(Channel::CombineSDK_Vivo, "vivo", "com.quorin.vorn.vivo"),
      Make(Channel::CombineSDK_HuaWei, "huawei", "com.yelt.vornjz.huawei"),
      Make(Channel::CombineSDK_XiaoMi, "xiaomi", "com.quorin.vorn.mi"),
      Make(Channel::CombineSDK_360, "360", "com.quorin.vorn.qihu"),
      Make(Channel::CombineSDK_MeiZu, "meizu", "com.quorin.vorn.mz"),
      Make(Channel::CombineSDK_Baidu, "baidu", "com.quorin.vorn.baidu"),
      Make(Channel::CombineSDK_Coolpad, "coolpad", "com.quorin.vorn.coolpad"),
      Make(Channel::CombineSDK_Lenovo, "lenovo", "com.quorin.vorn.lenovo"),
      Make(Channel::CombineSDK_Amigo, "amigo", "com.quorin.vorn.am"),
      Make(Channel::CombineSDK_Tt, "tt", "com.quorin.vorn.tt"),
      Make(Channel::CombineSDK_Chonchon, "chonchon", "com.quorin.vorn.cc"),
      Make(Channel::CombineSDK_Wufan, "wufan", "com.quorin.vorn.papa"),
      Make(Channel::CombineSDK_Bilibili, "bilibili", "com.quorin.vorn.bilibili"),
      Make(Channel::CombineSDK_4399, "4399", "com.quorin.vorn.m4399"),
      Make(Channel::CombineSDK_Nubiya, "nubiya", "com.quorin.vorn.nubia"),
      Make(Channel::CombineSDK_X7sy, "x7sy", "com.quorin.vorn.x7sy"),
      Make(Channel::CombineSDK_Guopan, "guopan", "com.quorin.vorn.guopan"),
      Make(Channel::CombineSDK_Downjoy, "downjoy", "com.quorin.vorn.downjoy"),
      Make(Channel::CombineSDK_Tyy, "tyy", "com.quorin.vorn.manba.tyy"),
      Make(Channel::CombineSDK_Yxfan, "yxfan", "com.quorin.vorn.jh"),
      Make(Channel::CombineSDK_Hanfeng, "hanfeng", "com.quorin.vorn.hanfeng"),
      Make(Channel::CombineSDK_Samsung, "samsung", "com.quorin.vorn.samsung"),
      Make(Channel::CombineSDK_Iqiyi, "iqiyi", "com.quorin.vorn.iqiyi"),
      Make(Channel::CombineSDK_Ewan, "ewan", "com.quorin.vorn.ewan"),
      Make(Channel::CombineSDK_Kaopu, "kaopu", "com.quorin.vorn.kaopu"),
  };
  s.ios = {
      Make(Channel::IOS_QuoRin, "quorin", SettingKeys::iosMainPackageId.Get()),
      Make(Channel::IOS_I4, "i4", "com.quorinios.vorn.i4"),
      Make(Channel::IOS_Guopan, "guopan", "com.quorinios.vorn.guopan"),
      Make(Channel::IOS_X7sy, "x7sy", "com.quorinios.vorn.x7sy"),
      Make(Channel::IOS_Tt, "tt", "com.quorinios.vorn.tt"),
      Make(Channel::IOS_Tongbu, "tongbu", "com.tongbu.quorinios.vorn"),
      Make(Channel::IOS_Yxfan, "yxfan", "com.quorinios.vorn.jh"),
      Make(Channel::IOS_Tz, "tz", "com.quorin.vorn.tz"),
      Make(Channel::IOS_tyy, "tyy", "com.quorinios.vorn.manba.tyy"),
  };
}

ListState& Ready() {
  ListState& s = State();
  if (s.ready.load(std::memory_order_acquire)) return s;
  std::lock_guard lock(s.mutex);
  if (!s.ready.load(std::memory_order_relaxed)) {
    Build(s);
    s.ready.store(true, std::memory_order_release);
  }
  return s;
}

}  // namespace

Channel::List& Channel::androidlist() { return Ready().android; }
Channel::List& Channel::iosList() { return Ready().ios; }

std::shared_ptr<TheChannel> Channel::GetChannelInfo(std::string_view _channel) {
  std::string os = GameConsts::GetOS();
  const List* list = nullptr;
  if (os.starts_with("Android")) {
    list = &androidlist();
  } else if (os.starts_with("IOS")) {
    list = &iosList();
  } else {
    return nullptr;
  }
  for (const auto& record : *list) {
    if (record && record->id == _channel) return record;
  }
  return nullptr;
}

void Channel::ResetStatics() {
  ListState& s = State();
  std::lock_guard lock(s.mutex);
  s.android.clear();
  s.ios.clear();
  s.ready.store(false, std::memory_order_release);
}

namespace {
[[maybe_unused]] const bool kResetRegistered = platform::GlobalState::Register("Channel", &Channel::ResetStatics);
}  // namespace
