/*
 * Fills and runs the arena's two kinds of award row on one shared base, which binds the scene
 * file's nodes and routes presses to each row's own handlers. updateCell() takes a record, works
 * out the texts, picture and button look from it, and stores the type and id that the info pop-up
 * needs later. The press handlers test the conditions themselves before sending, because a dimmed
 * button still reacts. Cells are reused for other records, so a fill has to overwrite or hide what
 * the last one left.
 */
#include "Classes/ui/panel/jingjichang/LingJiangLayer.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ArenaManager.h"
#include "Classes/main/manager/ControllerSupport.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/jingjichang/ArenaAwards.h"
#include "Classes/ui/panel/jingjichang/ArenaListOwner.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"

using engine::CCNode;
using engine::CCObject;

// Expands to two arguments, the short name and a longer one: "des" gives "des" and
// "Classes/ui/panel/jingjichang/LingJiangLayer des". The argument must be a string literal, since
// the longer name is made by joining adjacent literals.
#define AWARD_ROW_MEMBER(text) text, "Classes/ui/panel/jingjichang/LingJiangLayer " text

namespace {

const char* const kAwardHeadFolder = "image/element/character/renwu/";
const engine::ccColor3B kEnabledCaption{255, 233, 155};
const engine::ccColor3B kDisabledCaption{207, 207, 207};
// The top award's companion and the first-achievement awards' item.
const char* const kTopAwardCompanion = "10117";
const char* const kFirstAwardItem = "40004";
constexpr int kFirstAchievedIds[2] = {27, 28};

// Points are held as text and must be compared as numbers: as strings, "90" would rank above
// "100".
int pointsOf(const std::string& text) {
    return engine::c_atoi(text.c_str());
}

// Answers null when the cell has no panel or its panel is not an ArenaListOwner, so callers must
// test the result.
ArenaListOwner* ownerOf(CCPanel* panel) {
    return dynamic_cast<ArenaListOwner*>(panel);
}

}  // namespace

// ---- The members both rows share ----

ArenaAwardRowBase::~ArenaAwardRowBase() {
    toolkit::releaseMembers(
        {m_pName, m_pDes, m_pHead, m_pCaption, m_pMenu, m_pIconBG, m_pBtn, m_pGetSprite, m_pFragment});
}

bool ArenaAwardRowBase::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, AWARD_ROW_MEMBER("name"), node, m_pName) ||
           bindMember(name, AWARD_ROW_MEMBER("des"), node, m_pDes) ||
           bindMember(name, AWARD_ROW_MEMBER("head"), node, m_pHead) ||
           bindMember(name, AWARD_ROW_MEMBER("fl1"), node, m_pCaption) ||
           bindMember(name, AWARD_ROW_MEMBER("m1"), node, m_pMenu) ||
           bindMember(name, AWARD_ROW_MEMBER("m_sIconBG"), node, m_pIconBG) ||
           bindMember(name, AWARD_ROW_MEMBER("m_pBtn"), node, m_pBtn) ||
           bindMember(name, AWARD_ROW_MEMBER("m_sGetSprite"), node, m_pGetSprite) ||
           bindMember(name, AWARD_ROW_MEMBER("fragmentSprite"), node, m_pFragment);
}

engine::SEL_MenuHandler ArenaAwardRowBase::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    // Both handlers are virtual, so a pointer taken through the base still reaches the override of
    // the actual row, and one resolver serves both kinds.
    if (std::strcmp(name, "fun") == 0) return menu_selector(ArenaAwardRowBase::fun);
    if (std::strcmp(name, "callBackIcon") == 0) return menu_selector(ArenaAwardRowBase::callBackIcon);
    return nullptr;
}

engine::extension::SEL_CCControlHandler ArenaAwardRowBase::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void ArenaAwardRowBase::showPicture(const std::string& image, const std::string& qualityFrame) {
    if (m_pHead != nullptr) {
        // friend001_b.png stands second in the list, as the fallback for a picture without a
        // frame; the head is hidden when setFrameFirstOf() answers false or no picture is named.
        const bool shown = !image.empty() && screenkit::setFrameFirstOf(m_pHead, {image, "friend001_b.png"});
        m_pHead->setVisible(shown);
    }
    if (m_pIconBG != nullptr && !qualityFrame.empty()) screenkit::setNormalFrameFirstOf(m_pIconBG, {qualityFrame});
}

void ArenaAwardRowBase::setButtonEnabled(bool enabled) {
    screenkit::setActionable(m_pBtn, m_pCaption, enabled, screenkit::ButtonLook::numbered("005"));
    if (m_pCaption != nullptr) m_pCaption->setColor(enabled ? kEnabledCaption : kDisabledCaption);
}

void ArenaAwardRowBase::saveListOffset() {
    if (ArenaListOwner* owner = ownerOf(m_pPanel)) owner->saveTableOffset();
}

// ---- The point exchange's row ----

LingJiangLayer* LingJiangLayer::create() {
    return panelCreate<LingJiangLayer>();
}

bool LingJiangLayer::init() {
    if (!TableCell::init()) return false;
    m_sCount = "0";
    m_sQuality = "0";
    m_sIconCode = "0";
    m_nImageKind = 1;
    m_bShowFragment = false;
    return true;
}

void LingJiangLayer::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(0);
    // The caption text is the same for every award of this row, so it is set once here and not in
    // updateCell().
    if (m_pCaption != nullptr) m_pCaption->setString(LangMgr::getInstance()->getText(657).c_str());
    if (m_pGetSprite != nullptr) m_pGetSprite->setVisible(false);
    if (m_pFragment != nullptr) m_pFragment->setVisible(false);
}

void LingJiangLayer::updateCell(CCObject* record) {
    // A record of another type leaves m_pAward null, which makes fun() and callBackIcon() return
    // at once; the labels are not touched.
    m_pAward = dynamic_cast<ArenaPointAward*>(record);
    if (m_pAward == nullptr) return;
    parseAward(m_pAward->configText);
    setButtonEnabled(pointsOf(ArenaManager::getInstance()->arenapoints) >= pointsOf(m_pAward->points));
}

void LingJiangLayer::parseAward(const std::string& configText) {
    // Award type, template id and count, in that order. With 7, 40004 and 3 the row looks up item
    // "40004" and its name label ends in "X3". Starting from zero matters because type 0 falls
    // into the default case and shows no award.
    int numbers[3] = {0, 0, 0};
    GameHelper::splitColonInts(configText, numbers);
    m_sCount = std::to_string(numbers[2]);
    // Cleared before the switch because only case 2 sets them; a row reused after a companion
    // would otherwise keep the fragment mark and the companion frame.
    m_bCompanion = false;
    m_bShowFragment = false;
    m_nAwardType = numbers[0];
    m_sAwardId = std::to_string(numbers[1]);

    LangMgr* lang = LangMgr::getInstance();
    std::string awardName;
    bool known = true;
    bool countsInDescription = true;
    switch (m_nAwardType) {
        case 2: {
            Character* npc = PersonManager::getInstance()->getNpcData(m_sAwardId);
            // The flags and picture fields are written only after the lookup succeeds, so a
            // missing companion reaches the reset below with m_bCompanion still false and gets the
            // ordinary quality frame.
            if (npc == nullptr) {
                known = false;
                break;
            }
            awardName = npc->name + lang->getText(94);
            m_sQuality = npc->quality;
            m_sIconCode = npc->code;
            m_nImageKind = 3;
            m_bCompanion = true;
            m_bShowFragment = true;
            break;
        }
        case 3: {
            auto* magic = ItemManager::getInstance()->getMagicData(m_sAwardId);
            if (magic == nullptr) {
                known = false;
                break;
            }
            awardName = magic->name;
            m_sQuality = magic->quality;
            m_sIconCode = magic->code;
            m_nImageKind = 1;
            break;
        }
        case 5: {
            auto* equip = ItemManager::getInstance()->getEquipData(m_sAwardId);
            if (equip == nullptr) {
                known = false;
                break;
            }
            awardName = equip->name;
            m_sQuality = equip->quality;
            m_sIconCode = equip->code;
            m_nImageKind = 1;
            break;
        }
        case 7:
        case 101:
        case 105:
        case 106: {
            auto* item = ItemManager::getInstance()->getItemData(m_sAwardId);
            if (item == nullptr) {
                known = false;
                break;
            }
            awardName = item->name;
            m_sQuality = item->quality;
            m_sIconCode = item->code;
            m_nImageKind = 1;
            countsInDescription = false;
            break;
        }
        default:
            known = false;
            break;
    }

    std::string description;
    if (known) {
        // For 3 pieces at 50 points this joins text 533, "50", text 297, "3", text 253 and the
        // name; the item types leave out text 253. It reads m_pAward, so updateCell() has to
        // assign that before calling.
        description = lang->getText(533) + m_pAward->points + lang->getText(297) + m_sCount;
        if (countsInDescription) description += lang->getText(253);
        description += awardName;
    } else {
        // Nothing of the previous row's award may stay on this one.
        CCLog("LingJiangLayer: award type %d (%s) cannot be shown", m_nAwardType, m_sAwardId.c_str());
        m_sQuality = "0";
        m_sIconCode = "0";
        m_nImageKind = 1;
    }
    if (m_pName != nullptr) m_pName->setString((awardName + "X" + m_sCount).c_str());
    if (m_pDes != nullptr) m_pDes->setString(description.c_str());
    const std::string frame =
        m_bCompanion ? GameHelper::getQualityBg20(m_sQuality) : GameHelper::getQualityBgFromString(m_sQuality);
    // An unknown award passes an empty picture name, which makes showPicture() hide the head,
    // while the frame chosen for quality "0" is still passed on.
    showPicture(known ? GameHelper::getCharacterImage(m_nImageKind, m_sIconCode, kAwardHeadFolder) : std::string(), frame);
    if (m_pFragment != nullptr) m_pFragment->setVisible(m_bShowFragment);
}

void LingJiangLayer::fun(CCObject*) {
    // A true answer from isClickValid() ends the handler: it marks a press that is to be ignored.
    if (isClickValid() || m_pAward == nullptr) return;
    if (pointsOf(ArenaManager::getInstance()->arenapoints) < pointsOf(m_pAward->points)) {
        screenkit::refuse(289);
        return;
    }
    // Saved before sending, so that the place is already on record when the list is redrawn.
    saveListOffset();
    screenkit::Command("ConvertArenaPoints").id(m_pAward->id).send();
}

void LingJiangLayer::callBackIcon(CCObject*) {
    if (isClickValid() || m_pAward == nullptr) return;
    GameHelper::showTemplateInfo(m_nAwardType, m_sAwardId, 2);
}

// ---- The rank award's row ----

RankAwardCell* RankAwardCell::create() {
    return panelCreate<RankAwardCell>();
}

bool RankAwardCell::init() {
    if (!TableCell::init()) return false;
    m_bCanTake = false;
    m_bTaken = false;
    return true;
}

void RankAwardCell::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(0);
    if (m_pFragment != nullptr) m_pFragment->setVisible(false);
}

// Undoes applyTakenLook() on a reused cell; the button's enabled look is left to the
// setButtonEnabled() call that may follow.
void RankAwardCell::applyBaseLook() {
    if (m_pBtn != nullptr) m_pBtn->setVisible(true);
    if (m_pCaption != nullptr) {
        m_pCaption->setVisible(true);
        m_pCaption->setString(LangMgr::getInstance()->getText(520).c_str());
    }
    if (m_pGetSprite != nullptr) m_pGetSprite->setVisible(false);
}

void RankAwardCell::applyTakenLook() {
    if (m_pBtn != nullptr) m_pBtn->setVisible(false);
    if (m_pCaption != nullptr) m_pCaption->setVisible(false);
    if (m_pGetSprite != nullptr) m_pGetSprite->setVisible(true);
}

// Looks up both states by row index. A taken award wins over a reached one, and the early return
// then leaves m_bCanTake as it was, so m_bCanTake counts only while m_bTaken is false.
void RankAwardCell::applyBitLook(int rowIndex) {
    ArenaManager* arenas = ArenaManager::getInstance();
    if (arena::arenaAwardState(arenas->arenaawardtookstatus, rowIndex)) {
        applyTakenLook();
        m_bTaken = true;
        return;
    }
    m_bCanTake = arena::arenaAwardState(arenas->arenaawardactivated, rowIndex);
    setButtonEnabled(m_bCanTake);
}

void RankAwardCell::showTemplate(bool companion, const std::string& templateId, int nameText, int descriptionText) {
    // A code that stays empty means the template was not found: the picture is hidden and the
    // frame falls back to quality "0", but both labels are still written.
    std::string code;
    std::string quality = "0";
    if (companion) {
        if (Character* npc = PersonManager::getInstance()->getNpcData(templateId)) {
            code = npc->code;
            quality = npc->quality;
        }
    } else if (auto* item = ItemManager::getInstance()->getItemData(templateId)) {
        code = item->code;
        quality = item->quality;
    }
    LangMgr* lang = LangMgr::getInstance();
    if (m_pName != nullptr) m_pName->setString(lang->getText(nameText).c_str());
    if (m_pDes != nullptr) m_pDes->setString(lang->getText(descriptionText).c_str());
    showPicture(code.empty() ? std::string() : GameHelper::getCharacterImage(3, code, kAwardHeadFolder),
                companion ? GameHelper::getQualityBg20(quality) : GameHelper::getQualityBgFromString(quality));
}

void RankAwardCell::updateCell(CCObject* record) {
    auto* row = dynamic_cast<arena::RankAwardRow*>(record);
    if (row == nullptr) {
        // Minus one switches off both press handlers, which test for a negative index.
        m_nRowIndex = -1;
        return;
    }
    m_nRowIndex = row->rowIndex();
    applyBaseLook();
    m_bTaken = false;
    m_bShowFragment = false;

    if (m_nRowIndex == 0) {
        Person* person = controllers::currentPerson();
        const bool canTakeTop = person != nullptr && person->getcantakearenatopaward();
        // Yesterday's first place with nothing left to take counts as taken. Rank 1 without a
        // claim shows the mark, rank 5 without a claim a dimmed button, and an open claim an
        // enabled button whatever the rank.
        if (ArenaManager::getInstance()->yesterdayarenarank == 1 && !canTakeTop) {
            applyTakenLook();
        } else {
            setButtonEnabled(canTakeTop);
        }
        showTemplate(true, kTopAwardCompanion, 346, 170);
        m_nIconType = 10;
        m_sIconId = kTopAwardCompanion;
        m_bShowFragment = true;
    } else if (m_nRowIndex == 1 || m_nRowIndex == 2) {
        showTemplate(false, kFirstAwardItem, 192, m_nRowIndex == 1 ? 306 : 547);
        m_nIconType = 7;
        m_sIconId = kFirstAwardItem;
        applyBitLook(m_nRowIndex);
    } else {
        RewardRankData* data = row->award();
        AwardV* award = data != nullptr ? GameHelper::createAwardV(data->awardStr) : nullptr;
        if (award != nullptr) {
            if (m_pName != nullptr) m_pName->setString((award->name + "X" + award->count).c_str());
            showPicture(award->image, award->frame);
            m_nIconType = award->type;
            m_sIconId = award->id;
            // The award is given back only after its last field is read; m_sIconId is a string of
            // its own and outlives it.
            award->release();
        } else {
            CCLog("RankAwardCell: row %d has no award to show", m_nRowIndex);
            if (m_pName != nullptr) m_pName->setString("");
            showPicture(std::string(), GameHelper::getQualityBgFromString("0"));
            m_nIconType = 0;
            m_sIconId.clear();
        }
        if (m_pDes != nullptr) m_pDes->setString(data != nullptr ? data->rankingDepict.c_str() : "");
        applyBitLook(m_nRowIndex);
    }
    if (m_pFragment != nullptr) m_pFragment->setVisible(m_bShowFragment);
}

void RankAwardCell::fun(CCObject*) {
    if (isClickValid() || m_nRowIndex < 0) return;
    if (m_nRowIndex == 0) {
        Person* person = controllers::currentPerson();
        // The top award does not use m_bTaken or m_bCanTake; the person is asked again at the
        // press, and a missing person counts as having no claim.
        if (person == nullptr || !person->getcantakearenatopaward()) {
            screenkit::refuse(268);
            return;
        }
        saveListOffset();
        screenkit::Command("TakeTopArenaAward").send();
        return;
    }
    // Tested before m_bCanTake, which may date from an earlier fill when the award is taken.
    if (m_bTaken) {
        screenkit::refuse(67);
        return;
    }
    if (!m_bCanTake) {
        screenkit::refuse(524);
        return;
    }
    // Row 1 gives 27 and row 2 gives 28; the table's rows count from 1, so row 3 gives 1 and row
    // 10 gives 8.
    const int id = m_nRowIndex <= 2 ? kFirstAchievedIds[m_nRowIndex - 1] : m_nRowIndex - 2;
    saveListOffset();
    screenkit::Command("RetrieveFirstAchievedArenaAward").num(id).send();
}

void RankAwardCell::callBackIcon(CCObject*) {
    if (isClickValid() || m_nRowIndex < 0) return;
    GameHelper::showTemplateInfo(m_nIconType, m_sIconId, 2);
}
