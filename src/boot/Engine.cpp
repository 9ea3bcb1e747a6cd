#include "boot/Engine.h"

#include <array>
#include <string_view>

#include "boot/LanguageContrl.h"

namespace {

constexpr std::array<std::string_view, 15> kBootTexts = {
    "获取服务器配置...", "正在检查内容",       "进入游戏",       "加载游戏资源（不耗流量）",
    "进入游戏中，请等待...", "正在下载",         "初始化客户端...", "正在退出游戏!",
    "开始更新",         "已取消更新!",         "更新完成",       "网络异常是否重试？",
    "加载失败是否重试？", "正在下载资源包",     "正在解压资源包"};

}  // namespace

std::string Engine::GetRealText(int index) {
  if (index < 1 || index > static_cast<int>(kBootTexts.size())) return {};
  return LanguageContrl::Instance()->GetRealText(kBootTexts[static_cast<size_t>(index - 1)]);
}

void Engine::ReportMark(const std::string&) {}
void Engine::ReportMarkAndMsg(const std::string&, const std::string&) {}

void Engine::Awake() { instance_ = this; }
