/*
 * Shows the recipe for combining companions into a chosen one and carries the request through its
 * checks. On entry updateCombineInfo reads the selected target, and setRequirementIcon sorts each
 * position into empty, owned or missing while collecting counts and flags. onCombine works only
 * from those collected results, in a fixed order, and either refuses, asks or sends. A question
 * stores its code through ask, and msgBoxCallBackOK uses that code to continue where the question
 * left off.
 */
#include "Classes/ui/panel/xianyou/XianyouCombinePanel.h"

#include <cstring>

#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/helper/nodes/SpriteGrey.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/PersonRows.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/PanelSwitch.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "Classes/ui/panel/xianyou/CompanionRows.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/textures/CCTextureCache.h"

using namespace engine;

namespace {

// Supplies both spellings of a member name, bare and prefixed with the path; text must be a
// literal.
#define COMBINE_MEMBER(text) text, "Classes/ui/panel/xianyou/XianyouCombinePanel " text

constexpr size_t kTextBytes = 100;
const char* const kOwnedStandIn = "friend010_d.png";

// Finds a child by tag; the result is null when the parent is null, the tag is absent or the child
// is of another type.
template <class T>
T* positionChild(CCNode* parent, int tag) {
    return parent != nullptr ? dynamic_cast<T*>(parent->getChildByTag(tag)) : nullptr;
}

// The first companion the player owns of this template, in list order.
NPC* firstOwned(const std::string& templateId) {
    Person* person = PersonManager::getInstance()->getPerson();
    CCArray* list = person != nullptr ? person->getNpcList() : nullptr;
    for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
        auto* npc = dynamic_cast<NPC*>(list->objectAtIndex(i));
        // With two companions of one template, the first in the list stands for both: its line-up
        // and guardian state are the ones the panel uses.
        if (npc != nullptr && npc->typeID == templateId) return npc;
    }
    return nullptr;
}

// Reads a numeric text field of the player, chosen by member pointer. Without a player the result
// is 0, so VIP and currency checks then fail.
int playerNumber(const std::string Person::*field) {
    Person* person = PersonManager::getInstance()->getPerson();
    return person != nullptr ? gear::number(person->*field) : 0;
}

}  // namespace

XianyouCombinePanel* XianyouCombinePanel::create() { return panelCreate<XianyouCombinePanel>(); }

XianyouCombinePanel::~XianyouCombinePanel() {
    toolkit::releaseMembers({m_nameLabel, m_countLabel, m_iconMenu, m_iconNode, m_qualityBg, m_npcImg, frameNode});
    // Character figures are loaded from files: drop them so they do not pile up in the cache.
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    cache->removeTextureForKey(kFigureStandIn);
    if (!m_npcImagePath.empty() && m_npcImagePath != kFigureStandIn) cache->removeTextureForKey(m_npcImagePath.c_str());
}

bool XianyouCombinePanel::init() {
    if (!CCPanel::init()) return false;
    // A missing background frame is only logged; the panel still opens without it.
    if (CCSprite* back = CCSprite::createWithSpriteFrameName("bg_059.png")) {
        back->setPosition(CCPointZero);
        addChild(back, -1);
    } else {
        CCLog("XianyouCombinePanel: no frame bg_059.png; no background");
    }
    setPanelType(PanelType_CombinePanel);
    // Starting values for a fresh panel. Filling the positions can only turn m_canSubstitute off
    // and m_someInLineup on, so they must begin the other way round.
    for (int& state : m_positionState) state = kEmpty;
    m_canSubstitute = true;
    m_someInLineup = false;
    m_enoughPills = false;
    m_substituteRefusal = -1;
    return true;
}

bool XianyouCombinePanel::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    // The base class gets the first chance to take the name; only what it leaves is matched here.
    if (CCPanel::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || name == nullptr) return false;
    return toolkit::bindMember(name, COMBINE_MEMBER("nameLabel"), node, m_nameLabel) ||
           toolkit::bindMember(name, COMBINE_MEMBER("countLabel"), node, m_countLabel) ||
           toolkit::bindMember(name, COMBINE_MEMBER("iconMenu"), node, m_iconMenu) ||
           toolkit::bindMember(name, COMBINE_MEMBER("iconNode"), node, m_iconNode) ||
           toolkit::bindMember(name, COMBINE_MEMBER("qualityBg"), node, m_qualityBg) ||
           toolkit::bindMember(name, COMBINE_MEMBER("npcImg"), node, m_npcImg) ||
           toolkit::bindMember(name, COMBINE_MEMBER("frameNode"), node, frameNode);
}

SEL_MenuHandler XianyouCombinePanel::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "onInfo") == 0) return menu_selector(XianyouCombinePanel::onInfo);
    if (std::strcmp(name, "onCombine") == 0) return menu_selector(XianyouCombinePanel::onCombine);
    if (std::strcmp(name, "onClose") == 0) return menu_selector(XianyouCombinePanel::onClose);
    return nullptr;
}

void XianyouCombinePanel::onNodeLoaded(CCNode*, CCNodeLoader*) {
    gear::setText(m_countLabel, " ");
    gear::setText(m_nameLabel, " ");
}

void XianyouCombinePanel::onEnter() {
    CCPanel::onEnter();
    // The selection is read at each entry, so the selected companion's id must be in GameInfo
    // before the panel is entered.
    updateCombineInfo();
}

void XianyouCombinePanel::onExit() { CCPanel::onExit(); }

// Looks the recipe up afresh on each call instead of keeping a pointer. Null means no target or no
// matching recipe, and callers have to check for it.
CombineBuddaData* XianyouCombinePanel::recipe() const {
    return m_targetId.empty() ? nullptr : PersonManager::getInstance()->findCombineNpc(m_targetId);
}

void XianyouCombinePanel::updateCombineInfo() {
    // Both counts restart at zero, since setRequirementIcon adds to m_ownedCount; otherwise a
    // second entry would count the same companions again.
    setOwnedCount(0);
    setRequiredCount(0);
    PersonManager* persons = PersonManager::getInstance();
    Character* target = persons->getNpcData(GameInfo::getInstance()->getSelectedNpcId());
    // Must be set before recipe(), which searches by this id. Without a target it becomes empty,
    // so recipe() gives null and sendCombine sends nothing.
    m_targetId = target != nullptr ? target->typeID : std::string();
    CombineBuddaData* row = recipe();
    MessageBoxManager* boxes = MessageBoxManager::getInstance();
    if (target == nullptr) {
        boxes->show("没有该类型typeid的伙伴", 0, nullptr, true, false);
        return;
    }
    if (row == nullptr) {
        boxes->show("没有该类型typeid的融合data", 0, nullptr, true, false);
        return;
    }
    gear::setText(m_nameLabel, target->name);
    showFigure(target->code);
    gear::setFrame(m_qualityBg, GameHelper::getQualityBg27(target->quality));
    for (int k = 0; k < kPositions; ++k) setRequirementIcon(companions::recipeRequirement(*row, k), k);
    Person* person = persons->getPerson();
    sClient::Item* pills = person != nullptr ? person->findItemByTemplateId(kPillTemplate) : nullptr;
    // No player or no such item counts as 0 held. With 7 held and a drugCount of "10" the label
    // reads "7/10" and m_enoughPills is false; at 10 held it turns true.
    const int held = pills != nullptr ? gear::number(pills->count) : 0;
    gear::setText(m_countLabel, std::to_string(held) + "/" + row->drugCount);
    m_enoughPills = held >= gear::number(row->drugCount);
    int required = 0;
    // Runs after the loop that fills the states. Owned and missing positions both count as
    // required: two owned, one missing and the rest empty give 3.
    for (int state : m_positionState) required += state != kEmpty ? 1 : 0;
    setRequiredCount(required);
}

void XianyouCombinePanel::showFigure(const std::string& code) {
    std::string path = GameHelper::getCharacterImage(0, code, kFigureFolder);
    // Takes the previous figure out of the cache only; a sprite still showing it keeps its own
    // reference to the texture.
    if (!m_npcImagePath.empty()) CCTextureCache::sharedTextureCache()->removeTextureForKey(m_npcImagePath.c_str());
    if (!GameHelper::isFileExist(path)) path = kFigureStandIn;
    companions::showImageFile(m_npcImg, path);
    m_npcImagePath = path;
}

void XianyouCombinePanel::setRequirementIcon(const std::string& requirement, int k) {
    auto* icon = positionChild<CCSprite>(m_iconNode, k);
    CCNode* frame = frameNode != nullptr ? frameNode->getChildByTag(k) : nullptr;
    auto* button = positionChild<CCMenuItemImage>(m_iconMenu, k);
    // Shown first, because an earlier fill may have hidden this frame for an empty position.
    gear::setVisible(frame, true);
    if (NPC* owned = firstOwned(requirement)) {
        // Each position is matched on its own: a template required twice and owned once fills both.
        if (icon == nullptr && m_iconNode != nullptr) {
            icon = CCSprite::createWithSpriteFrameName(kOwnedStandIn);
            if (icon != nullptr) {
                if (button != nullptr) icon->setPosition(button->getPosition());
                // Added under tag k, so the next fill finds this sprite by tag instead of creating
                // another.
                m_iconNode->addChild(icon, 0, k);
            }
        }
        // Re-initialising from a frame restores the ordinary program: an owned icon is in colour.
        companions::showPortrait(icon, owned->code, kOwnedStandIn);
        screenkit::setNormalFrameFirstOf(button, {GameHelper::getQualityBgFromString(owned->quality)});
        // Counts filled positions, not different companions, which keeps it comparable with
        // m_requiredCount.
        m_ownedCount += 1;
        m_positionState[k] = kOwned;
        if (gear::number(owned->position) > 0) m_someInLineup = true;
        if (owned->inhufa) m_someGuardian = true;
        return;
    }
    // "0" marks an unused position. A template with no data ends up the same way: the position is
    // empty, its frame is hidden and it does not count as required.
    Character* missing = requirement != "0" ? PersonManager::getInstance()->getNpcData(requirement) : nullptr;
    if (missing == nullptr) {
        m_positionState[k] = kEmpty;
        gear::setVisible(frame, false);
        return;
    }
    if (companions::showPortrait(icon, missing->code)) greySprite(icon);
    // A missing companion's quality plate is greyed before it becomes the button's image; if the
    // frame cannot be found, the button keeps the image it has.
    if (CCSprite* plate = CCSprite::createWithSpriteFrameName(GameHelper::getQualityBgFromString(missing->quality).c_str())) {
        greySprite(plate);
        if (button != nullptr) button->setNormalImage(plate);
    }
    m_positionState[k] = kMissing;
    const int quality = gear::number(missing->quality);
    if (quality <= 3) {
        // Overwritten rather than summed: onCombine offers payment only when exactly one position
        // is missing, so at most one price is ever charged.
        m_substitutePrice = gear::number(missing->compelPrice);
    } else if (quality == 4) {
        // Quality 4 and the higher ones cannot be bought. The refusal number picks the message in
        // onCombine: 0 leads to text 328, 1 to text 53.
        m_canSubstitute = false;
        m_substituteRefusal = 0;
    } else {
        // Quality 5, and above it where no price is defined: refused alike.
        m_canSubstitute = false;
        m_substituteRefusal = 1;
    }
}

// A sender whose tag is a position shows that position's companion; any other tag, or a sender
// that is not a node, shows the target. The state starts as kMissing so that the target is opened
// by template.
void XianyouCombinePanel::onInfo(CCObject* sender) {
    auto* node = dynamic_cast<CCNode*>(sender);
    const int tag = node != nullptr ? node->getTag() : -1;
    std::string id;
    int state = kMissing;
    if (tag >= 0 && tag < kPositions) {
        if (m_positionState[tag] == kEmpty) {
            CCLog("tag===%d,该位置没有npc", tag);
            return;
        }
        CombineBuddaData* row = recipe();
        if (row == nullptr) return;
        id = companions::recipeRequirement(*row, tag);
        state = m_positionState[tag];
    } else {
        id = m_targetId;
    }
    if (state == kOwned) {
        // The state dates from the last fill and the list may have changed since, so the companion
        // is looked up again before its id is used.
        NPC* owned = firstOwned(id);
        if (owned == nullptr) {
            CCLog("XianyouCombinePanel: companion of template %s is no longer owned", id.c_str());
            return;
        }
        companions::showCompanionInfo(1, owned->id);
        return;
    }
    // Mode 2 takes a template id, whereas mode 1 above takes the id of an owned companion.
    companions::showCompanionInfo(2, id);
}

void XianyouCombinePanel::ask(int code, const std::string& text) {
    // The code is stored for msgBoxCallBackOK, which has nothing else to tell one question from
    // another. Only one is kept, so a new question replaces the last.
    setMsgType(code);
    MessageBoxManager::getInstance()->show(text.c_str(), 1, this, true, false);
}

void XianyouCombinePanel::sendCombine(bool pay) const {
    CombineBuddaData* row = recipe();
    if (row == nullptr) {
        CCLog("XianyouCombinePanel: no recipe for %s; nothing sent", m_targetId.c_str());
        return;
    }
    // The flag tells the server whether the missing companion is to be paid for; only the
    // confirmed payment question sends it as true.
    screenkit::Command("CombineBudda").id(row->id).flag(pay).send();
}

// The order of the checks matters: pills and guardian come first, then the number of missing
// companions, and payment is considered only once everything else has passed.
void XianyouCombinePanel::onCombine(CCObject*) {
    LangMgr* lang = LangMgr::getInstance();
    MessageBoxManager* boxes = MessageBoxManager::getInstance();
    if (!m_enoughPills) return ask(kAskPills, lang->getText(429));
    if (m_someGuardian) return ask(kAskGuardian, lang->getText(147));
    // At most one position may be missing. With 4 required, 2 owned is refused here (2 < 3), 3
    // owned goes on to the payment checks and 4 owned combines without paying.
    if (m_ownedCount < m_requiredCount - 1) return boxes->toast(lang->getText(552).c_str());
    if (m_ownedCount == m_requiredCount) {
        if (m_someInLineup) return boxes->toast(lang->getText(82).c_str());
        return sendCombine(false);
    }
    if (!m_canSubstitute) return boxes->toast(lang->getText(m_substituteRefusal == 0 ? 328 : 53).c_str());
    // Repeated for the paid route, because the owned companions are used there as well; it stands
    // after the refusal so that an unbuyable position is reported first.
    if (m_someInLineup) return boxes->toast(lang->getText(82).c_str());
    if (playerNumber(&Person::vip) < kPayVip) return ask(kAskTopUpVip, lang->getText(32));
    ask(kAskPay, lang->formatText(298, "d", kTextBytes, m_substitutePrice));
}

void XianyouCombinePanel::msgBoxCallBackOK(CCObject*) {
    switch (getMsgType()) {
        case kAskPay:
            // The balance is checked on confirmation, not before the price is asked. If it falls
            // short, a top-up question takes the place of the payment and nothing is sent.
            if (playerNumber(&Person::dollar) < m_substitutePrice) {
                ask(kAskTopUpDollar, LangMgr::getInstance()->getText(322));
                // Follows ask, since it changes the labels of the box that ask has just shown.
                MessageBoxManager::getInstance()->setMsgLabel("ft_xitong_202.png", "ft_normal_079.png",
                                                              "ft_normal_078.png");
                return;
            }
            return sendCombine(true);
        case kAskTopUpDollar:
        case kAskTopUpVip:
            CCNotificationCenter::sharedNotificationCenter()->postNotification("UIChangeToRecharge");
            return;
        case kAskGuardian:
            // Clearing the flag lets the repeated onCombine pass the guardian question; otherwise
            // it would ask the same thing again. The remaining checks still run.
            m_someGuardian = false;
            return onCombine(nullptr);
        case kAskPills:
            // The shop page is chosen before the panel changes, so it is already in place when the
            // shop opens.
            GameInfo::getInstance()->setShopPage(1);
            screenkit::changePanel(PanelType_Macket, this);
            return;
        default:
            return;
    }
}

void XianyouCombinePanel::onClose(CCObject*) {
    // The panel does not remove itself; it only posts the request to go back.
    CCNotificationCenter::sharedNotificationCenter()->postNotification("uiBackPanel");
}
