// The GameHelper operations on awards that build no node: award strings, display records and
// views, the award notices of server replies, and the info pop-up requests.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstring>
#include <new>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/HorseManager.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/base/ccCArray.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"
#include "engine/support/Saturate.h"

namespace {

const char kRenwuDir[] = "image/element/character/renwu/";
constexpr size_t kReservedAwards = 1024;
const char kMissingTemplate[] = "配置表里没有该数据";

std::string text(int langId) { return LangMgr::getInstance()->getText(langId); }

// Calls `use` with each piece of `text` between separators, empty pieces skipped; stops
// early when `use` answers false.
template <typename Use>
void forEachPiece(std::string_view text, char separator, Use&& use) {
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start && !use(text.substr(start, end - start))) return;
        start = end + 1;
    }
}

// One award field, [p, end), read as C atof reads it, truncated toward zero and saturated.
// The text goes on after `end` with a separator (':' or '|') or its terminating zero, and no
// number can take either, so strtod reads the field in place and stops where it ends.
int readField(const char* p, const char* end) {
    // A plain decimal of up to nine digits, the usual field, is exact as an int.
    const char* q = p;
    const bool negative = q < end && *q == '-';
    if (negative) ++q;
    const char* digits = q;
    int value = 0;
    while (q < end && q - digits < 9 && static_cast<unsigned char>(*q - '0') < 10) value = value * 10 + (*q++ - '0');
    if (q == end && q > digits) return negative ? -value : value;
    return engine::truncToInt(engine::c_strtod(p));
}

// Up to three fields of one award string into numbers[0..2], empty fields skipped.
void readAwardNumbers(std::string_view award, int numbers[3]) {
    int stored = 0;
    forEachPiece(award, ':', [&](std::string_view field) {
        numbers[stored++] = readField(field.data(), field.data() + field.size());
        return stored < 3;
    });
}

// Decimal text of a number into a string, without a temporary string.
void assignDecimal(std::string& target, int64_t value) {
    char digits[24];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    target.assign(digits, written.ptr);
}

// Sets a text field of a record this reading made, whose text fields are still empty.  Most
// award texts are short (names, codes, grades, ids, counts): for those the field is made anew
// in place, kShortBlock bytes long from a constant block, the text is stored over it with a
// few fixed-size moves, and the field is cut to the text's length.  All of that is inlined
// register moves, where an assignment is an out-of-line call that checks what the field
// holds and then calls memcpy.  A longer text goes into a buffer a freed record left, when
// the thread keeps one, instead of a new allocation.
constexpr size_t kShortBlock = AwardData::kShortText;  // no string keeps less inside itself
constexpr char kBlankBlock[kShortBlock + 1] = "               ";

__attribute__((flatten)) inline void setText(std::string& field, std::string_view text) {
    const size_t size = text.size();
    if (size > kShortBlock) {
        AwardData::setLongText(field, text);
        return;
    }
    const char* from = text.data();
    field.~basic_string();
    ::new (static_cast<void*>(&field)) std::string(kBlankBlock, kShortBlock);  // kept inside: cannot throw
    char* to = field.data();
    if (size >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + size - 4, from + size - 4, 4);
    } else if (size > 0) {
        to[0] = from[0];
        to[size / 2] = from[size / 2];
        to[size - 1] = from[size - 1];
    }
    field.erase(size);
}

// Sets a record's text field to the decimal text of `value`.
__attribute__((flatten)) inline void setDecimal(std::string& field, int64_t value) {
    char digits[24];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, value);
    setText(field, std::string_view(digits, static_cast<size_t>(written.ptr - digits)));
}

// A new display record.  Every field has its initialiser, so nothing is zeroed first.
AwardData* newRecord(int type) {
    auto* record = new AwardData;
    record->type = type;
    return record;
}

// Hands the creator's reference of a new record to the array, which then holds the only
// reference, as addObject followed by release would leave it.
void appendAdopting(engine::CCArray* array, AwardData* record) {
    if (array->data->num == array->data->max) engine::ccArrayEnsureExtraCapacity(array->data, 1);
    array->data->arr[array->data->num++] = record;
}

// The template rows and language texts one reading of awards asks for, each looked up once
// however often the awards repeat it.  The tables do not change while awards are read.
class AwardLookups {
public:
    WuGong* magic(int64_t id) { return static_cast<WuGong*>(row(kMagic, id)); }
    Equipe* equip(int64_t id) { return static_cast<Equipe*>(row(kEquip, id)); }
    HorseData* horse(int64_t id) { return static_cast<HorseData*>(row(kHorse, id)); }
    sClient::Item* item(int64_t id) { return static_cast<sClient::Item*>(row(kItem, id)); }
    Character* npc(int64_t id) { return static_cast<Character*>(row(kNpc, id)); }
    // The companion template of exactly this id, without the fallback template.
    Character* exactNpc(int64_t id) { return static_cast<Character*>(row(kExactNpc, id)); }

    // Language text `langId`, asked for at its first use only (an absent text logs then).
    const std::string& text(int langId) {
        for (size_t i = 0; i < textCount_; ++i) {
            if (textIds_[i] == langId) return texts_[i];
        }
        if (textCount_ == kTexts) {
            spareText_ = ::text(langId);
            return spareText_;
        }
        textIds_[textCount_] = langId;
        texts_[textCount_] = ::text(langId);
        return texts_[textCount_++];
    }

private:
    enum Kind { kMagic, kEquip, kHorse, kItem, kNpc, kExactNpc };
    static constexpr size_t kRows = 16;
    static constexpr size_t kTexts = 16;

    struct Row {
        Kind kind;
        int64_t id;
        void* row;
    };

    void* row(Kind kind, int64_t id) {
        for (size_t i = 0; i < rowCount_; ++i) {
            if (rows_[i].kind == kind && rows_[i].id == id) return rows_[i].row;
        }
        std::string key;
        assignDecimal(key, id);
        void* found = fetch(kind, key);
        if (rowCount_ < kRows) rows_[rowCount_++] = Row{kind, id, found};
        return found;
    }

    static void* fetch(Kind kind, const std::string& id) {
        switch (kind) {
            case kMagic: return ItemManager::getInstance()->getMagicData(id);
            case kEquip: return ItemManager::getInstance()->getEquipData(id);
            case kHorse: return HorseManager::getInstance()->getHorseData(id);
            case kItem: return ItemManager::getInstance()->getItemData(id);
            case kNpc: return PersonManager::getInstance()->getNpcData(id);
            case kExactNpc: {
                Character* row = PersonManager::getInstance()->getNpcData(id);
                return row && row->typeID == id ? row : nullptr;
            }
        }
        return nullptr;
    }

    Row rows_[kRows];
    size_t rowCount_ = 0;
    int textIds_[kTexts];
    std::string texts_[kTexts];
    size_t textCount_ = 0;
    std::string spareText_;

public:
    // A template's name followed by `tail` and `number` (a soul's or a fragment's name),
    // joined at its first use: `row` and `key` name it.
    const std::string& joinedName(const void* row, int32_t key, std::string_view head, std::string_view tail,
                                  std::string_view number = {}) {
        for (size_t i = 0; i < joinedCount_; ++i) {
            if (joined_[i].row == row && joined_[i].key == key) return joined_[i].text;
        }
        std::string& text = joinedCount_ < kJoined ? joined_[joinedCount_].text : spareJoined_;
        if (joinedCount_ < kJoined) joined_[joinedCount_++] = {row, key, std::string()};
        text.reserve(head.size() + tail.size() + number.size());
        text.assign(head).append(tail).append(number);
        return text;
    }

private:
    static constexpr size_t kJoined = 16;
    struct Joined {
        const void* row;
        int32_t key;
        std::string text;
    };
    Joined joined_[kJoined];
    size_t joinedCount_ = 0;
    std::string spareJoined_;
};

// name (the template's, or the one given), code, quality, description and id from a template
// (its "id" column is typeID), into a record this reading made.
template <typename Template>
void copyTemplate(AwardData* record, const Template* row, const std::string* name = nullptr) {
    setText(record->name, name ? *name : row->name);
    setText(record->code, row->code);
    setText(record->quality, row->quality);
    setText(record->description, row->description);
    setText(record->id, row->typeID);
}

// The template of an item-look award type, through the lookups with their fallbacks; false
// when even the fallback is missing.
bool fillItemLook(AwardData* record, int type, int64_t id, AwardLookups& lookups) {
    switch (type) {
        case 3:
            if (WuGong* row = lookups.magic(id)) {
                copyTemplate(record, row);
                return true;
            }
            return false;
        case 5:
            if (Equipe* row = lookups.equip(id)) {
                copyTemplate(record, row);
                return true;
            }
            return false;
        case 8:
            // The mount template itself: a temporary copy of it would show the same fields.
            if (HorseData* row = lookups.horse(id)) {
                copyTemplate(record, row);
                return true;
            }
            return false;
        default:
            if (sClient::Item* row = lookups.item(id)) {
                copyTemplate(record, row);
                return true;
            }
            return false;
    }
}

// Appends the display record of one award string (see parseAward).
void parseOneAward(engine::CCArray* array, std::string_view award, AwardLookups& lookups) {
    int numbers[3] = {0, 0, 0};
    readAwardNumbers(award, numbers);
    CCLog("m_fData==%f,%f,%f", static_cast<double>(numbers[0]), static_cast<double>(numbers[1]),
          static_cast<double>(numbers[2]));
    const int type = numbers[0] < 0 ? 0 : numbers[0];
    if (array == nullptr) return;

    AwardData* record = newRecord(type);
    bool filled = false;
    switch (type) {
        case 3:
        case 5:
        case 7:
        case 8:
            filled = fillItemLook(record, type, numbers[1], lookups);
            setDecimal(record->count, numbers[2]);
            break;
        case 2:
        case 10:
            if (Character* row = lookups.npc(numbers[1])) {
                copyTemplate(record, row);
                filled = true;
            }
            setDecimal(record->count, numbers[2]);
            setText(record->iconStyle, "0");
            record->isSoul = type == 2;
            break;
        case 101:
            setText(record->name, lookups.text(570));
            setText(record->code, "item026");
            setText(record->quality, "ic_004.png");
            setText(record->description, lookups.text(278));
            setDecimal(record->count, numbers[1]);  // the second field is the amount
            filled = true;
            break;
        default:
            break;
    }
    record->displayMode = 0;
    if (filled) {
        appendAdopting(array, record);
    } else {
        record->release();
    }
}

bool isItemLike(int type) { return type == 7 || type == 101 || type == 104 || type == 105 || type == 106 || type == 109; }

// Fills a view's picture, name, quality, frame and description from a template.
template <typename Template>
void viewFromTemplate(AwardV* view, const Template* row, int imageKind) {
    view->image = GameHelper::getCharacterImage(imageKind, row->code, kRenwuDir);
    view->name = row->name;
    view->quality = row->quality;
    view->frame = GameHelper::getQualityBgFromString(row->quality);
    view->description = row->description;
}

void post(const char* name, engine::CCObject* object) {
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(name, object);
}

}  // namespace

void GameHelper::splitColonInts(const std::string& award, int numbers[3]) {
    readAwardNumbers(award, numbers);
}

void GameHelper::parseAward(engine::CCArray* array, const std::string& award) {
    AwardLookups lookups;
    parseOneAward(array, award, lookups);
}

void GameHelper::parseAwardList(engine::CCArray* array, const std::string& list) {
    int index = 0;
    forEachPiece(list, '|', [&](std::string_view award) {
        // A piece longer than a log line is cut there anyway.
        const int shown = static_cast<int>(award.size() < engine::kLogMessageLimit ? award.size() : engine::kLogMessageLimit);
        CCLog("第%d个奖励==%.*s", index++, shown, award.data());
        return true;
    });
    AwardLookups lookups;
    forEachPiece(list, '|', [&](std::string_view award) {
        parseOneAward(array, award, lookups);
        return true;
    });
}

AwardV* GameHelper::createAwardV(const std::string& award) {
    if (award.empty() || award == "0") return nullptr;
    auto* view = new AwardV();
    int numbers[3] = {0, 0, 0};
    splitColonInts(award, numbers);
    const int type = numbers[0];
    const std::string id = std::to_string(numbers[1]);
    view->count = std::to_string(numbers[2]);
    view->id = id;
    view->type = type;

    ItemManager* items = ItemManager::getInstance();
    if (type == 2 || type == 10) {
        if (Character* row = PersonManager::getInstance()->getNpcData(id)) {
            viewFromTemplate(view, row, 3);
            if (type == 2) {
                view->nameSuffix = text(94);
                view->frame = getQualityBg20(row->quality);
                view->isSoul = true;
            }
        }
    } else if (type == 3) {
        if (WuGong* row = items->getMagicData(id)) viewFromTemplate(view, row, 1);
    } else if (type == 5) {
        if (Equipe* row = items->getEquipData(id)) viewFromTemplate(view, row, 1);
    } else if (type == 8) {
        if (HorseData* row = HorseManager::getInstance()->getHorseData(id)) viewFromTemplate(view, row, 1);
    } else if (isItemLike(type)) {
        if (sClient::Item* row = items->getItemData(id)) viewFromTemplate(view, row, 1);
    }
    return view;
}

std::string GameHelper::makeAwardString(int type, const std::string& id, int count) {
    return std::to_string(type) + ":" + id + ":" + std::to_string(count);
}

engine::CCArray* GameHelper::getAward(const AwardList& awards, engine::CCArray* array) {
    if (array == nullptr) return array;
    // Room for a record per award at once, instead of growing the array step by step (up to
    // kReservedAwards: a long list of awards that make no record reserves no more).
    const size_t reserved = std::min(static_cast<size_t>(awards.size()), kReservedAwards);
    engine::ccArrayEnsureExtraCapacity(array->data, static_cast<unsigned int>(reserved));
    AwardLookups lookups;
    for (const Q7::Protocol::Award& award : awards) {
        const Q7::Protocol::ShadowEntity& shadow = award.shadowentity();
        const int type = award.entitytype();
        const int64_t typeId = shadow.typeid_();

        AwardData* record = newRecord(type);
        bool listed = true;
        bool found = false;
        switch (type) {
            case 2: {
                CCLog("getAward EntitySpirit se.typeid_()===%lld", static_cast<long long>(typeId));
                // The companion template of exactly this id: a soul has no fallback.  (The
                // template gives the same fields as a soul record made from it.)
                if (Character* row = lookups.exactNpc(typeId)) {
                    copyTemplate(record, row, &lookups.joinedName(row, INT32_MIN, row->name, lookups.text(94)));
                    setDecimal(record->count, shadow.count());
                    setText(record->iconStyle, "0");
                    record->isSoul = true;
                    found = true;
                }
                break;
            }
            case 3:
                found = fillItemLook(record, 3, typeId, lookups);
                setText(record->count, "1");
                break;
            case 5:
            case 8:
                found = fillItemLook(record, type, typeId, lookups);
                setDecimal(record->count, shadow.count());
                break;
            case 7:
            case 101:
            case 104:
            case 105:
            case 106:
            case 109:
                found = fillItemLook(record, 7, typeId, lookups);
                setDecimal(record->count, shadow.count());
                break;
            case 10: {
                const int64_t npcId = award.npc().typeid_();
                if (Character* row = lookups.npc(npcId)) {
                    CCLog("新增伙伴，name==%s，newNpc==%lld", row->name.c_str(), static_cast<long long>(npcId));
                    copyTemplate(record, row);
                    setText(record->count, "1");
                    setText(record->iconStyle, "0");
                    found = true;
                }
                break;
            }
            case 12: {
                // The 64-bit fragment id read as a 32-bit number: weapon id × 10 + fragment − 1.
                const int32_t t = static_cast<int32_t>(static_cast<uint32_t>(typeId));
                const int32_t weapon = t / 10;
                const int32_t fragment = t % 10 + 1;
                CCLog("获得碎片奖励，typeid＝＝%d,碎片%d", weapon, fragment);
                if (WuGong* row = lookups.magic(weapon)) {
                    char digits[12];
                    const char* end = std::to_chars(digits, digits + sizeof digits, fragment).ptr;
                    const std::string_view number(digits, static_cast<size_t>(end - digits));
                    copyTemplate(record, row, &lookups.joinedName(row, fragment, row->name, lookups.text(308), number));
                    setDecimal(record->count, shadow.count());
                    found = true;
                }
                break;
            }
            case 102:
            case 103:
            case 107:
            case 108:
            case 110: {
                struct Fixed {
                    int type, name;
                    const char* code;
                    int description;
                    bool carriesId;
                };
                static const Fixed kFixed[] = {{102, 124, "", 255, true},
                                               {103, 151, "", 569, false},
                                               {107, 538, "ic_013.png", 45, false},
                                               {108, 33, "ic_013.png", 578, false},
                                               {110, 413, "ic_013.png", 201, true}};
                for (const Fixed& row : kFixed) {
                    if (row.type != type) continue;
                    setText(record->name, lookups.text(row.name));
                    setText(record->code, row.code);
                    setText(record->quality, "ic_004.png");
                    setText(record->description, lookups.text(row.description));
                    setDecimal(record->count, shadow.count());
                    if (row.carriesId) setDecimal(record->id, typeId);
                    record->displayMode = 1;
                }
                found = true;
                break;
            }
            default:
                listed = false;
                break;
        }
        if (found) {
            appendAdopting(array, record);
            continue;
        }
        if (listed) CCLog("%s", kMissingTemplate);
        record->release();
    }
    return array;
}

void GameHelper::takeAwards(const AwardList& awards, engine::CCArray* array, int kind) {
    engine::CCArray* list = array;
    if (list) {
        list->retain();
    } else {
        list = new engine::CCArray();
    }
    getAward(awards, list);
    if (kind == 0) post("UIGetAwardRemind", list);
    if (kind == 1) post("UIReturnGiftTaken", list);
    list->release();
}

void GameHelper::showTemplateInfo(int type, const std::string& id, int npcInfoMode) {
    PersonManager* persons = PersonManager::getInstance();
    switch (type) {
        case 2:
            persons->setInfoMode(3);
            persons->setInfoNpcId(id);
            engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIShowNPCInfo");
            return;
        case 10:
            persons->setInfoMode(npcInfoMode);
            persons->setInfoNpcId(id);
            engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIShowNPCInfo");
            return;
        case 3: post("UIShowTemplateMagicInfo", engine::CCString::create(id)); return;
        case 5: post("UIShowTemplateEquipeInfo", engine::CCString::create(id)); return;
        case 8: post("UIShowTemplateHorseInfo", engine::CCString::create(id)); return;
        case 7: {
            const int number = engine::c_atoi(id.c_str());
            if (number >= 40001 && number <= 40005) return;  // these items have no info pop-up
            sClient::Item* row = ItemManager::getInstance()->getItemData(id);
            if (!row) return;
            if (row->awardToString.size() > 1) {
                post("UIVIPAwardList", engine::CCString::create(row->awardToString));
            } else {
                post("UIShowTemplateItemInfo", engine::CCString::create(id));
            }
            return;
        }
        default: return;
    }
}

std::string GameHelper::getQualityText(const std::string& grade) {
    static const int kTexts[] = {234, 206, 109, 9, 16, 339};
    int g = engine::c_atoi(grade.c_str());
    if (g < 0) g = 0;
    if (g > 5) g = 5;
    return text(kTexts[g]);
}
