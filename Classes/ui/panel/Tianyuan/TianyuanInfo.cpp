/*
 * Shows the details of one collection record: up to eight companions and two awards, each drawn
 * into nodes bound by name from the scene file. Binding comes first; updateCell then stores the
 * record and fills every slot from it. The button callbacks read the same stored record later and
 * pass the chosen id and type to the template view. Companion buttons are tagged from 0 and award
 * buttons from 1. The record is held as a bare pointer, so it must stay alive until another
 * updateCell replaces it.
 */
#include "Classes/ui/panel/Tianyuan/TianyuanInfo.h"

#include <cstdlib>
#include <cstring>

#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TaskRows.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/ui/kit/Views.h"
#include "engine/base/CCDirector.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/touch/CCTouchDispatcher.h"

namespace {

constexpr int kMenuPriority = -200;
constexpr int kCellPriority = -210;
constexpr int kCountText = 179;
constexpr size_t kCountBytes = 49;
constexpr const char* kEmptyQuality = "ic_003.png";
constexpr const char* kDirectory = "image/element/character/renwu/";
// The id of an empty slot. It is a lasting object because companionId returns a reference, which
// must not point at a temporary.
const std::string kNone = "0";

// The position in these two tables is the slot number. Buttons count from 0 and nodes from 1, so
// slot 0 pairs "m_pIconBtn0" with "node1".
const char* const kIconBtnNames[TianyuanInfo::kCompanions] = {"m_pIconBtn0", "m_pIconBtn1", "m_pIconBtn2",
                                                               "m_pIconBtn3", "m_pIconBtn4", "m_pIconBtn5",
                                                               "m_pIconBtn6", "m_pIconBtn7"};
const char* const kNodeNames[TianyuanInfo::kCompanions] = {"node1", "node2", "node3", "node4",
                                                           "node5", "node6", "node7", "node8"};

// The image code and quality of an award's template, for the types that have one.
bool awardLook(int type, const std::string& id, std::string& code, std::string& quality) {
    ItemManager* items = ItemManager::getInstance();
    // The code and quality are written only when a template is found. On false both strings stay
    // as the caller passed them.
    switch (type) {
        // Types 3 and 12 are looked up in the same table.
        case 3:
        case 12:
            if (WuGong* magic = items->getMagicData(id)) {
                code = magic->code;
                quality = magic->quality;
                return true;
            }
            return false;
        case 5:
            if (Equipe* equip = items->getEquipData(id)) {
                code = equip->code;
                quality = equip->quality;
                return true;
            }
            return false;
        case 7:
            if (sClient::Item* item = items->getItemData(id)) {
                code = item->code;
                quality = item->quality;
                return true;
            }
            return false;
        // Types not listed here, and listed ones whose id is unknown, both end in false, and
        // showAwardIcon then uses the empty award picture.
        default:
            return false;
    }
}

}  // namespace

TianyuanInfo* TianyuanInfo::create() { return panelCreate<TianyuanInfo>(); }

TianyuanInfo::~TianyuanInfo() {
    CCLog("进入了taskinfo 的析构函数");
    toolkit::releaseMembers({m_pNPCMenu, m_pAwardMenu});
    for (engine::CCMenuItemImage*& button : m_iconBtns) toolkit::releaseMembers({button});
    for (engine::CCMenuItemImage*& button : m_awardBtns) toolkit::releaseMembers({button});
    for (engine::CCSprite*& icon : m_awardIcons) toolkit::releaseMembers({icon});
    for (engine::CCLabelTTF*& count : m_awardCounts) toolkit::releaseMembers({count});
    for (engine::CCNode*& node : m_nodes) toolkit::releaseMembers({node});
    // Drops the plate's texture from the shared cache together with the panel, so it does not stay
    // in memory. A panel opened later has to load it again.
    engine::CCTextureCache::sharedTextureCache()->removeTextureForKey(kPlate);
    m_entry = nullptr;
}

bool TianyuanInfo::init() {
    m_entry = nullptr;
    return true;
}

void TianyuanInfo::registerWithTouchDispatcher() {
    // Registered without swallowing and at a lower number than the menus, so the panel is asked
    // first and the touch still reaches the buttons.
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kCellPriority, false);
}

bool TianyuanInfo::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) {
    if (target != this || name == nullptr) return false;
    using toolkit::bindMember;
    // Each name is given twice because the scene file's name and the member's name are the same
    // here. The chain stops at the first match.
    if (bindMember(name, "m_pNPCMenu", "m_pNPCMenu", node, m_pNPCMenu) ||
        bindMember(name, "m_pAwardMenu", "m_pAwardMenu", node, m_pAwardMenu) ||
        bindMember(name, "m_pAwardIconBtn0", "m_pAwardIconBtn0", node, m_awardBtns[0]) ||
        bindMember(name, "m_pAwardIconBtn1", "m_pAwardIconBtn1", node, m_awardBtns[1]) ||
        bindMember(name, "m_sAwardIcon0", "m_sAwardIcon0", node, m_awardIcons[0]) ||
        bindMember(name, "m_sAwardIcon1", "m_sAwardIcon1", node, m_awardIcons[1]) ||
        bindMember(name, "m_lAwardCountLabel0", "m_lAwardCountLabel0", node, m_awardCounts[0]) ||
        bindMember(name, "m_lAwardCountLabel1", "m_lAwardCountLabel1", node, m_awardCounts[1]))
        return true;
    // The numbered companion members are tried last, a button and a node for each slot.
    for (int i = 0; i < kCompanions; ++i) {
        if (bindMember(name, kIconBtnNames[i], kIconBtnNames[i], node, m_iconBtns[static_cast<size_t>(i)]) ||
            bindMember(name, kNodeNames[i], kNodeNames[i], node, m_nodes[static_cast<size_t>(i)]))
            return true;
    }
    return false;
}

engine::SEL_MenuHandler TianyuanInfo::onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) {
    // The null test has to come before strcmp, which may not be given a null pointer.
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "callBackAwardIconBtn") == 0) return menu_selector(TianyuanInfo::callBackAwardIconBtn);
    if (std::strcmp(name, "callBackNPCIconBtn") == 0) return menu_selector(TianyuanInfo::callBackNPCIconBtn);
    return nullptr;
}

void TianyuanInfo::onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) {
    // Runs once the members have been bound. Either menu may be absent from the scene, hence the
    // tests.
    if (m_pNPCMenu != nullptr) m_pNPCMenu->setTouchPriority(kMenuPriority);
    if (m_pAwardMenu != nullptr) m_pAwardMenu->setTouchPriority(kMenuPriority);
}

// The reference usually points into the stored record, so it is good only as long as that record
// lives.
const std::string& TianyuanInfo::companionId(int index) const {
    if (m_entry == nullptr) return kNone;
    // Gives the eight separate fields an index: 0 reaches Npc1 and 7 reaches Npc8. An index of -1
    // or 8 yields "0", the same answer as an empty slot.
    const std::string* ids[kCompanions] = {&m_entry->Npc1, &m_entry->Npc2, &m_entry->Npc3, &m_entry->Npc4,
                                           &m_entry->Npc5, &m_entry->Npc6, &m_entry->Npc7, &m_entry->Npc8};
    return index >= 0 && index < kCompanions ? *ids[index] : kNone;
}

void TianyuanInfo::updateCell(engine::CCObject* record) {
    // Another kind of object, or null, clears the stored record. The nodes then keep what they
    // showed, and the button callbacks open nothing.
    m_entry = dynamic_cast<TianyuanCollectData*>(record);
    if (m_entry == nullptr) return;
    for (int i = 0; i < kCompanions; ++i)
        showNpcIcon(companionId(i), m_iconBtns[static_cast<size_t>(i)], m_nodes[static_cast<size_t>(i)]);
    showAwardIcon(m_awardIcons[0], m_awardBtns[0], m_awardCounts[0], m_entry->award1ID, m_entry->award1Type,
                  m_entry->awardCount1);
    showAwardIcon(m_awardIcons[1], m_awardBtns[1], m_awardCounts[1], m_entry->award2ID, m_entry->award2Type,
                  m_entry->awardCount2);
}

void TianyuanInfo::showNpcIcon(const std::string& id, engine::CCMenuItemImage* button, engine::CCNode* slot) {
    // The id "0" marks an unused slot, whose button and node are both hidden. Used slots are shown
    // again here, since an earlier record may have hidden them.
    const bool shown = id != "0";
    if (button != nullptr) button->setVisible(shown);
    if (slot != nullptr) slot->setVisible(shown);
    if (!shown) return;
    Character* npc = PersonManager::getInstance()->getNpcData(id);
    if (npc == nullptr) {
        CCLog("出错啦，配置表里没有该typeid的npc");
        return;
    }
    screenkit::setNormalFrameFirstOf(button, {GameHelper::getQualityBg20(npc->quality)});
    if (slot == nullptr) return;
    // The parts of a slot are found by tag: 3 is the name label and 2 the portrait. The casts give
    // null for a child that is missing or of another kind.
    if (auto* name = dynamic_cast<engine::CCLabelTTF*>(slot->getChildByTag(3))) name->setString(npc->name.c_str());
    screenkit::setFrameFirstOf(dynamic_cast<engine::CCSprite*>(slot->getChildByTag(2)),
                               {GameHelper::getCharacterImage(3, npc->code, kDirectory)});
    // Uses m_entry without a test because updateCell, the caller, has already returned if it is
    // null.
    const bool owned = m_entry->hasExistNpc(id);
    // Both marks follow ownership, so they are hidden again when the slot is refilled with a
    // companion not owned.
    for (int tag : {5, 6}) {
        if (engine::CCNode* mark = slot->getChildByTag(tag)) mark->setVisible(owned);
    }
}

void TianyuanInfo::showAwardIcon(engine::CCSprite* icon, engine::CCMenuItemImage* button, engine::CCLabelTTF* count,
                                 const std::string& id, const std::string& type, const std::string& amount) {
    const int kind = engine::c_atoi(type.c_str());
    CCLog("奖励类型%d", kind);
    // Type 0 means the record has no award in this place, so the icon, button and count are all
    // hidden.
    if (kind == 0) {
        for (engine::CCNode* node : {static_cast<engine::CCNode*>(icon), static_cast<engine::CCNode*>(button),
                                     static_cast<engine::CCNode*>(count)}) {
            if (node != nullptr) node->setVisible(false);
        }
        return;
    }
    std::string code;
    std::string quality;
    const bool found = awardLook(kind, id, code, quality);
    if (count != nullptr) {
        // The amount stays text throughout and is put into language text 179 as a string argument.
        const std::string text = LangMgr::getInstance()->formatText(kCountText, "s", kCountBytes, amount.c_str());
        count->setString(text.c_str());
    }
    screenkit::setFrameFirstOf(icon, {GameHelper::getCharacterImage(1, code, kDirectory)});
    // Types without a template show the empty award picture as their frame.
    screenkit::setNormalFrameFirstOf(button, {found ? GameHelper::getQualityBgFromString(quality) : kEmptyQuality});
    // Undoes the hiding done for an earlier record whose award had type 0.
    for (engine::CCNode* node : {static_cast<engine::CCNode*>(icon), static_cast<engine::CCNode*>(button),
                                 static_cast<engine::CCNode*>(count)}) {
        if (node != nullptr) node->setVisible(true);
    }
}

// Takes the type as text, as the record stores it, and turns it into the number showTemplateInfo
// expects. Both button callbacks end here.
void TianyuanInfo::showTemplate(const std::string& id, const std::string& type) {
    GameHelper::showTemplateInfo(engine::c_atoi(type.c_str()), id, 2);
}

void TianyuanInfo::callBackAwardIconBtn(engine::CCObject* sender) {
    auto* button = dynamic_cast<engine::CCNode*>(sender);
    // A sender that is not a node gets -1, which the test below refuses like any other unknown
    // tag.
    const int tag = button != nullptr ? button->getTag() : -1;
    if (tag != 1 && tag != 2) {
        CCLog("TianyuanInfo: no award button %d", tag);
        return;
    }
    // A true answer from isClickValid, or no stored record, ends the tap without opening anything.
    if (isClickValid() || m_entry == nullptr) return;
    // Award tags count from 1: tag 1 opens award1ID, drawn in slot 0, and tag 2 opens award2ID,
    // drawn in slot 1.
    if (tag == 1) {
        CCLog("点击了第一个奖励图表");
        showTemplate(m_entry->award1ID, m_entry->award1Type);
    } else {
        CCLog("点击了第二个奖励图表");
        showTemplate(m_entry->award2ID, m_entry->award2Type);
    }
}

void TianyuanInfo::callBackNPCIconBtn(engine::CCObject* sender) {
    auto* button = dynamic_cast<engine::CCNode*>(sender);
    // Here -1 falls below the accepted range of 0 to 7, so a sender that is not a node is refused
    // as well.
    const int tag = button != nullptr ? button->getTag() : -1;
    // Only the eight companion buttons name a column; any other tag opens nothing.
    if (tag < 0 || tag >= kCompanions) {
        CCLog("TianyuanInfo: no companion button %d", tag);
        return;
    }
    if (isClickValid() || m_entry == nullptr) return;
    // Companion tags count from 0, so tag 2 opens Npc3. The record stores no type for companions,
    // so the fixed "10" is passed. Buttons of empty slots are hidden by showNpcIcon, which keeps
    // the id "0" from being tapped.
    showTemplate(companionId(tag), "10");
}
