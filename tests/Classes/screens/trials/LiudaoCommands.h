#pragma once
// The level run's share of the trials' commands: each command a screen sends, in the order the
// road below walks them, with what sends it.  Every one goes out sequenced.
#include <string>

namespace liudaotest {

struct CommandRow {
    const char* text;  // the command as sent (arguments for the road's choices)
    const char* sender;
};

inline constexpr CommandRow kLiudaoCommands[] = {
    {"LiudaoStatus", "the level-run screen, once its scene file is read"},
    {"ChooseBuff 2", "the start-buff page's box 0 (hit points), sent by the screen"},
    {"AttackLiudao 1", "the play page's easiest attack, sent by the screen while revives last"},
    {"NextLiudaoLevel", "the play page's next button once a difficulty is beaten"},
    {"ChooseBuff 0", "the buff page's 3-star offer after the award, sent by the screen"},
    {"GetLiudaoRanks", "the ranking pop-up on entering"},
    {"AddFriend 4294967297", "a ranking row's follow button"},
    {"ViewTeam 4294967297", "the ranking's player pop-up"},
};

}  // namespace liudaotest
