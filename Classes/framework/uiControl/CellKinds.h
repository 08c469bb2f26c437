#pragma once
// The list cell kinds as data: for each kind 1 to 50 the cell class, the scene file it is read
// from ("ccb/" + file + ".ccbi") and whether a new cell is told the panel that shows it.  The
// classes themselves belong to the feature screens, which register them with ToolkitRegistry;
// this table only names them, so the toolkit links none of them.
namespace cellkinds {

constexpr int kFirst = 1;
constexpr int kLast = 50;

struct Row {
    const char* cellClass;  // null: the kind is not defined
    const char* sceneFile;
    bool panelLink;
};

// Index 0 is kind 1.  Kinds 24 and 26 read another class's file; the loader registered under
// that file's root name decides which class is built.
inline constexpr Row kRows[kLast] = {
    {"EquipCell", "EquipCell", true},                          // 1
    {"MagicCell", "MagicCell", true},                          // 2
    {"BagCell", "BagCell", true},                              // 3
    {nullptr, nullptr, false},                                 // 4
    {"CardsCell", "CardsCell", true},                          // 5
    {"GiftsCell", "GiftsCell", true},                          // 6
    {"MailCell", "MailCell", true},                            // 7
    {"PKMeCell", "PKMeCell", true},                            // 8
    {"FriendsCell", "FriendsCell", true},                      // 9
    {nullptr, nullptr, false},                                 // 10
    {"TeamCell", "TeamCell", true},                            // 11
    {nullptr, nullptr, false},                                 // 12
    {"XianyouCell", "XianyouCell", true},                      // 13
    {"XianyouSoulCell", "XianyouSoulCell", true},              // 14
    {"XianyouHuashenCell", "XianyouHuashenCell", true},        // 15
    {"LingJiangLayer", "LingJiangLayer", true},                // 16
    {"HorseCell", "HorseCell", true},                          // 17
    {"LiudaoRankCell", "LiudaoRankCell", false},               // 18
    {"XianyouFitCell", "XianyouFitCell", true},                // 19
    {"RechargeCell", "RechargeCell", false},                   // 20
    {"VIPCell", "VIPCell", true},                              // 21
    {"AwardCell", "AwardCell", false},                         // 22
    {"ShopCell", "ShopCell", true},                            // 23
    {"FriendSearchCell", "FriendsCell", true},                 // 24
    {"RobbyInfoCell", "RobbyInfoCell", false},                 // 25
    {"RankAwardCell", "LingJiangLayer", true},                 // 26
    {"SaleItemCell", "SaleItemCell", true},                    // 27
    {"MagicTeamCell", "MagicTeamCell", true},                  // 28
    {"HorseChoiceCell", "HorseChoiceCell", true},              // 29
    {"EquipTeamCell", "EquipTeamCell", true},                  // 30
    {"ChatCell", "ChatCell", true},                            // 31
    {nullptr, nullptr, false},                                 // 32
    {nullptr, nullptr, false},                                 // 33
    {nullptr, nullptr, false},                                 // 34
    {"XiaohaoAwardCell", "XiaohaoAwardCell", false},           // 35
    {"TempleUnActiveCell", "TempleUnActiveCell", false},       // 36
    {"MagicLevelUpCell", "MagicLevelUpCell", true},            // 37
    {"XianyouSalvationCell", "XianyouSalvationCell", true},    // 38
    {"VIPShopCell", "VIPShopCell", true},                      // 39
    {"ShopXianbaoCell", "ShopXianbaoCell", true},              // 40
    {"ChongzhiAwardCell", "ChongzhiAwardCell", true},          // 41
    {"LeijiPayCell", "LeijiPayCell", true},                    // 42
    {"CollectHeroAwardCell", "CollectHeroAwardCell", true},    // 43
    {"NoviceWelfareCell", "NoviceWelfareCell", true},          // 44
    {"VipLingCell", "VipLingCell", true},                      // 45
    {"AlchemyCell", "AlchemyCell", true},                      // 46
    {"ZhumoCell", "ZhumoCell", true},                          // 47
    {"PVPFightCell", "PVPFightCell", true},                    // 48
    {"ServiceNewCell", "ServiceNewCell", false},               // 49
    {"TempleRun_rankContent", "TempleRun_rankContent", false}, // 50
};

// The row of `kind`, or null for an undefined kind (4, 10, 12, 32 to 34, anything outside
// 1 to 50).
inline const Row* row(int kind) {
    if (kind < kFirst || kind > kLast) return nullptr;
    const Row& r = kRows[kind - kFirst];
    return r.cellClass != nullptr ? &r : nullptr;
}

}  // namespace cellkinds
