#include "tools/battle_anim/PlayBattleAni.h"

namespace Vexor::BattleAniEditor {

std::string PlayBattleAni::GetBgmAssetName(int32_t bgmType) {
  switch (bgmType) {
    case Value(BattleAniBgmType::Normal): return "battle";
    case Value(BattleAniBgmType::Enemy): return "battleenemy";
    case Value(BattleAniBgmType::LinDun): return "lindun";
    case Value(BattleAniBgmType::XinDongHuang): return "xindonghuang";
    case Value(BattleAniBgmType::NEU): return "neweurope";
    case Value(BattleAniBgmType::HaXiMu): return "haximu";
    case Value(BattleAniBgmType::LuoMan): return "luoman";
    case Value(BattleAniBgmType::TianZui): return "tianzui";
    case Value(BattleAniBgmType::JuShen): return "jushen";
    default: return "";
  }
}

}  // namespace Vexor::BattleAniEditor
