/*
 * Runs the companion screen: four lists built from the player's data share one table, and a fifth
 * tab leads to another panel. init creates the lists and the table, and onEnter registers for
 * notices and selects the remembered tab. A tab press goes through onTabSelected to showTab, which
 * points the table at the matching list and row kind. Notices about changed companions rebuild the
 * lists and show a tab again. Row buttons arrive in cellCallBack, which either leaves for another
 * panel or first asks a question answered in msgBoxCallBackOK.
 */
#include "Classes/ui/panel/xianyou/XianyouPanel.h"

#include "Classes/PanelFactory.h"
#include "Classes/PanelType.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/PersonRows.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/PanelSwitch.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "Classes/ui/panel/equip/GearSupport.h"
#include "Classes/ui/panel/xianyou/CompanionRows.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/textures/CCTextureCache.h"

using namespace engine;

namespace {

// The position here is the tab number used throughout: 0 to 3 index the kinds and lists in
// showTab, and 4 opens the Salvation panel.
const char* const kTabImages[XianyouPanel::kTabCount] = {"ft_kapai_021.png", "ft_kapai_022.png", "ft_kapai_023.png",
                                                         "ft_kapai_024.png", "ft_kapai_025.png"};
// The soul tab's list is shorter by its hint.
constexpr float kListHeight = 637;
constexpr float kSoulListHeight = 560;
constexpr float kHintDrop = 98;

// create() returns an autoreleased array, so the retain is what keeps it beyond the current frame;
// the destructor gives that reference back.
CCArray* newList() {
    CCArray* list = CCArray::create();
    list->retain();
    return list;
}

CCNotificationCenter* panelNotices() { return CCNotificationCenter::sharedNotificationCenter(); }

}  // namespace

XianyouPanel* XianyouPanel::create() { return panelCreate<XianyouPanel>(); }

XianyouPanel::XianyouPanel() : m_keeper(PanelType_Xianyou) {}

XianyouPanel::~XianyouPanel() {
    for (CCArray* list : {m_npcList, m_soulList, m_huashenList, m_combineList}) {
        // The check covers a panel whose init failed before the lists were created.
        if (list != nullptr) list->release();
    }
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(kSheet);
    // Removing the frames does not take the texture out of its own cache, so that is done
    // separately.
    CCTextureCache::sharedTextureCache()->removeTextureForKey(kSheetTexture);
}

bool XianyouPanel::init() {
    if (!CCPanel::init()) return false;
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kSheet);
    setPanelType(PanelType_Xianyou);
    setPanelMode(5);
    setClaimsTouches(true);
    if (ListHeadLayer* head = getListHead()) {
        head->setTabs(kTabImages, kTabCount, this, menu_selector(XianyouPanel::onTabSelected), true);
    }
    // The lists must exist before refreshLists, which empties them without a null check.
    m_npcList = newList();
    m_soulList = newList();
    m_huashenList = newList();
    m_combineList = newList();
    refreshLists();
    m_tableLayer = CCTableViewLayer::create();
    if (m_tableLayer == nullptr) return false;
    m_tableLayer->setTouchPriority(kListPriority);
    addChild(m_tableLayer);
    return true;
}

void XianyouPanel::onEnter() {
    CCPanel::onEnter();
    // The flag keeps a repeated onEnter from registering the same notices twice.
    if (!m_bObserving) {
        panelNotices()->addObserver(this, callfuncO_selector(XianyouPanel::onSoulListChanged), "UIUpdateSoulNPCList", nullptr);
        panelNotices()->addObserver(this, callfuncO_selector(XianyouPanel::onEvolveLevel), "UIEvolveLevel", nullptr);
        panelNotices()->addObserver(this, callfuncO_selector(XianyouPanel::onReduceActor), "UIReduceActor", nullptr);
        // Guide mode can change while the panel is open, so the answer is stored and onExit
        // removes the observer that was really added.
        m_bGuideObserved = GameInfo::getInstance()->isGuideMode();
        if (m_bGuideObserved) {
            panelNotices()->addObserver(this, callfuncO_selector(XianyouPanel::onNewPlayerGuide), "UINewPlayerXianyou",
                                  nullptr);
        }
        m_bObserving = true;
    }
    addReturnButton("ft_normal_056.png");
    if (ListHeadLayer* head = getListHead()) {
        head->selectTab(GameInfo::getInstance()->getXianyouPage(), true);
    } else {
        showTab(GameInfo::getInstance()->getXianyouPage());
    }
}

void XianyouPanel::onExit() {
    if (m_bObserving) {
        panelNotices()->removeObserver(this, "UIUpdateSoulNPCList");
        panelNotices()->removeObserver(this, "UIEvolveLevel");
        panelNotices()->removeObserver(this, "UIReduceActor");
        if (m_bGuideObserved) panelNotices()->removeObserver(this, "UINewPlayerXianyou");
        m_bObserving = false;
        m_bGuideObserved = false;
    }
    CCPanel::onExit();
}

bool XianyouPanel::ccTouchBegan(CCTouch*, CCEvent*) { return true; }

// Refills the four arrays in place. Rows keep raw pointers to records that these arrays hold, so
// callers must show a tab again afterwards. Without a person all four stay empty.
void XianyouPanel::refreshLists() {
    for (CCArray* list : {m_npcList, m_soulList, m_huashenList, m_combineList}) list->removeAllObjects();
    Person* person = PersonManager::getInstance()->getPerson();
    if (person == nullptr) return;
    const int level = gear::number(person->level);
    const int vip = gear::number(person->vip);

    if (CCArray* owned = person->getNpcList()) {
        // The companions are copied before sorting, so the player's own list keeps its order. The
        // soul list below is instead sorted inside Person and copied afterwards.
        m_npcList->addObjectsFromArray(owned);
        GameHelper::sortArray(m_npcList, &Person::compareNpc);
    }
    if (person->getSpiritList() != nullptr) {
        person->sortSpiritList();
        m_soulList->addObjectsFromArray(person->getSpiritList());
    }
    for (unsigned i = 0; i < m_npcList->count(); ++i) {
        auto* npc = static_cast<NPC*>(m_npcList->objectAtIndex(i));
        // A companion is left out when its evoluationLevel is "0", when the transformation's
        // target is already owned, or when the player's level is too low. With a required level of
        // 30, a player at 29 does not see it and one at 30 does. The list keeps the sorted order
        // of m_npcList.
        if (npc->evoluationLevel == "0") continue;
        if (person->findNpcByTemplateId(npc->evoluationTargetId) != nullptr) continue;
        if (gear::number(npc->evolveRequiredLevel) > level) continue;
        m_huashenList->addObject(npc);
    }
    if (GameInfo::getInstance()->isGuideMode()) {
        // The main character first: the tutorial walks the player through its transformation.
        for (unsigned i = 0; i < m_huashenList->count(); ++i) {
            auto* npc = static_cast<NPC*>(m_huashenList->objectAtIndex(i));
            if (!npc->ismain) continue;
            // This is a swap, not a shift: with the main character M last, A B M becomes M B A.
            if (i != 0) m_huashenList->exchangeObjectAtIndex(0, i);
            break;
        }
    }

    CCArray* recipes = PersonManager::getInstance()->getCombineNpcList();
    for (unsigned i = 0; recipes != nullptr && i < recipes->count(); ++i) {
        auto* recipe = dynamic_cast<CombineBuddaData*>(recipes->objectAtIndex(i));
        if (recipe == nullptr) continue;
        bool ownedTarget = false;
        // A prerequisite of "0" counts as met from the start; otherwise some owned companion must
        // have that template id.
        bool prerequisiteMet = recipe->prerequisite == "0";
        for (unsigned k = 0; k < m_npcList->count(); ++k) {
            const std::string& type = static_cast<NPC*>(m_npcList->objectAtIndex(k))->typeID;
            ownedTarget = ownedTarget || type == recipe->targetId;
            prerequisiteMet = prerequisiteMet || type == recipe->prerequisite;
        }
        if (ownedTarget || !prerequisiteMet) continue;
        // "0" means no limit here and in the VIP test below. An openLevel of "20" hides the recipe
        // at level 19 and admits it at 20.
        if (recipe->openLevel != "0" && level < gear::number(recipe->openLevel)) continue;
        if (recipe->vipRequirement != "0" && vip < gear::number(recipe->vipRequirement)) continue;
        m_combineList->addObject(recipe);
    }
    // The recipes the player can complete first, each group in file order.
    unsigned front = 0;
    for (unsigned k = 0; k < m_combineList->count(); ++k) {
        auto* recipe = static_cast<CombineBuddaData*>(m_combineList->objectAtIndex(k));
        // This is the same comparison XianyouFitCell uses to choose its text, so the recipes moved
        // to the front are the rows that read as complete.
        if (companions::recipeOwned(*recipe, person->getNpcList()) != companions::recipeNeed(*recipe)) continue;
        if (front != k) m_combineList->exchangeObjectAtIndex(front, k);
        ++front;
    }
}

void XianyouPanel::showSoulHint(bool shown) {
    if (!shown) {
        removeChildByTag(kHintLabelTag, true);
        removeChildByTag(kHintBackTag, true);
        return;
    }
    // Tab 1 is shown again after each rebuild; without this test another hint would be stacked on
    // the one already there.
    if (getChildByTag(kHintLabelTag) != nullptr) return;
    // The hint hangs 98 below the list head: a head at y 400 puts it at 302. Without a head it
    // sits at -98.
    const float y = (getListHead() != nullptr ? getListHead()->getPositionY() : 0) - kHintDrop;
    if (CCSprite* back = CCSprite::create(kHintImage)) {
        back->setPosition(CCPoint(0, y));
        addChild(back, 0, kHintBackTag);
    }
    CCLabelTTF* label = CCLabelTTF::create(LangMgr::getInstance()->getText(285).c_str(), "Arial", 24);
    if (label != nullptr) {
        label->setColor(ccc3(255, 255, 255));
        label->setPosition(CCPoint(0, y));
        // The higher z order keeps the text above the background, which shares its position.
        addChild(label, 100, kHintLabelTag);
    }
}

void XianyouPanel::showTab(int tab) {
    // Comes before the early returns, so leaving tab 1 removes the hint whichever tab follows.
    showSoulHint(tab == 1);
    if (tab == 4) {
        screenkit::changePanel(PanelType_Salvation, this);
        return;
    }
    // The range check protects the two four-element arrays below, which are indexed by the tab.
    if (tab < 0 || tab > 3 || m_tableLayer == nullptr) return;
    const int kinds[4] = {kCompanionKind, kSoulKind, kHuashenKind, kFitKind};
    CCArray* lists[4] = {m_npcList, m_soulList, m_huashenList, m_combineList};
    // The screen's vertical offset goes entirely into the list's height: with an offset of 40, the
    // soul tab gets 600 and the others 677.
    const float extra = SmartRes::getInstance()->positionOffsetY();
    const CCSize view(kCellWidth, (tab == 1 ? kSoulListHeight : kListHeight) + extra);
    m_tableLayer->setTableInfo(view, CCPoint(-kCellWidth / 2, -320), CCSize(kCellWidth, kCellHeight), kinds[tab]);
    // A remembered offset is restored (and forgotten) by the reload; otherwise the first rows.
    if (!m_keeper.reload(m_tableLayer, lists[tab], kinds[tab])) m_tableLayer->scrollToEdge(false);
}

void XianyouPanel::onTabSelected(CCObject* sender) {
    auto* node = dynamic_cast<CCNode*>(sender);
    if (node == nullptr) return;
    const int tab = node->getTag();
    // Pressing the tab already shown changes nothing, so code that rebuilt the lists has to call
    // showTab itself.
    if (tab == m_nShownTab) return;
    m_nShownTab = tab;
    if (tab == 4) {
        // The panel is being replaced; the remembered tab stays.
        showTab(tab);
        return;
    }
    showTab(tab);
    // A remembered offset is restored on the first tab only; later tabs start at the first rows.
    if (m_bFirstTab) {
        m_bFirstTab = false;
    } else if (m_tableLayer != nullptr) {
        m_tableLayer->scrollToEdge(false);
    }
    // onEnter reads this page back. Tab 4 returned earlier, so the next visit opens on a list and
    // does not jump straight to Salvation again.
    if (tab >= 0 && tab <= 3) GameInfo::getInstance()->setXianyouPage(tab);
}

void XianyouPanel::leaveFor(int type, const std::string& advanceNpcId) {
    // The scroll offset is saved before the change, while this panel still has its table on
    // screen.
    m_keeper.remember(m_tableLayer);
    CCPanel* next = screenkit::changePanel(type, this);
    // The type of the panel returned is checked, so the companion is not handed to some other
    // panel. The companion is looked up by id after the change.
    if (type != PanelType_Advance || next == nullptr || next->getPanelType() != PanelType_Advance) return;
    NPC* npc = gear::findCompanion(advanceNpcId);
    next->refreshData(static_cast<CCObject*>(npc));
}

void XianyouPanel::cellCallBack(int code, void* record) {
    switch (code) {
        case kCodeCompanion: {
            // static_cast from void* is valid just for the pointer type that was put in, so
            // callers must pass a CCObject*. The dynamic_cast then turns a null or a record of
            // another type into null.
            auto* npc = dynamic_cast<NPC*>(static_cast<CCObject*>(record));
            if (npc != nullptr && companions::isTopGrade(*npc)) {
                // The answer arrives later in msgBoxCallBackOK, so the id is kept in a member and
                // the message type is set to 0 to mark this question. A companion that is not top
                // grade goes straight to the Advance panel.
                m_reduceNpcId = npc->id;
                setMsgType(0);
                MessageBoxManager::getInstance()->show(LangMgr::getInstance()->getText(425).c_str(), 1, this, true,
                                                       false);
                return;
            }
            leaveFor(PanelType_Advance, npc != nullptr ? npc->id : std::string());
            return;
        }
        case kCodeCombine:
            leaveFor(PanelType_CombinePanel, std::string());
            return;
        case kCodeHuashen:
            leaveFor(PanelType_Huashen, std::string());
            return;
        default:
            CCLog("XianyouPanel: cell code %d does nothing", code);
            return;
    }
}

void XianyouPanel::msgBoxCallBackOK(CCObject*) {
    if (getMsgType() != 0 || m_reduceNpcId.empty()) return;
    // Nothing is changed locally here; the lists are rebuilt when the "UIReduceActor" notice
    // reaches onReduceActor.
    screenkit::Command("ReduceActorRank").id(m_reduceNpcId).send();
}

// Bypasses leaveFor, so this way out does not remember the scroll offset.
void XianyouPanel::callBackReturn(CCObject*) { screenkit::changePanel(PanelType_Macket, this); }

void XianyouPanel::onSoulListChanged(CCObject*) {
    refreshLists();
    // Shows whichever tab is open, not necessarily the soul tab, since the rebuild replaced the
    // contents of all four lists.
    showTab(m_nShownTab);
}

void XianyouPanel::onReduceActor(CCObject*) {
    refreshLists();
    showTab(m_nShownTab);
}

void XianyouPanel::onEvolveLevel(CCObject*) {
    // The rebuild comes first so that selecting tab 2 already displays the new rows.
    refreshLists();
    ListHeadLayer* head = getListHead();
    if (head != nullptr) head->selectTab(2, true);
    // The tab shown already is not chosen again: show the rebuilt list all the same.
    if (head == nullptr || m_nShownTab == 2) {
        m_nShownTab = 2;
        showTab(2);
    }
}

void XianyouPanel::onNewPlayerGuide(CCObject* payload) {
    auto* text = dynamic_cast<CCString*>(payload);
    // The tutorial step runs just for a string payload whose value is 1; other payloads are
    // ignored.
    if (text == nullptr || text->intValue() != 1) return;
    Person* person = PersonManager::getInstance()->getPerson();
    CCArray* owned = person != nullptr ? person->getNpcList() : nullptr;
    for (unsigned i = 0; owned != nullptr && i < owned->count(); ++i) {
        auto* npc = dynamic_cast<NPC*>(owned->objectAtIndex(i));
        if (npc == nullptr || npc->ismain) continue;
        // Stands in for a press on a transformation row: the id is stored first, then the same
        // code is raised. The choice is the first companion in the player's own order that is not
        // the main character, not the first row of the sorted list.
        GameInfo::getInstance()->setSelectedNpcId(npc->id);
        cellCallBack(kCodeHuashen, nullptr);
        return;
    }
    CCLog("XianyouPanel: the tutorial has no companion besides the main character; nothing opens");
}
