/*
 * Shows the temple's guardian slots and lets the player put a companion into one of them. A
 * "UITempleAssistants" message drives the screen: it repaints the slots as taken, open or locked
 * and refills the table of relations. Tapping an unlocked slot records its tag in
 * s_selectedSlotTag and opens the choice panel as a child of the screen. The panel gathers the
 * eligible companions, shows them as scrolling rows that can be sorted and selected, and on
 * confirming hands the chosen id to its parent, which sends it with the recorded slot. The slots
 * are not repainted at that moment but by the next message.
 */
#include "Classes/ui/panel/shenmiao/TempleGuardians.h"

#include <cmath>

#include "Classes/SmartRes.h"
#include "Classes/framework/net/Msg.h"
#include "Classes/framework/uiControl/CCSpriteEx.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TalentManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/PanelSwitch.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "Classes/ui/panel/shenmiao/TempleAssets.h"
#include "Classes/ui/panel/shenmiao/TempleTags.h"
#include "Classes/ui/uiMain/TopMenu.h"
#include "engine/base/CCString.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "engine/base/CCDirector.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "extensions/scrollview/CCScrollView.h"

using engine::CCNode;
using engine::CCObject;

namespace {

// Expands to the two name arguments of bindMember, the bare member name and the same name behind
// this class path.
#define GUARD_MEMBER(text) text, "Classes/ui/panel/shenmiao/TempleGuardians " text

// Holds the button's tag, which is the slot index plus one; 0 means that no slot was tapped yet.
// onClick writes it and sendSetAssistant reads it, so the choice panel need not know which slot it
// is filling.
int s_selectedSlotTag = 0;  // NOLINT  // the slot button last tapped, for the run

// Without a person the level counts as 0, which makes onClick refuse every slot, as the first one
// needs level 1.
int guardianTempleLevel() {
    Person* person = PersonManager::getInstance()->getPerson();
    return person != nullptr ? engine::c_atoi(person->templelevel.c_str()) : 0;
}

engine::CCSpriteFrame* guardianFrameNamed(const std::string& name) {
    return engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str());
}

}  // namespace

// ---- The guardians screen ----

TempleRun_protect* TempleRun_protect::create() { return panelCreate<TempleRun_protect>(); }

// Made with new, so the screen holds the one reference itself and gives it up in the destructor.
// The same array is emptied and refilled by each message.
TempleRun_protect::TempleRun_protect() { m_pRelationArray = new engine::CCArray(); }

TempleRun_protect::~TempleRun_protect() {
    toolkit::releaseMembers({baseInfoNode, name, m_pMenu, m_quitMenu, closeFont, m_iconNode, tableViewNode});
    m_pRelationArray->removeAllObjects();
    m_pRelationArray->release();
}

int TempleRun_protect::selectedSlotTag() { return s_selectedSlotTag; }

bool TempleRun_protect::onAssignCCBMemberVariable(CCObject* target, const char* member, CCNode* node) {
    // The base class gets the first try at a name; only what it does not take is matched against
    // this screen's own members.
    if (AutoLayer::onAssignCCBMemberVariable(target, member, node)) return true;
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(member, GUARD_MEMBER("baseInfoNode"), node, baseInfoNode) ||
           bindMember(member, GUARD_MEMBER("name"), node, name) ||
           bindMember(member, GUARD_MEMBER("m_pMenu"), node, m_pMenu) ||
           bindMember(member, GUARD_MEMBER("quitMenu"), node, m_quitMenu) ||
           bindMember(member, GUARD_MEMBER("closeFont"), node, closeFont) ||
           bindMember(member, GUARD_MEMBER("iconNode"), node, m_iconNode) ||
           bindMember(member, GUARD_MEMBER("tableViewNode"), node, tableViewNode);
}

engine::SEL_MenuHandler TempleRun_protect::onResolveCCBCCMenuItemSelector(CCObject* target, const char* selector) {
    if (target != this) return nullptr;
    const std::string wanted = selector;
    if (wanted == "onClick") return menu_selector(TempleRun_protect::onClick);
    if (wanted == "onCloseClick") return menu_selector(TempleRun_protect::onCloseClick);
    return nullptr;
}

void TempleRun_protect::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    temple::loadSheet();
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(kMenuPriority);
    if (m_quitMenu != nullptr) m_quitMenu->setTouchPriority(kMenuPriority);
    // The table gets no size and no rows yet; updateAssistants supplies both when the first
    // message comes.
    m_pTableLayer = CCTableViewLayer::create();
    if (m_pTableLayer != nullptr && tableViewNode != nullptr) {
        m_pTableLayer->setTouchPriority(kMenuPriority);
        tableViewNode->addChild(m_pTableLayer, 10);
    }
}

void TempleRun_protect::onEnter() {
    CCLog("神殿创建TempleRun_protect");
    AutoLayer::onEnter();
    // Registered with the dispatcher directly, so onExit has to remove the delegate itself,
    // together with the observer.
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
    engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(TempleRun_protect::updateAssistants), "UITempleAssistants", nullptr);
}

void TempleRun_protect::onExit() {
    AutoLayer::onExit();
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    engine::CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, "UITempleAssistants");
}

// Slots open at every second temple level: index 0 at level 1, index 1 at level 3, index 2 at
// level 5.
int TempleRun_protect::getSlotOpenLevel(int index) { return 2 * index + 1; }

// Counts the open slots by finding the first one whose level is not reached. At level 4 index 1
// needs 3 and passes, index 2 needs 5 and stops the loop, so the answer is 2. The search starts at
// 1, so the answer is at least 1 even at level 0.
int TempleRun_protect::getOpenSlotCount(int level) {
    for (int open = 1; open < kSlotCount; ++open) {
        if (level < getSlotOpenLevel(open)) return open;
    }
    return kSlotCount;
}

// Fades in and out in a two-second cycle that has no end of its own; it stops when setSlot calls
// stopAllActions on the node.
void TempleRun_protect::runSlotBlink(CCNode* node) {
    if (node == nullptr) return;
    node->runAction(engine::CCRepeatForever::create(static_cast<engine::CCActionInterval*>(
        engine::CCSequence::create(engine::CCFadeIn::create(1.0f), engine::CCFadeOut::create(1.0f), nullptr))));
}

// Paints one slot. Mode 0 is locked and shows the level it opens at, mode 1 is open and empty and
// blinks, mode 2 holds a guardian and uses quality and code. The holder's children are found by
// tag: 0 the portrait, 1 the frame, 2 the level label. A missing holder skips the slot, a missing
// child only its own part.
void TempleRun_protect::setSlot(int mode, const std::string& quality, const std::string& code,
                                engine::CCMenuItemSprite* button, CCNode* holder, int index) {
    if (holder == nullptr) return;
    auto* portrait = dynamic_cast<engine::CCSprite*>(holder->getChildByTag(0));
    auto* frame = dynamic_cast<engine::CCSprite*>(holder->getChildByTag(1));
    auto* level = dynamic_cast<engine::CCLabelTTF*>(holder->getChildByTag(2));
    // Ends the blinking left from an earlier mode 1; without this a slot that has just been filled
    // would go on fading, and an empty one would gather a further blink with each message.
    if (portrait != nullptr) portrait->stopAllActions();
    const std::string ground = mode == 2 ? GameHelper::getQualityBgFromString(quality) : "bg_054.png";
    if (button != nullptr) {
        if (engine::CCSprite* image = engine::CCSprite::createWithSpriteFrameName(ground.c_str())) button->setNormalImage(image);
    }
    if (mode == 0) {
        temple::showFrame(portrait, "bg_056.png");
    } else if (mode == 1) {
        temple::showFrame(portrait, "bg_085.png");
    } else {
        temple::showFrame(portrait, GameHelper::getCharacterImage(1, code, "image/element/character/renwu/"));
    }
    if (frame != nullptr) {
        frame->setVisible(mode == 2);
        if (mode == 2) temple::showFrame(frame, "bg_026.png");
    }
    if (level != nullptr) {
        level->setVisible(mode == 0);
        if (mode == 0) {
            // The index is turned into the level the player needs, so index 2 puts 5 into text
            // 487.
            level->setString(LangMgr::getInstance()->formatText(487, "d", 100, getSlotOpenLevel(index)).c_str());
        }
    }
    if (mode == 1) runSlotBlink(portrait);
}

// Repaints the slots and the relation table from one message. The guardians' ids come in slot
// order, so entry i belongs to slot i. A message that is absent, of negative length or not
// parseable leaves the screen as it was.
void TempleRun_protect::updateAssistants(CCObject* object) {
    auto* msg = dynamic_cast<Msg*>(object);
    // The sign is tested before the cast to size_t below, where a length of -1 would turn into a
    // huge one.
    if (msg == nullptr || msg->length < 0) return;
    Q7::Protocol::TempleAssistants assistants;
    if (!q7proto::parseOrReport("UITempleAssistants", msg->data, static_cast<size_t>(msg->length), &assistants)) return;
    CCLog("akma = %d", assistants.list_size());
    int count = assistants.list_size();
    // The list's length comes from the message, so it is held to the number of slots before it is
    // used as a loop bound.
    if (count > kSlotCount) {
        CCLog("temple: %d guardians for %d slots; the rest are ignored", count, kSlotCount);
        count = kSlotCount;
    }
    Person* person = PersonManager::getInstance()->getPerson();
    auto button = [this](int index) {
        // Buttons are tagged from 1 and holders from 0, so slot 0 has button tag 1 and holder tag
        // 0.
        return m_pMenu != nullptr ? dynamic_cast<engine::CCMenuItemSprite*>(m_pMenu->getChildByTag(index + 1)) : nullptr;
    };
    auto holder = [this](int index) { return m_iconNode != nullptr ? m_iconNode->getChildByTag(index) : nullptr; };
    for (int i = 0; i < count; ++i) {
        NPC* npc = person != nullptr ? person->findNpcById(std::to_string(assistants.list(i))) : nullptr;
        if (npc != nullptr) setSlot(2, npc->quality, npc->code, button(i), holder(i), i);
    }
    // Slots after the guardians are painted as empty up to the open count and as locked beyond it.
    // With one guardian at temple level 4 two slots are open: slot 0 shows the guardian, slot 1
    // blinks, and slot 2 onward is locked.
    const int open = getOpenSlotCount(guardianTempleLevel());
    for (int i = count; i < open; ++i) setSlot(1, "", "", button(i), holder(i), i);
    for (int i = open; i < kSlotCount; ++i) setSlot(0, "", "", button(i), holder(i), i);

    m_cellWidth = 320;
    m_cellHeight = 76;
    m_pRelationArray->removeAllObjects();
    engine::CCArray* lineup = person != nullptr ? person->getLineup(false, 0) : nullptr;
    for (unsigned int i = 0; lineup != nullptr && i < lineup->count(); ++i) {
        auto* member = dynamic_cast<NPC*>(lineup->objectAtIndex(i));
        // The main character is left out; the relations of the other lineup members are joined
        // into one list in lineup order.
        if (member == nullptr || member->ismain) continue;
        if (engine::CCArray* inactive = TalentManager::getInstance()->getActiveRelations(member, 2)) {
            m_pRelationArray->addObjectsFromArray(inactive);
        }
    }
    if (m_pTableLayer != nullptr) {
        // The view is 6.7 rows high, 509.2 points at 76 a row, so a longer list shows a cut row at
        // its edge.
        m_pTableLayer->setTableInfo(engine::CCSize(m_cellWidth, m_cellHeight * 6.7f), engine::CCPoint(-160, -285),
                                    engine::CCSize(m_cellWidth, m_cellHeight), kCellKind);
        m_pTableLayer->reloadTable(m_pRelationArray, kCellKind, true);
    }
}

// Records the tapped slot, then either names the level it needs or opens the choice panel. The
// button with tag 3 is index 2 and needs temple level 5.
void TempleRun_protect::onClick(CCObject* sender) {
    auto* item = dynamic_cast<CCNode*>(sender);
    if (item == nullptr) return;
    s_selectedSlotTag = item->getTag();
    const int needed = getSlotOpenLevel(s_selectedSlotTag - 1);
    if (guardianTempleLevel() < needed) {
        MessageBoxManager::getInstance()->show(LangMgr::getInstance()->formatText(498, "d", 100, needed).c_str(), 0,
                                               nullptr, true, false);
        return;
    }
    CCLog("%d", s_selectedSlotTag);
    auto* panel = TempleTeamPanel::create();
    if (panel == nullptr) return;
    // initView is a step of its own after create and builds the list, the buttons and the
    // captions; without it the panel would have no rows.
    panel->initView();
    panel->setPosition(engine::CCPoint(320, 485));
    // The panel has to be a direct child of this screen, because its onConfirm reaches
    // sendSetAssistant through getParent.
    addChild(panel, templetag::kTeamPanelZ);
}

void TempleRun_protect::onCloseClick(CCObject*) { removeFromParentAndCleanup(true); }

// Sends the slot as a zero-based index, so tag 3 goes out as 2, followed by the companion's id.
// The second argument is not used.
void TempleRun_protect::sendSetAssistant(const std::string& companionId, const std::string&) {
    screenkit::Command("SetAssistant").num(s_selectedSlotTag - 1).id(companionId).send(false);
}

// ---- A relation row ----

TempleUnActiveCell* TempleUnActiveCell::create() { return panelCreate<TempleUnActiveCell>(); }

TempleUnActiveCell::~TempleUnActiveCell() { toolkit::releaseMembers({npcNameLabel, talentNameLabel}); }

bool TempleUnActiveCell::onAssignCCBMemberVariable(CCObject* target, const char* member, CCNode* node) {
    if (target != this) return false;
    return toolkit::bindMember(member, GUARD_MEMBER("npcNameLabel"), node, npcNameLabel) ||
           toolkit::bindMember(member, GUARD_MEMBER("talentNameLabel"), node, talentNameLabel);
}

void TempleUnActiveCell::updateCell(CCObject* object) {
    auto* relation = dynamic_cast<PerfectMatchActiveData*>(object);
    if (relation == nullptr) return;
    if (npcNameLabel != nullptr) npcNameLabel->setString(relation->name.c_str());
    if (talentNameLabel != nullptr) talentNameLabel->setString(("(" + relation->relationName + ")").c_str());
}

// ---- A candidate row ----

TempleTeamCell* TempleTeamCell::create() { return panelCreate<TempleTeamCell>(); }

// The cell owns this array for its whole life; updateCell empties and refills it for each
// companion, and the destructor releases it.
TempleTeamCell::TempleTeamCell() { m_pMatchEntries = new engine::CCArray(); }

TempleTeamCell::~TempleTeamCell() {
    CCLog("TempleTeamCell进入析构");
    toolkit::releaseMembers({m_pMenu, m_pIconBg, m_sIcon, perfectMatchNode1, perfectMatchNode2});
    m_pMatchEntries->removeAllObjects();
    m_pMatchEntries->release();
}

bool TempleTeamCell::onAssignCCBMemberVariable(CCObject* target, const char* member, CCNode* node) {
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(member, GUARD_MEMBER("m_pMenu"), node, m_pMenu) ||
           bindMember(member, GUARD_MEMBER("m_pIconBg"), node, m_pIconBg) ||
           bindMember(member, GUARD_MEMBER("m_sIcon"), node, m_sIcon) ||
           bindMember(member, GUARD_MEMBER("perfectMatchNode1"), node, perfectMatchNode1) ||
           bindMember(member, GUARD_MEMBER("perfectMatchNode2"), node, perfectMatchNode2);
}

engine::SEL_MenuHandler TempleTeamCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* selector) {
    if (target == this && std::string(selector) == "callBackIconBtn") return menu_selector(TempleTeamCell::callBackIconBtn);
    return nullptr;
}

void TempleTeamCell::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(-562);
    // Both relation nodes stay hidden until updateCell has entries for them.
    if (perfectMatchNode1 != nullptr) perfectMatchNode1->setVisible(false);
    if (perfectMatchNode2 != nullptr) perfectMatchNode2->setVisible(false);
}

void TempleTeamCell::updateCell(CCObject* object) {
    CCLog("更新队列的数据");
    // Kept as a plain pointer for callBackIconBtn. In the choice panel the companion is held by
    // the panel's candidate array, which must keep it as long as the row can be tapped.
    m_pNpc = dynamic_cast<NPC*>(object);
    if (m_pNpc == nullptr) return;
    if (m_pIconBg != nullptr) {
        if (engine::CCSprite* ground =
                engine::CCSprite::createWithSpriteFrameName(GameHelper::getQualityBgFromString(m_pNpc->quality).c_str())) {
            m_pIconBg->setNormalImage(ground);
        }
    }
    const std::string portrait = GameHelper::getCharacterImage(3, m_pNpc->code, "image/element/character/renwu/");
    // If the portrait's frame is not in the frame cache, a stock picture is shown in its place.
    temple::showFrame(m_sIcon, guardianFrameNamed(portrait) != nullptr ? portrait : std::string("friend001_b.png"));
    m_pMatchEntries->removeAllObjects();
    TalentManager::getInstance()->getPerfectMatchData(m_pMatchEntries, m_pNpc);
    const unsigned int entries = m_pMatchEntries->count();
    CCNode* nodes[2] = {perfectMatchNode1, perfectMatchNode2};
    // At most two relations are shown, further ones are dropped. With one entry the second node
    // gets null, which hides it.
    for (unsigned int i = 0; i < 2; ++i) {
        setMatchNode(nodes[i], i < entries ? dynamic_cast<PerfectMatchActiveData*>(m_pMatchEntries->objectAtIndex(i))
                                           : nullptr);
    }
    if (perfectMatchNode1 != nullptr) {
        // A lone relation sits lower, at -12 instead of 7, as there is no second line to leave
        // room for. Both cases are set, because sorting gives the row another companion.
        perfectMatchNode1->setPosition(entries == 1 ? engine::CCPoint(28, -12) : engine::CCPoint(28, 7));
    }
}

// Shows one relation, or hides the node for a null entry. The texts sit two levels down: the child
// with tag 1 is the body, and in it tag 0 is the name and tag 1 the relation.
void TempleTeamCell::setMatchNode(CCNode* node, PerfectMatchActiveData* entry) {
    if (node == nullptr) return;
    node->setVisible(entry != nullptr);
    if (entry == nullptr) return;
    CCNode* body = node->getChildByTag(1);
    auto* nameLabel = body != nullptr ? dynamic_cast<engine::CCLabelTTF*>(body->getChildByTag(0)) : nullptr;
    auto* relationLabel = body != nullptr ? dynamic_cast<engine::CCLabelTTF*>(body->getChildByTag(1)) : nullptr;
    if (nameLabel == nullptr || relationLabel == nullptr) return;
    GameHelper::setServerText(nameLabel, entry->name);
    relationLabel->setString(("（" + entry->relationName + "）").c_str());
    // The widths are read only after both texts are set, since the relation is placed right behind
    // the name with a gap of 2. Widths of 60.5 and 40 put it at 62.5 and make the body 102 wide,
    // cut down from 102.5.
    const float w1 = nameLabel->getContentSize().width;
    const float w2 = relationLabel->getContentSize().width;
    nameLabel->setPosition(engine::CCPoint(0, 13));
    relationLabel->setPosition(engine::CCPoint(w1 + 2, 13));
    body->setContentSize(engine::CCSize(std::trunc(w1 + w2 + 2), 27));
}

void TempleTeamCell::setCellExtra(int) { GameHelper::setSelectedMark(this, engine::CCPoint(244, 0), true); }

// The row itself goes one step ahead of its menu: for -600 the row gets -601 and the menu -600.
// This replaces the -562 set on loading.
void TempleTeamCell::setCellExtra2(int priority) {
    if (m_pMenu == nullptr) return;
    setTouchPriority(priority - 1);
    m_pMenu->setTouchPriority(priority);
}

void TempleTeamCell::callBackIconBtn(CCObject*) {
    CCLog("callBackIconBtn");
    if (isClickValid() || m_pNpc == nullptr) return;
    // Mode and id have to be stored before the post, because the notification carries no companion
    // with it.
    PersonManager::getInstance()->setInfoMode(1);
    PersonManager::getInstance()->setInfoNpcId(m_pNpc->id);
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIShowNPCInfo");
}

// ---- The choice panel ----

TempleTeamPanel* TempleTeamPanel::create() { return panelCreate<TempleTeamPanel>(); }

// This array keeps the candidates alive for the rows and for m_pSelectedNpc, which are plain
// pointers, and its order is the order of the rows.
TempleTeamPanel::TempleTeamPanel() { m_pCandidates = new engine::CCArray(); }

TempleTeamPanel::~TempleTeamPanel() {
    CCLog("TempleTeamPanel进入析构");
    m_pCandidates->removeAllObjects();
    m_pCandidates->release();
}

bool TempleTeamPanel::init() {
    CCPanel::init();
    setTouchEnabled(true);
    setPanelTouchPriority(-512);
    setClaimsTouches(true);
    setPanelType(25);
    return true;
}

void TempleTeamPanel::onEnter() {
    CCPanel::onEnter();
    // The top menu is switched off while the panel is open; onExit switches it on again, so the
    // two calls must stay paired.
    if (TopMenu* top = TopMenu::getInstance()) top->setMenuTouchEnabled(false);
}

void TempleTeamPanel::onExit() {
    CCPanel::onExit();
    if (TopMenu* top = TopMenu::getInstance()) top->setMenuTouchEnabled(true);
}

// Each candidate has two nodes in the scroll container: the touch sprite tagged with its index and
// the row tagged with index plus 100. Candidate 3 therefore has tags 3 and 103. The result is null
// when the list is empty, since no scroll view is made then.
TempleTeamCell* TempleTeamPanel::rowAt(int index) {
    auto* view = dynamic_cast<engine::extension::CCScrollView*>(getChildByTag(kScrollTag));
    CCNode* container = view != nullptr ? view->getContainer() : nullptr;
    return container != nullptr ? dynamic_cast<TempleTeamCell*>(container->getChildByTag(index + 100)) : nullptr;
}

CCNode* TempleTeamPanel::touchSpriteAt(int index) {
    auto* view = dynamic_cast<engine::extension::CCScrollView*>(getChildByTag(kScrollTag));
    CCNode* container = view != nullptr ? view->getContainer() : nullptr;
    return container != nullptr ? container->getChildByTag(index) : nullptr;
}

// Builds the panel's content. Call it once per panel, after create: it appends to m_pCandidates
// and adds children without clearing earlier ones.
void TempleTeamPanel::initView() {
    m_nSelected = -1;
    m_pSelectedNpc = nullptr;
    const float offsetY = SmartRes::getInstance()->positionOffsetY();
    const float centreX = SmartRes::getInstance()->getCenter().x;
    if (ListHeadLayer* head = getListHead()) {
        head->setOneNodeTitle("ft_shendian_011.png");
        head->setSortHead(this, LangMgr::getInstance()->getText(661).c_str(), sort_selector(TempleTeamPanel::sortCallBack),
                          false);
        head->setMenuPriority(-750);
    }
    if (engine::CCSprite* ground = engine::CCSprite::create("image/ui/common/disable/bg_052.jpg")) {
        ground->setPosition(engine::CCPoint(0, offsetY));
        addChild(ground, -10);
    }
    // Replaces the -512 from init. The rows, the scroll view and the buttons below all have lower
    // numbers and so hear a touch before the panel.
    setPanelTouchPriority(-552);
    Person* person = PersonManager::getInstance()->getPerson();
    engine::CCArray* second = person != nullptr ? person->getSecondLineup(false, 0) : nullptr;
    for (unsigned int i = 0; second != nullptr && i < second->count(); ++i) {
        auto* npc = dynamic_cast<NPC*>(second->objectAtIndex(i));
        // Leaves out companions whose position is 1 or more and those with inhufa set; the next
        // line keeps only those for whom getLineupRelations gives a result.
        if (npc == nullptr || engine::c_atoi(npc->position.c_str()) >= 1 || npc->inhufa) continue;
        if (TalentManager::getInstance()->getLineupRelations(npc)) m_pCandidates->addObject(npc);
    }
    const int n = static_cast<int>(m_pCandidates->count());
    if (n > 0) {
        auto* view = engine::extension::CCScrollView::createEmpty();
        auto* container = engine::CCLayer::create();
        view->setContainer(container);
        addChild(view, 100, kScrollTag);
        for (int i = 0; i < n; ++i) {
            auto* cell = dynamic_cast<TempleTeamCell*>(
                GameHelper::createNodeFromCCB("ccb/", "TempleTeamCell", TempleTeamCellLoader::loader(), nullptr));
            extool::CCSpriteEx* touch = extool::CCSpriteEx::create();
            // A row that cannot be made leaves a gap, since tags and positions come from i and not
            // from the number of rows built.
            if (cell == nullptr || touch == nullptr) continue;
            cell->updateCell(m_pCandidates->objectAtIndex(static_cast<unsigned int>(i)));
            temple::showFrame(touch, "bt_999.png");
            touch->setScaleX(2.8f);
            touch->setPriority(-600);
            // Selection goes through this separate sprite, stretched to 2.8 times its width across
            // the row, while the row's own menu handles the icon.
            touch->setCallBack(this, menu_selector(TempleTeamPanel::onCellTouched), false);
            touch->setScrollView(view);
            // The container's origin is at the bottom, so the y falls as i grows: the first row
            // lies 79 below the container's top, and the last one at kRowStep - 79 above its
            // bottom.
            const engine::CCPoint at(centreX, kRowStep * n - 79 - kRowStep * i);
            touch->setPosition(at);
            touch->setTag(i);
            cell->setTag(i + 100);
            cell->setPanel(this);
            cell->setCellExtra2(-600);
            cell->setPosition(at);
            cell->setScrollView(view);
            container->addChild(touch, 10);
            container->addChild(cell);
        }
        container->setContentSize(engine::CCSize(640, kRowStep * n));
        view->setViewSize(engine::CCSize(640, 556 + offsetY));
        view->setTouchPriority(-601);
        view->setDirection(engine::extension::kCCScrollViewDirectionVertical);
        view->setPosition(engine::CCPoint(-centreX, -300));
        // Must follow the content size, the view size and the direction, as the offset is derived
        // from the sizes. It opens the list at its top row instead of the container's bottom.
        view->setContentOffset(view->minContainerOffset(), false);
    } else {
        showEmptyTip();
    }
    engine::CCMenu* menu = engine::CCMenu::create();
    menu->setPosition(engine::CCPointZero);
    const char* labels[2] = {"ft_normal_005.png", "ft_normal_006.png"};
    const float xs[2] = {160, -160};
    const engine::SEL_MenuHandler handlers[2] = {menu_selector(TempleTeamPanel::onConfirm),
                                                 menu_selector(TempleTeamPanel::onCancel)};
    // Pass 0 is confirm on the right at x 160, pass 1 is cancel on the left at -160.
    for (int i = 0; i < 2; ++i) {
        engine::CCSprite* normal = engine::CCSprite::createWithSpriteFrameName("bt_normal_020.png");
        engine::CCSprite* down = engine::CCSprite::createWithSpriteFrameName("bt_down_020.png");
        if (normal == nullptr || down == nullptr) continue;
        engine::CCMenuItemSprite* item = engine::CCMenuItemSprite::create(normal, down, this, handlers[i]);
        item->setPosition(engine::CCPoint(xs[i], -352));
        item->setTag(i);
        menu->addChild(item);
    }
    menu->setTouchPriority(-750);
    addChild(menu, 0);
    // The captions are children of the panel, not of the buttons. They have the same z as the
    // menu, so being added after it is what draws them on top.
    for (int i = 0; i < 2; ++i) {
        if (engine::CCSprite* caption = engine::CCSprite::createWithSpriteFrameName(labels[i])) {
            caption->setPosition(engine::CCPoint(xs[i], -352));
            addChild(caption, 0);
        }
    }
}

// Takes the place of the scroll view when nobody is eligible; the confirm button then leads to
// another panel instead of sending a choice.
void TempleTeamPanel::showEmptyTip() {
    const engine::CCPoint at(0, 30 + SmartRes::getInstance()->positionOffsetY());
    if (auto* plate = engine::extension::CCScale9Sprite::create("image/ui/common/disable/bg_003.png")) {
        plate->setPreferredSize(engine::CCSize(590, 120));
        plate->setPosition(at);
        addChild(plate, 100);
    }
    auto* text = engine::CCLabelTTF::create(LangMgr::getInstance()->getText(81).c_str(), "Helvetica-Bold", 24);
    if (text != nullptr) {
        text->setColor(engine::ccc3(255, 255, 255));
        text->setPosition(at);
        addChild(text, 101);
    }
}

// Only marks the row and remembers the choice; nothing is sent before onConfirm. The index is
// checked against the candidates because it comes from the sender's tag.
void TempleTeamPanel::onCellTouched(CCObject* sender) {
    auto* touch = dynamic_cast<CCNode*>(sender);
    if (touch == nullptr) return;
    const int index = touch->getTag();
    if (index < 0 || index >= static_cast<int>(m_pCandidates->count())) return;
    if (TempleTeamCell* row = rowAt(index)) row->setCellExtra(0);
    m_nSelected = index;
    m_pSelectedNpc = dynamic_cast<NPC*>(m_pCandidates->objectAtIndex(static_cast<unsigned int>(index)));
    if (m_pSelectedNpc != nullptr) {
        CCLog("队列面板的cell被点击,序号为:%d，伙伴名为%s,id为%s", index, m_pSelectedNpc->name.c_str(),
              m_pSelectedNpc->id.c_str());
    }
}

// With no candidates at all it switches to panel 6. Otherwise it sends the selected companion, if
// there is one, and closes; without a selection it just closes.
void TempleTeamPanel::onConfirm(CCObject*) {
    if (m_pCandidates->count() == 0) {
        screenkit::changePanel(6, this);
        return;
    }
    // Removal from the parent may drop the last reference to the panel, so one is held until the
    // method is done with its members.
    retain();
    if (m_pSelectedNpc != nullptr) {
        if (auto* screen = dynamic_cast<TempleRun_protect*>(getParent())) {
            screen->sendSetAssistant(m_pSelectedNpc->id, m_pSelectedNpc->typeID);
        }
        m_pSelectedNpc = nullptr;
    }
    removeFromParentAndCleanup(true);
    release();
}

void TempleTeamPanel::onCancel(CCObject*) {
    m_pSelectedNpc = nullptr;
    removeFromParentAndCleanup(true);
}

// Sorts the candidates and refreshes the rows in place. An order of "1" puts the strongest first,
// any other value the weakest; fewer than two candidates or a null order change nothing.
void TempleTeamPanel::sortCallBack(CCObject*, engine::CCString* order) {
    const unsigned int n = m_pCandidates->count();
    if (n < 2 || order == nullptr) return;
    const bool descending = engine::c_atoi(order->getCString()) == 1;
    // A stable bubble sort by battle power.
    for (unsigned int pass = 0; pass + 1 < n; ++pass) {
        for (unsigned int i = 0; i + 1 < n - pass; ++i) {
            auto* a = static_cast<NPC*>(m_pCandidates->objectAtIndex(i));
            auto* b = static_cast<NPC*>(m_pCandidates->objectAtIndex(i + 1));
            // Battle power is text and is compared as a number, so "900" ranks below "1000", which
            // a text comparison would reverse.
            const int64_t pa = engine::c_atol(a->battlepower.c_str());
            const int64_t pb = engine::c_atol(b->battlepower.c_str());
            // Equal powers are not swapped, which keeps their earlier order; a comparison with "or
            // equal" would lose that.
            if (descending ? pa < pb : pa > pb) m_pCandidates->exchangeObjectAtIndex(i, i + 1);
        }
    }
    // The rows stay where they are and get new content, so row i and touch sprite i go on matching
    // candidate i without new tags.
    for (unsigned int i = 0; i < n; ++i) {
        if (TempleTeamCell* row = rowAt(static_cast<int>(i))) row->updateCell(m_pCandidates->objectAtIndex(i));
    }
    // The selection stays with the row, not with the companion. If row 0 is marked with power 900
    // and a descending sort moves a companion of 1000 there, that one becomes the selected
    // companion and is what onConfirm sends.
    if (m_nSelected >= 0 && m_nSelected < static_cast<int>(n)) {
        m_pSelectedNpc = static_cast<NPC*>(m_pCandidates->objectAtIndex(static_cast<unsigned int>(m_nSelected)));
    }
}
