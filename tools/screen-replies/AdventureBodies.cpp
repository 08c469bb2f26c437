/*
 * Builds protobuf reply messages from plain values, with ready-made samples. The builders copy
 * what they are given and do not check fields against each other, so a consistent reply is up to
 * the caller. Award lists go through eventbodies::award, and the replies to a claim embed the same
 * status message that the matching status builder or caller supplies. The samples are fixed calls
 * to these builders, so a change to a builder changes its samples too.
 */
#include "tools/screen-replies/AdventureBodies.h"

namespace adventurebodies {

// Entries keep the order of `days`, and each index is sent as given, without comparing it to
// loginDays.
pb::GetNewcomerAwardList newcomerAwards(int loginDays, const std::vector<Day>& days) {
    pb::GetNewcomerAwardList out;
    out.set_logindaycount(loginDays);
    for (const Day& day : days) {
        pb::NewcomerAward* entry = out.add_award();
        entry->set_logindayindex(day.index);
        entry->set_istaken(day.taken);
        entry->set_cantake(day.canTake);
        for (const AwardSpec& spec : day.awards) *entry->add_awards() = eventbodies::award(spec);
    }
    return out;
}

// Only flags are added, so an achievement is known by its position: {true, false} sends two
// entries, the first one taken.
pb::LevelAchievementStatus levelStatus(const std::vector<bool>& taken) {
    pb::LevelAchievementStatus out;
    for (bool flag : taken) out.add_taken(flag);
    return out;
}

pb::TakeLevelAchievementAward takeLevelAward(const std::vector<bool>& taken, int vipExp) {
    pb::TakeLevelAchievementAward out;
    *out.mutable_status() = levelStatus(taken);
    // A vipExp of 0 or less leaves the field unset, while the status is present even when `taken`
    // is empty.
    if (vipExp > 0) out.set_vipexp(vipExp);
    return out;
}

pb::TodayPeachStatus peachStatus(bool noon, bool night, int64_t currentTime) {
    pb::TodayPeachStatus out;
    out.set_noon(noon);
    out.set_night(night);
    // The field holds 32 bits, so currentTime must not exceed 2147483647.
    out.set_currenttime(static_cast<int32_t>(currentTime));
    return out;
}

pb::EatDailyPeach eatPeach(const pb::TodayPeachStatus& status, int stamina, int added) {
    pb::EatDailyPeach out;
    *out.mutable_status() = status;
    out.set_newstamina(stamina);
    // Unlike vipExp above, 0 is sent here; only a negative `added` leaves the field unset.
    if (added >= 0) out.set_staminaadded(added);
    return out;
}

pb::FenbaoStatus fenbaoStatus(int totalDays, int accDays, bool can, const std::vector<AwardSpec>& awards) {
    pb::FenbaoStatus out;
    out.set_totaldays(totalDays);
    out.set_accdays(accDays);
    out.set_canfenbao(can);
    for (const AwardSpec& spec : awards) *out.add_awards() = eventbodies::award(spec);
    return out;
}

// A set with nothing owned still gets its entry, with an empty existsnpcs list.
pb::TianYuanCollectStatus fateStatus(const std::vector<Fate>& sets) {
    pb::TianYuanCollectStatus out;
    for (const Fate& set : sets) {
        pb::TianYuanCollect* entry = out.add_collectinfo();
        entry->set_id(set.id);
        entry->set_hastakenaward(set.taken);
        entry->set_cantakeaward(set.canTake);
        for (int64_t owned : set.owned) entry->add_existsnpcs(owned);
    }
    return out;
}

// Sends the whole list of sets, not just the claimed one. Nothing is marked as taken here: the
// flags go out as they stand in `sets`.
pb::TakeTianYuanCollectAward takeFateAward(const std::vector<Fate>& sets, const std::vector<AwardSpec>& awards) {
    pb::TakeTianYuanCollectAward out;
    *out.mutable_status() = fateStatus(sets);
    for (const AwardSpec& spec : awards) *out.add_awards() = eventbodies::award(spec);
    return out;
}

// Four entries against a login count of 3 cover three flag pairs: both true on day 1, false and
// true on days 2 and 3, both false on day 4.
pb::GetNewcomerAwardList sampleNewcomerAwards() {
    return newcomerAwards(3, {{1, true, true, {{7, 40001, 5000}}},
                              {2, false, true, {{7, 40002, 50}, {7, 40006, 2}}},
                              {3, false, true, {{7, 40005, 25000}, {7, 40007, 5}, {7, 40003, 100}}},
                              {4, false, false, {{7, 40002, 100}}}});
}

pb::LevelAchievementStatus sampleLevelStatus() { return levelStatus({true, true, false, false, false}); }

pb::TodayPeachStatus samplePeachStatus() { return peachStatus(false, false, kSampleTime); }

// The noon flag is true here and false in samplePeachStatus, with the same time in both; 120 is
// the new stamina and 20 the amount added.
pb::EatDailyPeach sampleEatPeach() { return eatPeach(peachStatus(true, false, kSampleTime), 120, 20); }

pb::FenbaoStatus sampleFenbao() {
    return fenbaoStatus(7, 3, true, {{7, 40005, 10}, {7, 40006, 2}, {7, 40007, 3}, {7, 40002, 20}});
}

// Ten sets owning from none (set 6) to four (set 10). Set 1 has its first flag true, sets 2 and 5
// their second, and the others neither.
pb::TianYuanCollectStatus sampleFates() {
    return fateStatus({{1, true, false, {10001, 10002}},
                       {2, false, true, {10003, 10004, 10005}},
                       {3, false, false, {10001, 10002, 10003}},
                       {4, false, false, {10200}},
                       {5, false, true, {10004, 10005}},
                       {6, false, false, {}},
                       {7, false, false, {10003}},
                       {8, false, false, {10934, 10004}},
                       {9, false, false, {10001, 10003, 10005}},
                       {10, false, false, {10001, 10002, 10003, 10004}}});
}

}  // namespace adventurebodies
