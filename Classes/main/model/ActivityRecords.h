#pragma once
// The records of the event screens that the activity replies build: the tiers of the top-up,
// spending and one-time top-up events, the VIP shop's gifts, the gem sale's goods, the treasure
// rules and the spending ranking with its rank awards.  Award texts are "type:id:count"; an
// unused slot reads "0".  Every record starts from its field list's values.
#include <array>
#include <cstddef>
#include <string>

#include "Classes/main/manager/PersonRows.h"
#include "Classes/main/model/RecordFields.h"
#include "engine/base/CCObject.h"

// A fixed number of award-text slots, each "0" until written.
template <size_t N>
std::array<std::string, N> unusedAwardTexts() {
    std::array<std::string, N> texts;
    texts.fill("0");
    return texts;
}
using TierAwardTexts = std::array<std::string, 3>;
using TreasureCostTexts = std::array<std::string, 2>;

// One tier of the top-up or the spending event: requirement is the tier's amount, progress the
// player's total, index the tier's place, awardArr up to three awards.
class TopUpAwardData : public CollectHeroAward {
public:
    TopUpAwardData() = default;
    ~TopUpAwardData() override = default;

    TierAwardTexts awardArr = unusedAwardTexts<3>();
};

#define TOPUPONCEAWARDDATA_FIELDS(X)               \
    X(int, dollar, 0)                              \
    X(int, takeCount, 0)                           \
    X(int, totalTopUpCount, 0)                     \
    X(int, maxCount, 0)                            \
    X(int, index, -1)                              \
    X(TierAwardTexts, awardArr, unusedAwardTexts<3>())

// itemStr: the award text of the gift's preview.
#define VIPSHOPITEMDATA_FIELDS(X)                  \
    X(int, vipLevel, 0)                            \
    X(std::string, itemStr, "0")                   \
    X(bool, isBought, true)                        \
    X(bool, canBuy, false)                         \
    X(int, cost, 0)

// A good of the gem sale; hasBought is "1" or "0".
#define BAOYUDATA_FIELDS(X)                        \
    X(std::string, typeID, "0")                    \
    X(std::string, price, "0")                     \
    X(std::string, hasBought, "0")                 \
    X(std::string, awardStr, "0")

// A treasure rule: what it gives (awardStr) and the two items it costs (costStrs).
#define XIANBAODATA_FIELDS(X)                      \
    X(std::string, index, "0")                     \
    X(std::string, totalTakeCount, "0")            \
    X(std::string, takenCount, "0")                \
    X(std::string, awardStr, "0")                  \
    X(TreasureCostTexts, costStrs, unusedAwardTexts<2>())

// A line of the spending ranking; order is the rank.
#define CONSUMPTIONDATA_FIELDS(X)                  \
    X(std::string, characterId, "0")               \
    X(std::string, characterName, "0")             \
    X(std::string, characterLevel, "0")            \
    X(std::string, consumedDollar, "0")            \
    X(std::string, order, "0")

// A rank award of the spending ranking: its two labels and its award text.
#define XIAOHAOAWARDDATA_FIELDS(X)                 \
    X(std::string, rankText, "0")                  \
    X(std::string, awardText, "0")                 \
    X(std::string, awardStr, "0")

RECORD_ROW_CLASS(TopUpOnceAwardData, TOPUPONCEAWARDDATA_FIELDS)
RECORD_ROW_CLASS(VIPShopItemData, VIPSHOPITEMDATA_FIELDS)
RECORD_ROW_CLASS(BaoyuData, BAOYUDATA_FIELDS)
RECORD_ROW_CLASS(XianbaoData, XIANBAODATA_FIELDS)
RECORD_ROW_CLASS(ConsumptionData, CONSUMPTIONDATA_FIELDS)
RECORD_ROW_CLASS(xiaohaoawardData, XIAOHAOAWARDDATA_FIELDS)
