/*
 * Runs the temple screen: it shows the player's temple figures, lets them manifest to finish the
 * current task, and opens the ranking, guardian, ghost and award views. Server answers and model
 * changes arrive as notifications, observed from onEnter to onExit. A finished task goes through
 * onCompleteTempleTask to showTaskAward, directly after a delay or at the end of the gratitude
 * effect, and from there to the award pop-ups and the next task's figure. TempleManager holds the
 * current task id that the labels, the figure and the click handler read. m_bCanXianLing keeps a
 * second manifestation from starting until the first has been settled.
 */
#include "Classes/ui/panel/shenmiao/TempleRun.h"

#include <cstdio>

#include "Classes/HubRegistry.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/net/Msg.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/manager/HorseManager.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/RemindManager.h"
#include "Classes/main/manager/TempleManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/ui/guide/NewPlayerGuideManager.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/panel/messagebox/MessageCenter.h"
#include "Classes/ui/panel/shenmiao/TempleAssets.h"
#include "Classes/ui/panel/shenmiao/TempleAward.h"
#include "Classes/ui/panel/shenmiao/TempleCatchHorse.h"
#include "Classes/ui/panel/shenmiao/TempleRank.h"
#include "Classes/ui/panel/shenmiao/TempleGhosts.h"
#include "Classes/ui/panel/shenmiao/TempleGuardians.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/model/TempleRecords.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/panel/shenmiao/TempleRun_wish.h"
#include "Classes/ui/panel/shenmiao/TempleTags.h"
#include "Classes/ui/panel/shenmiao/action/TempleRun_action.h"
#include "Classes/ui/uiMain/BottomMenu.h"
#include "Classes/ui/uiMain/TopMenu.h"
#include "engine/base/CCString.h"
#include "engine/actions/CCActionInstant.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"
#include "engine/textures/CCTextureCache.h"

using engine::CCNode;
using engine::CCObject;

namespace {

// Expands to two arguments, the bare member name and the same name behind the class path. The
// parts join as adjacent literals, so the argument must be a string literal and not a variable.
#define TEMPLE_MEMBER(text) text, "Classes/ui/panel/shenmiao/TempleRun " text

// The notifications the screen observes while on stage (the tutorial's is added in tutorial
// mode only).
struct Observed {
    const char* name;
    engine::SEL_CallFuncO handler;
};
// onEnter and onExit both walk this table, so an entry added here is registered and removed
// without further code.
const Observed kObserved[] = {
    {"NextTempleTask", callfuncO_selector(TempleRun::onNextTempleTask)},
    {"CompleteTempleTask", callfuncO_selector(TempleRun::onCompleteTempleTask)},
    {"uiUpdataTemple", callfuncO_selector(TempleRun::onUpdateTemple)},
    {"uiShowTempleResult", callfuncO_selector(TempleRun::onShowTempleResult)},
    {"UIUpdatePersonData", callfuncO_selector(TempleRun::onUpdatePersonData)},
    {"DailyTempleAward", callfuncO_selector(TempleRun::onIgnored)},
    {"UIGetMapTempleCount", callfuncO_selector(TempleRun::onIgnored)},
    {"UISHOWCATCHHORSEAWARD", callfuncO_selector(TempleRun::onShowCatchHorseAward)},
    {"UPDATEPANELPOINT", callfuncO_selector(TempleRun::onUpdatePanelPoint)},
};
const char* const kTutorialName = "UINewPlayerTemple";
// A mask for one bit of the RemindManager flags, to be tested with & and not compared as a value:
// flags 0x30 show the dot, flags 0x20 do not.
const int kRankDotBit = 0x10;

engine::CCNotificationCenter* notifications() { return engine::CCNotificationCenter::sharedNotificationCenter(); }

// Packs a small number into the data pointer of a CCCallFuncND; valueOf unpacks it. Such a pointer
// is never dereferenced here.
void* dataOf(intptr_t value) { return reinterpret_cast<void*>(value); }
intptr_t valueOf(void* data) { return reinterpret_cast<intptr_t>(data); }

// Ids come as numbers in the messages, while the managers look rows up by decimal text.
std::string decimal(int64_t value) { return std::to_string(value); }

// A display record from a table row: name, icon code, quality frame and id.
template <class Row>
AwardData* recordOf(int type, const Row* row) {
    // The caller gets the reference made by new and must release it. A null row still gives a
    // record, with only its type filled in, so a missing table row does not drop the award.
    auto* record = new AwardData();
    record->type = type;
    if (row != nullptr) {
        record->name = row->name;
        record->code = row->code;
        record->quality = row->quality;
        record->id = row->typeID;
        record->description = row->description;
    }
    return record;
}

// Builds a record for awards that have no table row: the name comes from the language texts and
// the quality frame is fixed. As with recordOf, the caller owns the reference.
AwardData* counted(int type, const std::string& name, const char* icon, const std::string& id) {
    auto* record = new AwardData();
    record->type = type;
    record->name = name;
    record->code = icon;
    record->quality = "ic_004.png";
    record->id = id;
    return record;
}

}  // namespace

TempleRun* TempleRun::create() { return panelCreate<TempleRun>(); }

TempleRun::~TempleRun() {
    CCLog("TempleRun进入析构");
    TempleRun_action::unloadEffects();
    engine::CCTextureCache* textures = engine::CCTextureCache::sharedTextureCache();
    // The texture is reached through the background sprite, so this has to come before
    // releaseMembers gives that sprite up.
    if (background != nullptr && background->getTexture() != nullptr) textures->removeTexture(background->getTexture());
    temple::dropSheet();
    // Normally null by now, because onExit releases the message centre and clears the pointer.
    if (m_pMessageCenter != nullptr) m_pMessageCenter->release();
    if (m_pAwardMsgs != nullptr) m_pAwardMsgs->release();
    toolkit::releaseMembers({m_believerLabel, background, name, man, xianLing, templeLevel, gongdeLabel, m1,
                             m_pAllBtnMenu, newPlayerGuideLayer, m_pTempleRankBtn, m_fireEffect});
}

bool TempleRun::init() {
    CCPanel::init();
    temple::loadSheet();
    CCLog("神殿创建TempleRun");
    setPanelType(17);
    // Keeps the reference made by new until the destructor. The array holds task results whose
    // award is still to be shown, so that the raw pointers given to delayed callbacks stay valid.
    m_pAwardMsgs = new engine::CCArray();
    // The tutorial pointer is added hidden. updateTempleInfo reveals it at the first filling, and
    // the other methods find it again by its tag.
    if (GameInfo::getInstance()->isGuideMode()) {
        TempleRun_action* pointer = TempleRun_action::create();
        if (pointer != nullptr) {
            pointer->setPopupMode(false);
            pointer->setPosition(SmartRes::getInstance()->getCenter());
            pointer->playGuideEffect();
            pointer->setVisible(false);
            addChild(pointer, templetag::kGuidePointerZ, templetag::kGuidePointer);
        }
    }
    return true;
}

bool TempleRun::onAssignCCBMemberVariable(CCObject* target, const char* memberName, CCNode* node) {
    // The chain stops at the first name that binds, and a name that matches none goes on to the
    // base class. The layout's name for the fire node is "fireEffect", without the prefix of the
    // member it fills.
    if (target == this &&
        (toolkit::bindMember(memberName, TEMPLE_MEMBER("believerLabel"), node, m_believerLabel) ||
         toolkit::bindMember(memberName, TEMPLE_MEMBER("background"), node, background) ||
         toolkit::bindMember(memberName, TEMPLE_MEMBER("name"), node, name) ||
         toolkit::bindMember(memberName, TEMPLE_MEMBER("man"), node, man) ||
         toolkit::bindMember(memberName, TEMPLE_MEMBER("xianLing"), node, xianLing) ||
         toolkit::bindMember(memberName, TEMPLE_MEMBER("templeLevel"), node, templeLevel) ||
         toolkit::bindMember(memberName, TEMPLE_MEMBER("gongdeLabel"), node, gongdeLabel) ||
         toolkit::bindMember(memberName, TEMPLE_MEMBER("m1"), node, m1) ||
         toolkit::bindMember(memberName, TEMPLE_MEMBER("m_pAllBtnMenu"), node, m_pAllBtnMenu) ||
         toolkit::bindMember(memberName, TEMPLE_MEMBER("newPlayerGuideLayer"), node, newPlayerGuideLayer) ||
         toolkit::bindMember(memberName, TEMPLE_MEMBER("m_pTempleRankBtn"), node, m_pTempleRankBtn) ||
         toolkit::bindMember(memberName, TEMPLE_MEMBER("fireEffect"), node, m_fireEffect))) {
        return true;
    }
    return AutoLayer::onAssignCCBMemberVariable(target, memberName, node);
}

engine::SEL_MenuHandler TempleRun::onResolveCCBCCMenuItemSelector(CCObject* target, const char* selector) {
    // The handlers are members of this class, so a selector meant for another target must not be
    // bound to them.
    if (target != this) return nullptr;
    const std::string wanted = selector;
    if (wanted == "onXianLingClick") return menu_selector(TempleRun::onXianLingClick);
    if (wanted == "paihang") return menu_selector(TempleRun::paihang);
    if (wanted == "hufa") return menu_selector(TempleRun::hufa);
    return nullptr;
}

void TempleRun::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    if (m1 != nullptr) m1->setTouchPriority(kMenuPriority);
    if (m_pAllBtnMenu != nullptr) m_pAllBtnMenu->setTouchPriority(kAllButtonsPriority);
    const bool guided = GameInfo::getInstance()->isGuideMode();
    if (newPlayerGuideLayer != nullptr) newPlayerGuideLayer->setVisible(guided);
    if (m_fireEffect != nullptr) m_fireEffect->setVisible(!guided);
    // Changes made to the shared top and bottom bars here outlast this screen; onExit brings both
    // bars to the front again in tutorial mode.
    if (guided) {
        if (TopMenu* top = TopMenu::getInstance()) top->setMode(0);
        if (BottomMenu* bottom = BottomMenu::getInstance()) bottom->sendToBack();
        if (newPlayerGuideLayer != nullptr) newPlayerGuideLayer->setContentSize(SmartRes::getInstance()->getScreenSize());
    }
    // The fire is started in both modes, although in tutorial mode its node has just been hidden.
    if (m_fireEffect != nullptr) {
        TempleRun_action* fire = TempleRun_action::create();
        if (fire != nullptr) fire->playTempleFire(m_fireEffect);
    }
}

void TempleRun::onEnter() {
    CCPanel::onEnter();
    for (const Observed& observed : kObserved) notifications()->addObserver(this, observed.handler, observed.name, nullptr);
    // Moves up 30 points in 2 seconds and back in 2 more. Each 4-second round ends where it began,
    // so repeating it does not make the figure drift.
    if (xianLing != nullptr) {
        engine::CCFiniteTimeAction* up = engine::CCMoveBy::create(2.0f, engine::CCPoint(0, 30));
        xianLing->runAction(engine::CCRepeatForever::create(
            static_cast<engine::CCActionInterval*>(engine::CCSequence::create(up, up->reverse(), nullptr))));
    }
    // A fresh entry starts with the button live, even if the screen was left while a manifestation
    // was still pending.
    m_bCanXianLing = true;
    // Releases a centre left from an earlier entry before the pointer is overwritten; the retain
    // below is matched by the release in onExit.
    if (m_pMessageCenter != nullptr) m_pMessageCenter->release();
    m_pMessageCenter = MessageCenter::create();
    if (m_pMessageCenter != nullptr) m_pMessageCenter->retain();
    if (TopMenu* top = TopMenu::getInstance()) top->setInfoType(3);
    // In tutorial mode the labels are filled at once instead of waiting for a notification, and
    // the bars and the button menu stop taking touches so that the player follows the guide.
    if (GameInfo::getInstance()->isGuideMode()) {
        notifications()->addObserver(this, callfuncO_selector(TempleRun::showUINewPlayerTemple), kTutorialName, nullptr);
        updateTempleInfo();
        if (TopMenu* top = TopMenu::getInstance()) top->setMenuTouchEnabled(false);
        if (BottomMenu* bottom = BottomMenu::getInstance()) bottom->setMenuTouchEnabled(false);
        if (m_pAllBtnMenu != nullptr) m_pAllBtnMenu->setTouchEnabled(false);
    }
}

void TempleRun::onExit() {
    CCPanel::onExit();
    for (const Observed& observed : kObserved) notifications()->removeObserver(this, observed.name);
    // Undoes the tutorial settings on the two shared bars, which stay in use after this screen has
    // gone.
    if (GameInfo::getInstance()->isGuideMode()) {
        notifications()->removeObserver(this, kTutorialName);
        if (TopMenu* top = TopMenu::getInstance()) {
            top->bringToFront();
            top->setMenuTouchEnabled(true);
        }
        if (BottomMenu* bottom = BottomMenu::getInstance()) {
            bottom->bringToFront();
            bottom->setMenuTouchEnabled(true);
        }
    }
    if (m_pMessageCenter != nullptr) {
        m_pMessageCenter->release();
        // Cleared so that neither the destructor nor the next onEnter releases the same centre
        // again.
        m_pMessageCenter = nullptr;
    }
    if (TopMenu* top = TopMenu::getInstance()) top->setInfoType(0);
}

// Values up to 99999 are written in full. Above that the number is cut to whole ten-thousands and
// text 377 is added: 123456 gives 12 plus the unit, and the remainder 3456 is dropped without
// rounding.
std::string TempleRun::shortNumber(int64_t value) {
    std::string unit;
    if (value > 99999) {
        value /= 10000;
        unit = LangMgr::getInstance()->getText(377);
    }
    return std::to_string(value) + unit;
}

void TempleRun::updateTempleInfo() {
    Person* person = PersonManager::getInstance()->getPerson();
    // Without a person nothing changes, and m_bFirstUpdate stays set, so the first-time work waits
    // for a call that has the data.
    if (person == nullptr) return;
    if (name != nullptr) GameHelper::setServerText(name, person->name);
    CCLog("me->templeLevel==%s", person->templelevel.c_str());
    if (templeLevel != nullptr) templeLevel->setString(person->templelevel.c_str());
    if (gongdeLabel != nullptr) gongdeLabel->setString(shortNumber(engine::c_atol(person->merit.c_str())).c_str());
    // The believer goal belongs to the level after the current one: level "5" looks up row "6".
    // Widening to 64 bits before adding 1 keeps the largest int from overflowing.
    const int64_t nextLevel = int64_t{engine::c_atoi(person->templelevel.c_str())} + 1;
    TempleLevelData* row = TempleManager::getInstance()->getTempleLevelData(std::to_string(nextLevel));
    // With no row for the next level the requirement reads as 0, and the label shows the believers
    // over 0.
    const int64_t requirement = row != nullptr ? engine::c_atol(row->believerRequirement.c_str()) : 0;
    const int64_t believers = engine::c_atol(person->believernumber.c_str());
    if (m_believerLabel != nullptr) {
        m_believerLabel->setString((shortNumber(believers) + "/" + shortNumber(requirement)).c_str());
    }
    // Only the first filling sets the figure directly. Later task changes go through
    // startFigureChange, which swaps the image behind a fade.
    if (m_bFirstUpdate) {
        m_bFirstUpdate = false;
        if (GameInfo::getInstance()->isGuideMode()) {
            if (CCNode* pointer = getChildByTag(templetag::kGuidePointer)) pointer->setVisible(true);
        }
        showTaskFigure();
    }
    updateRankRedPoint();
}

void TempleRun::showTaskFigure() {
    TempleManager* temple = TempleManager::getInstance();
    // Reads the manager's current task id at the moment of the call, so a delayed call shows
    // whichever task is current by then.
    TempleTaskData* row = temple->getTempleTaskData(temple->getCurrentTaskId());
    if (row == nullptr || man == nullptr) {
        // The figure keeps its image: there is no task to show.
        if (row == nullptr) CCLog("temple: task %s has no row; the figure stays", temple->getCurrentTaskId().c_str());
        return;
    }
    const std::string path = "image/ui/shenmiao/rw/" + row->code + ".png";
    // Loads the new image into the existing sprite, so the man binding and the node's place in the
    // layout remain.
    if (!man->initWithFile(path.c_str())) CCLog("temple: no figure %s", path.c_str());
    // Set after loading, because initialising a sprite again puts its anchor back to the centre.
    // The bottom-centre anchor lets figures of different heights stand on the same line.
    man->setAnchorPoint(engine::CCPoint(0.5f, 0.0f));
}

void TempleRun::changeTaskFigure(CCNode*, void* data) {
    // Works in two steps told apart by data: 0 starts the fade, and 1, sent by the sequence while
    // the figure is invisible, swaps the image. Without a figure to fade, step 1 runs at once.
    if (valueOf(data) == 0) {
        if (man == nullptr) {
            changeTaskFigure(nullptr, dataOf(1));
            return;
        }
        man->runAction(engine::CCSequence::create(
            engine::CCFadeOut::create(kFadeSeconds),
            engine::CCCallFuncND::create(this, callfuncND_selector(TempleRun::changeTaskFigure), dataOf(1)),
            engine::CCFadeIn::create(kFadeSeconds), nullptr));
        return;
    }
    showTaskFigure();
    if (GameInfo::getInstance()->isGuideMode()) {
        if (CCNode* pointer = getChildByTag(templetag::kGuidePointer)) pointer->setVisible(true);
    }
}

void TempleRun::resetXianLing(CCNode*, void* data) {
    // Data 0 fades the figure out and in, then calls back with 1, which makes the button usable
    // again. Without the figure no callback would ever come, so the button is freed immediately.
    if (valueOf(data) == 0 && xianLing != nullptr) {
        xianLing->runAction(engine::CCSequence::create(
            engine::CCFadeOut::create(kFadeSeconds), engine::CCFadeIn::create(kFadeSeconds),
            engine::CCCallFuncND::create(this, callfuncND_selector(TempleRun::resetXianLing), dataOf(1)), nullptr));
        return;
    }
    m_bCanXianLing = true;
}

// Both fades start together and take two kFadeSeconds each, so the button comes back about when
// the new task figure is fully visible.
void TempleRun::startFigureChange() {
    changeTaskFigure(nullptr, dataOf(0));
    resetXianLing(nullptr, dataOf(0));
}

void TempleRun::updateRankRedPoint() {
    if (m_pTempleRankBtn == nullptr) return;
    const bool shown = (RemindManager::getInstance()->getFlags() & kRankDotBit) != 0;
    CCNode* dot = m_pTempleRankBtn->getChildByTag(templetag::kRankRedDot);
    // The dot is made once, on first need, and found by its tag afterwards; later calls only
    // switch its visibility. It is made even when hidden at first.
    if (dot == nullptr) {
        dot = engine::CCSprite::createWithSpriteFrameName("bg_072.png");
        if (dot == nullptr) return;
        dot->setPosition(engine::CCPoint(74, 74));
        m_pTempleRankBtn->addChild(dot, 5, templetag::kRankRedDot);
    }
    dot->setVisible(shown);
}

void TempleRun::onXianLingClick(CCObject*) {
    // Ignores taps from the moment the wish dialogue opens until the result has been handled, so
    // one task cannot be started twice.
    if (!m_bCanXianLing) return;
    Person* person = PersonManager::getInstance()->getPerson();
    // The stamina is kept as text and has to be at least 1. A missing person takes the same way
    // out, to the offer to buy stamina.
    if (person == nullptr || engine::c_atol(person->godstamina.c_str()) < 1) {
        notifications()->postNotification("UIBuyGodStamina");
        return;
    }
    TempleManager* temple = TempleManager::getInstance();
    // Checked before the dialogue opens, since a task without a row has nothing to show.
    if (temple->getTempleTaskData(temple->getCurrentTaskId()) == nullptr) {
        CCLog("temple: task %s has no row; nothing to manifest", temple->getCurrentTaskId().c_str());
        return;
    }
    if (GameInfo::getInstance()->isGuideMode()) {
        if (CCNode* pointer = getChildByTag(templetag::kGuidePointer)) pointer->setVisible(false);
    }
    CCLog("显灵");
    // The dialogue gets a pointer to this screen through the set-up callback.
    TempleRun_wish* wish = screenkit::openPopup<TempleRun_wish>(
        "TempleRun_wish", TempleRun_wishLoader::loader(), [this](TempleRun_wish& dialogue) { dialogue.setTempleRun(this); },
        templetag::kWish);
    if (wish == nullptr) return;
    // Locked only once the dialogue exists; a pop-up that failed to open leaves the button live.
    // resetXianLing, a failed or unreadable result, or a new onEnter unlocks it.
    m_bCanXianLing = false;
}

void TempleRun::paihang(CCObject*) {
    // The pop-up first, so it hears the answer.
    if (screenkit::openPopup<TempleRun_rank>("TempleRun_rank", TempleRun_rankLoader::loader(), nullptr) == nullptr) return;
    screenkit::Command("GetTempleRanks").send(false);
}

void TempleRun::hufa(CCObject*) {
    CCNode* guardians = GameHelper::createNodeFromCCB("ccb/", "TempleRun_protect", TempleRun_protectLoader::loader(),
                                                      nullptr);
    if (guardians == nullptr) return;
    // The position is a fixed point on the stage, converted because the guardians become a child
    // of this layer and are placed in its coordinates.
    guardians->setPosition(convertToNodeSpace(engine::CCPoint(320, 480)));
    addChild(guardians, templetag::kGuardiansZ);
    // The screen first, so it hears the answer.
    screenkit::Command("TempleAssistants").send(false);
}

void TempleRun::onUpdateTemple(CCObject*) {
    // One ghost layer at a time: while one is up, a notification leaves the waiting count
    // untouched, so no ghost is skipped.
    if (getChildByTag(templetag::kGhostLayer) != nullptr) return;
    TempleManager* temple = TempleManager::getInstance();
    if (temple->ghostsInMyTempleCount <= 0) return;
    // The count is also the index, so the list is worked from its end: a count of 3 becomes 2 and
    // shows entry 2, the third ghost. The lowered count stays even if the entry is missing, so the
    // next notification tries entry 1.
    --temple->ghostsInMyTempleCount;
    // The layer is handed the entry at the lowered count, the ghost it shows; a count beyond
    // the list (a status that replaced it) names no ghost.
    engine::CCArray* ghosts = temple->getGhostsInMyTemple();
    const int index = temple->ghostsInMyTempleCount;
    auto* ghost = ghosts != nullptr && index < static_cast<int>(ghosts->count())
                      ? dynamic_cast<TempleGhostInMy*>(ghosts->objectAtIndex(static_cast<unsigned int>(index)))
                      : nullptr;
    if (ghost == nullptr) {
        CCLog("temple: waiting ghost %d is not in the list", index);
        return;
    }
    GoastLayer* layer = GoastLayer::create();
    if (layer == nullptr) return;
    layer->setGhost(ghost->senderid, ghost->sendername);
    addChild(layer, templetag::kGhostLayerZ, templetag::kGhostLayer);
}

void TempleRun::onShowTempleResult(CCObject*) {
    TempleManager* temple = TempleManager::getInstance();
    const int a = temple->countSentGhostsState1();
    const int b = temple->countSentGhostsState0();
    const int c = temple->countSentGhostsState2();
    // With no sent ghost in any of the three states there is nothing to report, and no box opens.
    if (a == 0 && b == 0 && c == 0) return;
    const int score = temple->getSentGhostScore();
    // The four numbers fill the text by position: state 1, state 0, the score, then state 2.
    // Changing their order here would put them in the wrong places of text 139.
    const std::string text = LangMgr::getInstance()->formatText(139, "dddd", 100, a, b, score, c);
    // Remembered for msgBoxCallBackOK, where type 0 opens the list of details.
    setMsgType(0);
    MessageBoxManager* boxes = MessageBoxManager::getInstance();
    boxes->show(text.c_str(), 2, this, true, false);
    boxes->setMsgLabel("ft_xitong_201.png", "ft_normal_130.png", "ft_normal_127.png");
}

void TempleRun::msgBoxCallBackOK(CCObject*) {
    // One callback serves several boxes, so the type set when the box was opened decides what OK
    // does. Types 2 and 3 lead to recharging, and other types do nothing.
    const int type = getMsgType();
    if (type == 0) {
        CCNode* list = GameHelper::createNodeFromCCB("ccb/", "RobbyInfoPanel", RobbyInfoPanelLoader::loader(), nullptr,
                                                     "RobbyInfoCell", RobbyInfoCellLoader::loader());
        if (list == nullptr) return;
        list->setPosition(convertToNodeSpace(SmartRes::getInstance()->getCenter()));
        addChild(list, templetag::kRobberyZ);
    } else if (type == 2 || type == 3) {
        notifications()->postNotification("UIChangeToRecharge");
    }
}

void TempleRun::onShowCatchHorseAward(CCObject* object) {
    auto* id = dynamic_cast<engine::CCString*>(object);
    if (id == nullptr) return;
    Person* person = PersonManager::getInstance()->getPerson();
    HorseOne* horse = person != nullptr ? person->findHorseById(id->getCString()) : nullptr;
    if (horse == nullptr) {
        CCLog("temple: the captured horse %s is not the player's", id->getCString());
        return;
    }
    CCNode* popup = HubRegistry::makePopup(PopupKind::SingleAward);
    // The cast also yields null for a null pop-up, so the one check below covers both a pop-up
    // that was not made and one without the award interface.
    auto* port = dynamic_cast<SingleAwardPort*>(popup);
    if (port == nullptr) {
        CCLog("temple: no award pop-up to show the captured horse");
        return;
    }
    // The record takes its id from the horse's typeID, not from the id in the notification, which
    // only served to find the player's horse.
    AwardData* record = recordOf(8, static_cast<HorseData*>(horse));
    record->count = "1";
    port->setAwardData(record, 0);
    record->release();
    screenkit::showPopup(popup, templetag::kHorseAward);
}

void TempleRun::showUINewPlayerTemple(CCObject* object) {
    auto* code = dynamic_cast<engine::CCString*>(object);
    if (code == nullptr) {
        CCLog("TempleRun::showUINewPlayerTemple数据不对");
        return;
    }
    // The poster keeps the string alive for the post; it is not ours to release.
    TipManager* tips = TipManager::getInstance();
    // The posted text is a step number of the tutorial. Steps that act on a dialogue look it up by
    // tag and check its type, so a step whose dialogue is not open does nothing.
    switch (engine::c_atoi(code->getCString())) {
        case 0: tips->removeTipByTag(templetag::kAwardTwo); break;
        case 1:
            if (auto* horse = dynamic_cast<TempleCatchHorse*>(tips->getTipByTag(templetag::kCatchHorse))) {
                horse->callBackLeftBtn(nullptr);
            }
            break;
        case 2: tips->removeAllTips(); break;
        case 3:
            if (auto* wish = dynamic_cast<TempleRun_wish*>(tips->getTipByTag(templetag::kWish))) {
                wish->setTempleRun(this);
                wish->onHelpClick();
            }
            break;
        case 4:
            removeChildByTag(templetag::kGuideStepA, true);
            // Offers a horse only if one is still pending, because checkCatchHorse clears its flag
            // on the first offer.
            checkCatchHorse();
            break;
        case 5:
            if (auto* horse = dynamic_cast<TempleCatchHorse*>(getChildByTag(templetag::kGuideStepB))) {
                horse->callBackLeftBtn(nullptr);
            }
            break;
        case 6: Singleton<MessageBoxManager>::release(); break;
        default: break;
    }
}

void TempleRun::onNextTempleTask(CCObject* object) {
    auto* msg = dynamic_cast<Msg*>(object);
    // The length is signed; a negative one would turn into a huge size in the cast below, so it is
    // refused first.
    if (msg == nullptr || msg->length < 0) return;
    Q7::Protocol::NextTempleTask next;
    if (!q7proto::parseOrReport("NextTempleTask", msg->data, static_cast<size_t>(msg->length), &next)) return;
    // Set before the calls below, because both the first-time figure and the fade read the current
    // task id from the manager.
    TempleManager::getInstance()->setCurrentTaskId(decimal(next.index()));
    updateTempleInfo();
    startFigureChange();
}

void TempleRun::onCompleteTempleTask(CCObject* object) {
    auto* msg = dynamic_cast<Msg*>(object);
    Q7::Protocol::CompleteTempleTask done;
    if (msg == nullptr || msg->length < 0 ||
        !q7proto::parseOrReport("CompleteTempleTask", msg->data, static_cast<size_t>(msg->length), &done)) {
        // Nothing changes, but the button must not stay dead.
        m_bCanXianLing = true;
        if (xianLing != nullptr) xianLing->setVisible(true);
        return;
    }
    // The presence of battlewin matters as well as its value: present and true is a won battle,
    // present and false a lost one, and absent means a task without a battle, which goes on to the
    // gratitude effect.
    if (done.has_battlewin() && done.battlewin()) {
        CCLog("显灵任务战斗成功！");
        // The callback carries only a raw pointer, so the array keeps the message alive until
        // showTaskAward takes it out.
        m_pAwardMsgs->addObject(msg);
        // An action of the screen: dropped when the screen leaves the stage first.
        runAction(engine::CCSequence::create(
            engine::CCDelayTime::create(kBattleAwardDelay),
            engine::CCCallFuncND::create(this, callfuncND_selector(TempleRun::showTaskAward), msg), nullptr));
        return;
    }
    // Reached only when battlewin is present and false. A loss shows no award: the button is freed
    // and the next task's figure fades in.
    if (done.has_battlewin()) {
        CCLog("显灵任务战斗失败！");
        m_bCanXianLing = true;
        TempleManager::getInstance()->setCurrentTaskId(decimal(done.nexttaskindex()));
        startFigureChange();
        return;
    }
    GameInfo::getInstance()->setTempleActionPlaying(true);
    if (xianLing != nullptr) xianLing->setVisible(false);
    TempleRun_action* gratitude = TempleRun_action::create();
    if (gratitude == nullptr) return;
    // Held for the same reason as after a won battle; here the wait lasts as long as the effect.
    m_pAwardMsgs->addObject(msg);
    gratitude->setPosition(engine::CCPoint(templetag::kGratitudeX, templetag::kGratitudeY));
    gratitude->playGratitude();
    // The effect goes to TipManager and is not a child of this screen, so it can finish after the
    // screen has left the stage. showTaskAward checks for that.
    gratitude->setFinishAction(
        engine::CCCallFuncND::create(this, callfuncND_selector(TempleRun::showTaskAward), msg));
    TipManager::getInstance()->addTip(gratitude);
}

void TempleRun::showTaskAward(CCNode*, void* data) {
    auto* msg = static_cast<Msg*>(data);
    // Only a message still in the array is handled, so a second callback for the same result does
    // nothing.
    if (msg == nullptr || !m_pAwardMsgs->containsObject(msg)) return;
    // Retained before removal, since the array may hold the last reference. Each way out below
    // this point must release it once.
    msg->retain();
    m_pAwardMsgs->removeObject(msg);
    // The call holds the screen; a screen that has left the stage shows nothing (the model
    // has the gains already).
    if (!isRunning()) {
        msg->release();
        return;
    }
    if (xianLing != nullptr) xianLing->setVisible(true);
    Q7::Protocol::CompleteTempleTask done;
    if (!q7proto::parseOrReport("CompleteTempleTask", msg->data, static_cast<size_t>(msg->length), &done)) {
        // An unreadable result gives no award, but the button has to work again, as
        // startFigureChange will not run to free it.
        m_bCanXianLing = true;
        msg->release();
        return;
    }
    if (done.has_horsetypeid()) {
        m_bHasCatchHorse = true;
        // Only the low 32 bits of the type id are kept: 0x100000005 becomes 5.
        m_nCatchHorseId = static_cast<int>(static_cast<uint32_t>(done.horsetypeid() & 0xFFFFFFFF));
        checkCatchHorse();
    }
    // May start before the new task id is set further down: the image is swapped only after the
    // fade-out, and by then the manager holds the next id.
    startFigureChange();
    m_nBelieverAdd = done.believer();
    m_nMeritAdd = done.merit();
    CCLog("m_nBelieverAdd==%d,m_nMeritAdd==%d", m_nBelieverAdd, m_nMeritAdd);
    TempleManager* temple = TempleManager::getInstance();
    // Saved before the manager moves on to the next task, because the award pop-up is told which
    // task was finished.
    m_strLastTaskId = temple->getCurrentTaskId();
    // Needs the believer, merit and last-task members set above, as both award pop-ups read them.
    showAwardList(done.awardlist());
    temple->setCurrentTaskId(decimal(done.nexttaskindex()));
    updateTempleInfo();
    msg->release();
    if (GameInfo::getInstance()->isGuideMode()) {
        NewPlayerGuideManager* guide = NewPlayerGuideManager::getInstance();
        guide->setTouchEnable(true);
        guide->setGuideTouchEnable(true);
    }
}

// Turns the awards into display records and opens one pop-up. With no records it shows only the
// believers and merit; otherwise the first record is shown with them.
void TempleRun::showAwardList(const google::protobuf::RepeatedPtrField<Q7::Protocol::Award>& awards) {
    engine::CCArray* records = engine::CCArray::create();
    LangMgr* lang = LangMgr::getInstance();
    ItemManager* items = ItemManager::getInstance();
    PersonManager* persons = PersonManager::getInstance();
    // The array takes its own reference, so dropping the one from new leaves the record owned by
    // the array alone.
    auto add = [records](AwardData* record) {
        records->addObject(record);
        record->release();
    };
    for (const Q7::Protocol::Award& award : awards) {
        const int type = static_cast<int>(award.entitytype());
        // An award without a shadow entity reads as id 0 and count 0 and still goes through the
        // switch, since companions carry their id in another field.
        const int64_t t = award.has_shadowentity() ? award.shadowentity().typeid_() : 0;
        const int count = award.has_shadowentity() ? award.shadowentity().count() : 0;
        const std::string id = decimal(t);
        switch (type) {
            case 2: {
                CCLog("getAward EntitySpirit se.typeid_()===%lld", static_cast<long long>(t));
                Character* soul = persons->createNpc(id, 2);
                if (soul == nullptr) {
                    CCLog("temple: no companion %s for a soul award", id.c_str());
                    break;
                }
                AwardData* record = recordOf(type, soul);
                record->count = std::to_string(count);
                add(record);
                // createNpc hands over a new object that must be released here, after its fields
                // were copied into the record. The row from getNpcData in case 10 is not ours and
                // is not released.
                soul->release();
                break;
            }
            case 3: add(recordOf(type, items->getMagicData(id))); break;
            case 5: add(recordOf(type, items->getEquipData(id))); break;
            case 7: case 101: case 104: case 105: case 106: case 109: add(recordOf(type, items->getItemData(id))); break;
            case 8: {
                HorseData* horse = HorseManager::getInstance()->createHorse(id, 0);
                add(recordOf(type, horse));
                // recordOf accepts a null horse and then gives a bare record, so only the release
                // needs the check.
                if (horse != nullptr) horse->release();
                break;
            }
            case 10: {
                const std::string npcId = award.has_npc() ? decimal(award.npc().typeid_()) : std::string();
                Character* row = persons->getNpcData(npcId);
                if (row == nullptr) {
                    MessageBoxManager::getInstance()->toast("npc数据没有，所有数据==0");
                    // Ends the whole list, so no award pop-up opens at all, whereas a missing
                    // companion in case 2 skips just that award.
                    return;  // the records made so far go with the array
                }
                CCLog("新增伙伴，name==%s，newNpc==%s", row->name.c_str(), npcId.c_str());
                add(recordOf(type, row));
                break;
            }
            case 12: {
                // The id holds two numbers: the last digit is the piece counted from 0, the rest
                // is the weapon. 10234 gives weapon 1023 and piece 5, and the piece shown runs
                // from 1 to 10.
                const int64_t weapon = t / 10;
                const int64_t piece = t % 10 + 1;
                CCLog("获得碎片奖励，typeid＝＝%lld,碎片%lld", static_cast<long long>(weapon), static_cast<long long>(piece));
                AwardData* record = recordOf(type, items->getMagicData(decimal(weapon)));
                // Appended to the weapon's own name, so the record reads as the weapon followed by
                // text 308 and the piece number.
                record->name += lang->getText(308) + std::to_string(piece);
                add(record);
                break;
            }
            case 102: add(counted(type, lang->getText(124), "", id)); break;
            case 103: add(counted(type, lang->getText(151), "", "")); break;
            case 107: add(counted(type, lang->getText(538), "ic_013.png", "")); break;
            case 108: add(counted(type, lang->getText(33), "ic_013.png", "")); break;
            case 110: add(counted(type, lang->getText(413), "ic_013.png", id)); break;
            default: break;
        }
    }
    CCLog("AWARDRlist->count()==%u", records->count());
    if (records->count() == 0) {
        screenkit::openPopup<TempleAwardOne>(
            "TempleAwardOne", TempleAwardOneLoader::loader(),
            [this](TempleAwardOne& award) { award.setTaskResult(m_nBelieverAdd, m_nMeritAdd, m_strLastTaskId); },
            templetag::kAwardOne);
        return;
    }
    // A plain pointer is enough, because the autoreleased array keeps the record alive for the
    // rest of this call. Further records are not handed to the pop-up.
    auto* first = static_cast<AwardData*>(records->objectAtIndex(0));
    screenkit::openPopup<TempleAwardTwo>(
        "TempleAwardTwo", TempleAwardTwoLoader::loader(),
        [this, first](TempleAwardTwo& award) {
            award.setAwardData(first, 0);
            award.setTaskResult(m_nBelieverAdd, m_nMeritAdd, m_strLastTaskId);
        },
        templetag::kAwardTwo);
}

void TempleRun::showCatchHorse(int64_t horseTemplateId, int count) {
    // Id 0 means there is no horse to offer.
    if (horseTemplateId == 0) return;
    // Undoes the sign extension of an id that was stored as an int: 0xFFFFFFFE is kept as -2,
    // arrives as 64-bit -2, and the mask gives the same low 32 bits again.
    const int id = static_cast<int>(static_cast<uint32_t>(horseTemplateId & 0xFFFFFFFF));
    screenkit::openPopup<TempleCatchHorse>(
        "TempleCatchHorse", TempleCatchHorseLoader::loader(),
        [id, count](TempleCatchHorse& offer) { offer.setHorseData(id, count); }, templetag::kCatchHorse);
}

void TempleRun::checkCatchHorse() {
    if (!m_bHasCatchHorse) return;
    // Cleared before the offer opens, so each captured horse is offered once, whichever caller
    // comes first.
    m_bHasCatchHorse = false;
    showCatchHorse(m_nCatchHorseId, 0);
}
