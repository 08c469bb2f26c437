/*
 * Shows one companion before and after its next grade, checks the materials and sends the request
 * to advance it. refreshData is the centre: it stores the instance id, fills the portrait, both
 * info groups and the talent line, and rebuilds m_needArray, from which the slots, the icon taps
 * and the missing list are all read. onAdvance either sends at once or opens a question, leaving
 * its code in the message type and the price in m_needDollar for msgBoxCallBackOK. Notifications
 * observed between onEnter and onExit bring the server's outcome back.
 */
#include "Classes/ui/panel/xianyou/XianyouAdvancePanel.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/PersonRows.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/PanelSwitch.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "Classes/ui/panel/xianyou/CompanionRows.h"
#include "Classes/ui/panel/xianyou/XianyouAdvanceSuccess.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/Saturate.h"

using namespace engine;

namespace {

// Expands to two arguments, the member's name and a longer label joined by literal concatenation,
// so the text passed in must be a string literal.
#define ADVANCE_MEMBER(text) text, "Classes/ui/panel/xianyou/XianyouAdvancePanel " text

// Slot tags in a material slot, and label tags in an info group.
constexpr int kSlotFrameTag = 0;
constexpr int kSlotMenuTag = 1;
constexpr int kSlotCountTag = 2;
constexpr int kInfoName = 0;
constexpr int kInfoFigures = 1;
constexpr int kInfoGrade = 2;
constexpr ccColor3B kEnoughColour = {97, 237, 0};
constexpr ccColor3B kShortColour = {252, 90, 54};
constexpr size_t kPriceBytes = 100;
const char* const kNoValue = "--";

CCNotificationCenter* advanceNotices() { return CCNotificationCenter::sharedNotificationCenter(); }

// No player and no such item both count as 0, so the material then reads as not held.
int heldCount(const std::string& templateId) {
    Person* person = PersonManager::getInstance()->getPerson();
    sClient::Item* item = person != nullptr ? person->findItemByTemplateId(templateId) : nullptr;
    return item != nullptr ? gear::number(item->count) : 0;
}

// A null parent, an absent tag and a child of another type all give null, so lookups can be
// chained without a test at each step.
template <class T>
T* childAs(CCNode* parent, int tag) {
    return parent != nullptr ? dynamic_cast<T*>(parent->getChildByTag(tag)) : nullptr;
}

}  // namespace

XianyouAdvancePanel* XianyouAdvancePanel::create() { return panelCreate<XianyouAdvancePanel>(); }

XianyouAdvancePanel::~XianyouAdvancePanel() {
    toolkit::releaseMembers({m_needNode, m_infoNode, m_imgNode, m_inbornLabel});
    // The array is null when CCPanel::init failed, because init returns before creating it.
    if (m_needArray != nullptr) {
        m_needArray->removeAllObjects();
        m_needArray->release();
    }
}

bool XianyouAdvancePanel::init() {
    if (!CCPanel::init()) return false;
    setPanelType(PanelType_Advance);
    m_needArray = CCArray::create();
    // create() returns an autoreleased array; this retain keeps it for the panel's life and is
    // paired with the release in the destructor.
    m_needArray->retain();
    return true;
}

bool XianyouAdvancePanel::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    // The base panel gets the first chance at a name; what it does not take is tried against the
    // four members here.
    if (CCPanel::onAssignCCBMemberVariable(target, name, node)) return true;
    if (target != this || name == nullptr) return false;
    return toolkit::bindMember(name, ADVANCE_MEMBER("needNode"), node, m_needNode) ||
           toolkit::bindMember(name, ADVANCE_MEMBER("infoNode"), node, m_infoNode) ||
           toolkit::bindMember(name, ADVANCE_MEMBER("imgNode"), node, m_imgNode) ||
           toolkit::bindMember(name, ADVANCE_MEMBER("inbornLabel"), node, m_inbornLabel);
}

SEL_MenuHandler XianyouAdvancePanel::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "onClose") == 0) return menu_selector(XianyouAdvancePanel::onClose);
    if (std::strcmp(name, "onAdvance") == 0) return menu_selector(XianyouAdvancePanel::onAdvance);
    if (std::strcmp(name, "onIcon") == 0) return menu_selector(XianyouAdvancePanel::onIcon);
    return nullptr;
}

// The material slots stay hidden until refreshData has a companion to fill them from.
void XianyouAdvancePanel::onNodeLoaded(CCNode*, CCNodeLoader*) { gear::setVisible(m_needNode, false); }

void XianyouAdvancePanel::onEnter() {
    CCPanel::onEnter();
    // A second enter without an exit between them would otherwise add both observers again.
    if (m_bObserving) return;
    advanceNotices()->addObserver(this, callfuncO_selector(XianyouAdvancePanel::onAdvanceResult), "UI_AdvanceResult", nullptr);
    advanceNotices()->addObserver(this, callfuncO_selector(XianyouAdvancePanel::onPanelRefresh), "UI_AdvancePanelRefresh",
                          nullptr);
    m_bObserving = true;
}

void XianyouAdvancePanel::onExit() {
    advanceNotices()->removeAllObservers(this);
    // Cleared together with the removal, so the next onEnter registers again.
    m_bObserving = false;
    CCPanel::onExit();
}

NPC* XianyouAdvancePanel::getNpc() const { return m_npcId.empty() ? nullptr : gear::findCompanion(m_npcId); }

void XianyouAdvancePanel::refreshData(void* data) {
    // The pointer must have been passed as the object's CCObject address, since a void pointer
    // carries no type for the first cast to check. The dynamic_cast then turns away other object
    // types, and a null ends in the same branch.
    auto* npc = dynamic_cast<NPC*>(static_cast<CCObject*>(data));
    if (npc == nullptr) {
        CCLog("XianyouAdvancePanel: no companion to show");
        return;
    }
    m_npcId = npc->id;
    showPortrait(*npc);
    setInfoNode(childAs<CCNode>(m_infoNode, 0), *npc, false);
    // Besides filling the second group, this call sets m_bNextRow, which onAdvance tests before it
    // sends.
    setInfoNode(childAs<CCNode>(m_infoNode, 1), *npc, true);
    refreshInbornLabel(*npc);
    gear::setVisible(m_needNode, true);
    // Cleared even when no requirement follows, so the materials of the companion shown before
    // cannot remain. An empty array also means that collectMissingItems finds nothing missing.
    m_needArray->removeAllObjects();
    // The requirement is looked up under the present grade, while refreshInbornLabel asks for the
    // grade after it.
    if (CCString* need = npc->getGradeNeedByGrade(npc->potential)) {
        GameHelper::parseAwardList(m_needArray, need->getCString());
    }
    refreshNeedNode();
}

void XianyouAdvancePanel::showPortrait(const NPC& npc) {
    if (m_imgNode == nullptr) return;
    const std::string path = GameHelper::getCharacterImage(0, npc.code, kFigureFolder);
    if (!GameHelper::isFileExist(path)) {
        CCLog("XianyouAdvancePanel: no figure %s; the portrait stays", path.c_str());
        return;
    }
    // The new figure is made before the old one is removed, so an image that fails to load leaves
    // the portrait in place.
    CCSprite* figure = CCSprite::create(path.c_str());
    if (figure == nullptr) return;
    // One portrait at a time: a refresh replaces it.
    m_imgNode->removeChildByTag(kPortraitTag, true);
    m_imgNode->addChild(figure, 0, kPortraitTag);
}

// Fills one group, either with the present figures or, for isNext, with each figure plus the step
// for the next grade. A companion at grade 3 reads "+3" in the first group and "+4" in the second;
// at grade 0 the first group shows no grade.
void XianyouAdvancePanel::setInfoNode(CCNode* group, const NPC& npc, bool isNext) {
    auto* name = childAs<CCLabelTTF>(group, kInfoName);
    auto* grade = childAs<CCLabelTTF>(group, kInfoGrade);
    CCNode* figures = childAs<CCNode>(group, kInfoFigures);
    const std::string base[4] = {npc.maxhp, npc.attack, npc.defense, npc.magic};
    std::string shown[4] = {base[0], base[1], base[2], base[3]};
    std::string gradeText;
    const int current = gear::number(npc.potential);
    if (!isNext) {
        gradeText = npc.potential == "0" ? std::string() : "+" + npc.potential;
    } else {
        auto* step = new StrengthenData();
        PersonManager::getInstance()->fillStrengthenData(step, npc.quality, current);
        // The four texts are copied out before the release below, which gives up the reference
        // made by new and may free the step.
        const std::string steps[4] = {step->hpAdd, step->attackAdd, step->defendAdd, step->mpAdd};
        step->release();
        // An empty hp step is the sign that no row was found; the other three are not tested.
        m_bNextRow = !steps[0].empty();
        gradeText = "+" + std::to_string(int64_t{current} + 1);
        for (int k = 0; k < 4; ++k) {
            // A base of 1200 with a step of 150 shows 1350. The sum is made in 64 bits, so two
            // large figures cannot overflow.
            shown[k] = m_bNextRow ? std::to_string(int64_t{gear::number(base[k])} + gear::number(steps[k])) : kNoValue;
        }
    }
    gear::setText(name, npc.name);
    gear::setText(grade, gradeText);
    if (name != nullptr && grade != nullptr) {
        // Puts the grade at the name's x plus half its width, which is the right edge of a centred
        // label: x 100 and width 80 give 140. It must follow setText, because the width depends on
        // the new name.
        grade->setPositionX(name->getPositionX() + name->getContentSize().width / 2);
    }
    CCArray* labels = figures != nullptr ? figures->getChildren() : nullptr;
    // The labels are matched by child order, not by tag: hp, attack, defense, magic. Reordering
    // the children in the layout would put figures under the wrong headings.
    for (unsigned k = 0; labels != nullptr && k < labels->count() && k < 4; ++k) {
        gear::setText(dynamic_cast<CCLabelTTF*>(labels->objectAtIndex(k)), shown[k]);
    }
}

void XianyouAdvancePanel::refreshInbornLabel(const NPC& npc) {
    // The talent is the one reached by this advance, so grade 3 asks for "4". When there is none,
    // talentLine gets an empty text.
    const int64_t reached = int64_t{gear::number(npc.potential)} + 1;
    CCString* talent = npc.getArcaneTalentByGrade(std::to_string(reached));
    gear::setText(m_inbornLabel,
                  companions::talentLine(talent != nullptr ? talent->getCString() : std::string(), 353, 383));
}

void XianyouAdvancePanel::refreshNeedNode() {
    const unsigned count = m_needArray->count();
    // A requirement of more than three shows its first three; none hides the three slots.
    const unsigned shown = std::min<unsigned>(count, kSlotCount);
    static const float kOne[1] = {68};
    static const float kTwo[2] = {-60, 196};
    static const float kThree[3] = {-60, 68, 196};
    // One material sits at 68, two at -60 and 196 with the middle free, and three take all these
    // places. With none, kThree is picked but not read, as each slot is hidden first.
    const float* positions = shown == 1 ? kOne : (shown == 2 ? kTwo : kThree);
    for (int i = 0; i < kSlotCount; ++i) {
        CCNode* slot = m_needNode != nullptr ? m_needNode->getChildByTag(i) : nullptr;
        if (slot == nullptr) continue;
        if (static_cast<unsigned>(i) >= shown) {
            slot->setVisible(false);
            continue;
        }
        // The cast is unchecked: m_needArray must hold nothing but AwardData, as it does when
        // filled by parseAwardList.
        auto* award = static_cast<AwardData*>(m_needArray->objectAtIndex(static_cast<unsigned>(i)));
        slot->setPositionX(positions[i]);
        const bool enough = setNeedItem(slot, *award);
        if (auto* label = childAs<CCLabelTTF>(slot, kSlotCountTag)) label->setColor(enough ? kEnoughColour : kShortColour);
        slot->setVisible(true);
    }
}

bool XianyouAdvancePanel::setNeedItem(CCNode* slot, AwardData& award) {
    gear::setFrame(childAs<CCSprite>(slot, kSlotFrameTag), GameHelper::getQualityBgFromString(award.quality));
    CCMenu* menu = childAs<CCMenu>(slot, kSlotMenuTag);
    CCArray* items = menu != nullptr ? menu->getChildren() : nullptr;
    // The icon is expected as the first child of the slot's menu; an empty menu or another type
    // gives null.
    auto* icon = items != nullptr && items->count() > 0 ? dynamic_cast<CCMenuItemImage*>(items->objectAtIndex(0)) : nullptr;
    screenkit::setNormalFrameFirstOf(icon, {GameHelper::getCharacterImage(1, award.code, "")});
    const int held = heldCount(award.id);
    const int needed = gear::number(award.count);
    gear::setText(childAs<CCLabelTTF>(slot, kSlotCountTag), std::to_string(held) + "/" + award.count);
    // Holding none never counts as enough, even against a need of 0. This answer only chooses the
    // label's colour; collectMissingItems makes its own comparison for the button.
    return held >= needed && held != 0;
}

CCArray* XianyouAdvancePanel::collectMissingItems() const {
    CCArray* missing = CCArray::create();
    for (unsigned i = 0; i < m_needArray->count(); ++i) {
        auto* award = static_cast<AwardData*>(m_needArray->objectAtIndex(i));
        const int held = heldCount(award->id);
        const int needed = gear::number(award->count);
        if (held >= needed) continue;
        auto* entry = new AwardData();
        entry->id = award->id;
        // The count here is what is lacking, not what is required: a need of 5 with 3 held gives
        // "2". onAdvance multiplies this by the unit price.
        entry->count = std::to_string(engine::saturatingSub(needed, held));
        missing->addObject(entry);
        // The array keeps its own reference after addObject, so the one from new is given up here.
        entry->release();
    }
    return missing;
}

void XianyouAdvancePanel::onAdvance(CCObject*) {
    NPC* npc = getNpc();
    if (npc == nullptr) {
        CCLog("XianyouAdvancePanel: companion %s is not owned; nothing sent", m_npcId.c_str());
        return;
    }
    // The flag comes from the last refreshData, so the panel must have been filled for the
    // companion that getNpc finds.
    if (!m_bNextRow) {
        CCLog("XianyouAdvancePanel: no strengthen row past grade %s; nothing sent", npc->potential.c_str());
        return;
    }
    CCArray* missing = collectMissingItems();
    if (missing->count() == 0) {
        screenkit::Command("upgradeActorRank").id(npc->id).flag(false).send();
        return;
    }
    LangMgr* lang = LangMgr::getInstance();
    std::string text = lang->getText(313);
    Person* person = PersonManager::getInstance()->getPerson();
    if (person == nullptr || gear::number(person->vip) < kPayVip) {
        text += lang->getText(71);
        // The code decides what OK does later, since both questions come back through
        // msgBoxCallBackOK.
        setMsgType(kAskMarket);
    } else {
        int64_t total = 0;
        for (unsigned i = 0; i < missing->count(); ++i) {
            auto* entry = static_cast<AwardData*>(missing->objectAtIndex(i));
            sClient::Item* row = ItemManager::getInstance()->getItemData(entry->id);
            const int64_t price = row != nullptr ? gear::number(row->dollar) : 0;
            // Two missing at 30 and one at 50 make 110. The saturating steps stop at the limit
            // instead of wrapping to a small or negative price. An item without a row adds 0.
            total = engine::saturatingAdd(total, engine::saturatingMul(price, int64_t{gear::number(entry->count)}));
        }
        // Stored as well as shown, so that msgBoxCallBackOK compares the player's dollar with the
        // same price the question named.
        m_needDollar = engine::clampToInt(total);
        text += lang->formatText(79, "d", kPriceBytes, m_needDollar);
        setMsgType(kAskPay);
    }
    MessageBoxManager::getInstance()->show(text.c_str(), 1, this, true, false);
}

void XianyouAdvancePanel::msgBoxCallBackOK(CCObject*) {
    if (getMsgType() == kAskMarket) {
        // The page is set before the switch, so that it is in place when the market opens.
        GameInfo::getInstance()->setShopPage(1);
        screenkit::changePanel(PanelType_Macket, this);
        return;
    }
    if (getMsgType() != kAskPay) return;
    // Looked up again because the companion may have left the player's list while the question was
    // open.
    NPC* npc = getNpc();
    if (npc == nullptr) return;
    Person* person = PersonManager::getInstance()->getPerson();
    if (person == nullptr || gear::number(person->dollar) < m_needDollar) {
        MessageBoxManager* boxes = MessageBoxManager::getInstance();
        boxes->show(LangMgr::getInstance()->getText(270).c_str(), 1, this, true, false);
        boxes->setMsgLabel("ft_xitong_202.png", "ft_normal_079.png", "ft_normal_078.png");
        // Changes the code from payment to market, so OK on this second question goes to the shop
        // instead of testing the balance again.
        setMsgType(kAskMarket);
        return;
    }
    screenkit::Command("upgradeActorRank").id(npc->id).flag(true).send();
}

void XianyouAdvancePanel::onClose(CCObject*) { advanceNotices()->postNotification("uiBackPanel"); }

void XianyouAdvancePanel::onIcon(CCObject* sender) {
    auto* item = dynamic_cast<CCNode*>(sender);
    // The icon's parent is the menu and the menu's parent is the slot, whose tag is the index into
    // m_needArray. A broken chain gives -1 and is refused below.
    CCNode* slot = item != nullptr && item->getParent() != nullptr ? item->getParent()->getParent() : nullptr;
    const int index = slot != nullptr ? slot->getTag() : -1;
    if (index < 0 || static_cast<unsigned>(index) >= m_needArray->count()) {
        CCLog("XianyouAdvancePanel: icon of slot %d has no material", index);
        return;
    }
    auto* award = static_cast<AwardData*>(m_needArray->objectAtIndex(static_cast<unsigned>(index)));
    advanceNotices()->postNotification("UIShowTemplateItemInfo", CCString::create(award->id));
}

void XianyouAdvancePanel::onAdvanceResult(CCObject* success) {
    NPC* npc = getNpc();
    auto* flag = dynamic_cast<CCBool*>(success);
    // A CCBool holding false is the one sign of failure; a null or an object of another type is
    // taken as success.
    if (flag != nullptr && !flag->getValue()) {
        // Refused: nothing to celebrate; the server's notice says why.
        if (npc != nullptr) refreshData(npc);
        return;
    }
    if (npc == nullptr) {
        CCLog("XianyouAdvancePanel: the advanced companion %s is not owned; no result shown", m_npcId.c_str());
        return;
    }
    screenkit::openPopup<XianyouAdvanceSuccess>("XianyouAdvanceSuccess", XianyouAdvanceSuccessLoader::loader(),
                                                [npc](XianyouAdvanceSuccess& popup) { popup.setNpc(npc); });
}

void XianyouAdvancePanel::onPanelRefresh(CCObject*) {
    // The model is read afresh through the stored id; when the companion is no longer owned, the
    // panel keeps what it shows.
    if (NPC* npc = getNpc()) refreshData(npc);
}
