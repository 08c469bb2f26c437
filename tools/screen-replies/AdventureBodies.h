#pragma once
// The adventure holder's and the fate collection's server replies as protocol messages: a
// builder of each body their commands are answered with, and the sample player the demo, the
// screen cost cases and the scripted game server's road show (one sample, so the three show
// the same screens).  Plain message building: it links the protocol messages only.
#include <cstdint>
#include <vector>

#include "Classes/main/protocol/Kelvoran.pb.h"
#include "tools/screen-replies/EventBodies.h"

namespace adventurebodies {

namespace pb = Q7::Protocol;
using eventbodies::AwardSpec;

// One login day of the newcomer awards.
struct Day {
    int index = 1;
    bool taken = false;
    bool canTake = false;
    std::vector<AwardSpec> awards;
};
pb::GetNewcomerAwardList newcomerAwards(int loginDays, const std::vector<Day>& days);
// The level awards' taken flags, in table order.
pb::LevelAchievementStatus levelStatus(const std::vector<bool>& taken);
pb::TakeLevelAchievementAward takeLevelAward(const std::vector<bool>& taken, int vipExp);
pb::TodayPeachStatus peachStatus(bool noon, bool night, int64_t currentTime);
// The eat reply; a negative `added` leaves the amount out.
pb::EatDailyPeach eatPeach(const pb::TodayPeachStatus& status, int stamina, int added);
pb::FenbaoStatus fenbaoStatus(int totalDays, int accDays, bool can, const std::vector<AwardSpec>& awards);
// One fate set's state.
struct Fate {
    int64_t id = 1;
    bool taken = false;
    bool canTake = false;
    std::vector<int64_t> owned;
};
pb::TianYuanCollectStatus fateStatus(const std::vector<Fate>& sets);
pb::TakeTianYuanCollectAward takeFateAward(const std::vector<Fate>& sets, const std::vector<AwardSpec>& awards);

// ---- the sample player ----

// 2026-12-16 12:30:00 UTC: the noon peach is open.
constexpr int64_t kSampleTime = 1797424200;
pb::GetNewcomerAwardList sampleNewcomerAwards();
// The veteran (level 30) has taken the level-10 and level-20 awards: the level-30 award can be
// taken, the higher ones not yet.
pb::LevelAchievementStatus sampleLevelStatus();
pb::TodayPeachStatus samplePeachStatus();
pb::EatDailyPeach sampleEatPeach();
pb::FenbaoStatus sampleFenbao();
// Ten fate sets in their table order: taken, takeable and not yet.
pb::TianYuanCollectStatus sampleFates();

}  // namespace adventurebodies
