#pragma once
// The names of the battle's notifications, posted and observed on the main thread.
namespace battle {

inline constexpr const char* kBattleStart = "UI_Fight_BattleStart";
inline constexpr const char* kMifaAction = "UI_Fight_MifaAction";
inline constexpr const char* kPrepareAction = "UI_Fight_PrepareAction";
inline constexpr const char* kAttackAction = "UI_Fight_AttackAction";
inline constexpr const char* kHurtAction = "UI_Fight_HurtAction";
inline constexpr const char* kMoveBackAction = "UI_Fight_MoveBackAction";
inline constexpr const char* kRefreshRoundCount = "UI_Fight_RefreshRoundCount";
inline constexpr const char* kFinish = "UI_Fight_Finish";

}  // namespace battle
