#pragma once
// Where the list cells' scene files live.  Header-only, so the resource check composes the same
// paths as GameHelper::createCellFromCCB without linking the game's libraries.
#include <string>

namespace game {

// The list cells whose scene files live under "ccb/"; every other cell is read from the top of
// the search paths.
inline constexpr const char* kKnownCells[] = {
    "CardsCell",       "HorseCell",       "HorseCatchCell",        "HorseChuancheng", "HorseTiaolianPanel",
    "HorseWeiyangPanel", "XianyouCell",   "HorseInfo",             "Chuangong",       "PeiyangLayer",
    "NPCInfo",         "XianyouFitCell",  "FriendsCell",           "FriendSubInfo",   "PracticeCell",
    "RechargeInfo",    "RechargeCell",    "VIPCell",               "PracticeInfo",    "PeachPanel",
    "CommonInfo",      "AwardInfoOne",    "AwardInfoAll",          "AwardCell",       "TaskCell",
    "TaskInfo",        "TaskAttackCell",  "CardInfo",              "XianyouSalvationPanel", "GongGao",
    "GongGaoCell",
};

// "ccb/" + name + ".ccbi" for a known cell (names match exactly), name + ".ccbi" otherwise.
inline std::string cellScenePath(const std::string& name) {
    for (const char* known : kKnownCells) {
        if (name == known) return "ccb/" + name + ".ccbi";
    }
    return name + ".ccbi";
}

}  // namespace game
