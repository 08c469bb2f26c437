#pragma once
// Items, equipment pieces and shop sale offers.  One class serves as table template (a row of
// "XItem.csv" or "XEquip.csv", fields named after the columns, "id" in typeID) and as owned
// piece (a copy of its template, the instance fields named after the protocol fields, the
// piece's own id in id).  Numbers are decimal text.
#include <string>

#include "Classes/main/model/RecordMixins.h"
#include "engine/base/CCObject.h"

// mainAttrType: which attribute mainAttrValue holds, 1 attack, 2 defense, 3 magic, 4 hp.
#define SCLIENT_ITEM_FIELDS(X)                 \
    X(std::string, typeID, "")                 \
    X(std::string, code, "")                   \
    X(std::string, name, "")                   \
    X(std::string, description, "")            \
    X(std::string, subType, "")                \
    X(std::string, price, "")                  \
    X(std::string, dollar, "")                 \
    X(std::string, originalDollar, "")         \
    X(bool, inShop, false)                     \
    X(bool, inOffer, false)                    \
    X(std::string, vipLevel, "")               \
    X(std::string, operation, "")              \
    X(std::string, mainAttrValue, "")          \
    X(std::string, level, "")                  \
    X(std::string, id, "")                     \
    X(std::string, consumeItemId, "")          \
    X(std::string, sortIndex, "")              \
    X(std::string, panelType, "")              \
    X(std::string, awardToString, "")          \
    X(std::string, useLv, "")                  \
    X(std::string, panelTab, "")               \
    X(bool, canOpenBatch, false)               \
    X(std::string, count, "")                  \
    X(int, mainAttrType, 1)                    \
    X(std::string, maxIncrease, "0")           \
    X(std::string, useLimitCount, "9999")      \
    X(std::string, awardShowString, "")

// What sClient::Item::clone copies, in order: not id, count or battlepower.
#define SCLIENT_ITEM_CLONED(X)                                                                       \
    X(typeID) X(name) X(code) X(description) X(subType) X(price) X(dollar) X(originalDollar)         \
    X(inShop) X(inOffer) X(vipLevel) X(operation) X(mainAttrValue) X(level) X(consumeItemId)          \
    X(sortIndex) X(panelType) X(mainAttrType) X(useLv) X(panelTab) X(quality) X(canOpenBatch)         \
    X(awardToString) X(maxIncrease) X(useLimitCount) X(awardShowString)

#define EQUIPE_FIELDS(X)                       \
    X(std::string, type, "0")                  \
    X(std::string, baseAttack, "0")            \
    X(std::string, baseDefense, "0")           \
    X(std::string, baseHp, "0")                \
    X(std::string, baseMagic, "0")             \
    X(std::string, baseStrengthenCost, "0")    \
    X(std::string, growth, "0")                \
    X(std::string, talentTypeId, "0")          \
    X(std::string, canDessemble, "0")          \
    X(bool, satisfied, false)

// What Equipe::clone copies, in order: the owner, the selection, the instance values and the
// item fields not named here keep their defaults.
#define EQUIPE_CLONED(X)                                                                           \
    X(typeID) X(name) X(code) X(description) X(quality) X(type) X(baseAttack) X(baseDefense)       \
    X(baseHp) X(baseMagic) X(baseStrengthenCost) X(growth) X(talentTypeId) X(gallaryIndex)          \
    X(canDessemble) X(satisfied)

#define SALEITEMDATA_FIELDS(X)                 \
    X(std::string, itemid, "")                 \
    X(std::string, saleDollar, "0")            \
    X(std::string, coin, "0")                  \
    X(std::string, remainingcount, "0")        \
    X(std::string, remainingquota, "0")        \
    X(std::string, saleId, "-1")

namespace sClient {

class Item : public engine::CCObject, public SortAble, public QualityAble {
public:
    Item() = default;
    ~Item() override = default;

    // A new item (one reference, owned by the caller) with a copy of the template fields.
    virtual Item* clone();

    SCLIENT_ITEM_FIELDS(RECORD_DECLARE_FIELD)
};

// One offer of the shop's sale list: an item with the offer's prices and counts.  Cloning
// one gives a plain Item.
class SaleItemData : public Item {
public:
    SaleItemData() = default;
    ~SaleItemData() override = default;

    SALEITEMDATA_FIELDS(RECORD_DECLARE_FIELD)
};

}  // namespace sClient

class Equipe : public sClient::Item, public EquipeAble, public SelectObjectData, public IllustrationData {
public:
    Equipe() = default;
    ~Equipe() override = default;

    // A new piece (one reference, owned by the caller) with a copy of the template fields.
    Equipe* clone() override;

    EQUIPE_FIELDS(RECORD_DECLARE_FIELD)
};
