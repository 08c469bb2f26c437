/*
 * Draws the results of ghost raids as a table and animates one ghost in the temple that the player
 * can kick out. The table takes its rows once from TempleManager, and each row turns a result's
 * kind, 0 to 2, into a name, pictures and fixed amounts. The ghost layer must be given its sender
 * by setGhost before a tap can send anything; from then on it is driven by a timer and two
 * notifications, "uiKickGhost" for the answer and "uiUpdataTemple" for a changed list. Both ways
 * out go through m_bLeaving, so its removal is queued once.
 */
#include "Classes/ui/panel/shenmiao/TempleGhosts.h"

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCSpriteEx.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/TempleManager.h"
#include "Classes/main/model/TempleRecords.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/panel/shenmiao/TempleAssets.h"
#include "Classes/ui/panel/shenmiao/TempleTags.h"
#include "engine/actions/CCActionEase.h"
#include "engine/actions/CCActionInstant.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/touch/CCTouchDispatcher.h"

using engine::CCNode;
using engine::CCObject;

namespace {

// Expands to two arguments for bindMember, the bare member name and the same name behind this
// class path, so the name is written once per member.
#define GHOST_MEMBER(text) text, "Classes/ui/panel/shenmiao/TempleGhosts " text

// The label's only child: the number in digit font 4 after its prefix.
void showNumber(engine::CCLabelTTF* label, const char* number) {
    if (label == nullptr) return;
    // The label serves as a holder: its own text is a blank and the digits hang under it as a
    // child. The old child must go first, or a second call would draw the new number over the old
    // one.
    label->setString(" ");
    label->removeAllChildrenWithCleanup(true);
    if (CCNode* digits = GameHelper::createPrefixedNumber(number, 4, 0)) label->addChild(digits);
}

// The kick's result box answers here, not to the layer: the layer leaves two seconds after the
// answer while the box may stay open longer, and a box must not call back into a freed layer.
// Closing it posts "uiUpdataTemple", as the layer's own answer does.
class KickResultAnswer : public MessageBoxCallBack {
public:
    void msgBoxCallBackOK(CCObject*) override {}
    void msgBoxCallBackCancel(CCObject*) override {}
    void msgBoxCallBackClose(CCObject*) override {
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("uiUpdataTemple");
    }
};

MessageBoxCallBack* kickResultAnswer() {
    static KickResultAnswer* answer = new KickResultAnswer();  // for the run: boxes may outlive layers
    return answer;
}

}  // namespace

// ---- The robbery list ----

RobbyInfoPanel* RobbyInfoPanel::create() { return panelCreate<RobbyInfoPanel>(); }

// Counterpart of onAssignCCBMemberVariable: a member bound there is released here, so a new bound
// member belongs in both lists.
RobbyInfoPanel::~RobbyInfoPanel() { toolkit::releaseMembers({m1}); }

bool RobbyInfoPanel::onAssignCCBMemberVariable(CCObject* target, const char* member, CCNode* node) {
    return target == this && toolkit::bindMember(member, GHOST_MEMBER("m1"), node, m1);
}

engine::SEL_MenuHandler RobbyInfoPanel::onResolveCCBCCMenuItemSelector(CCObject* target, const char* selector) {
    if (target == this && std::string(selector) == "close") return menu_selector(RobbyInfoPanel::close);
    return nullptr;
}

void RobbyInfoPanel::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    // Lower numbers hear a touch first: the table at -752, this menu at -751, then the panel at
    // -750. The panel claims and swallows what reaches it, so nodes with higher numbers behind the
    // list get no taps while it is open.
    if (m1 != nullptr) m1->setTouchPriority(kTouchPriority - 1);
    CCTableViewLayer* table = CCTableViewLayer::create();
    if (table == nullptr) return;
    addChild(table, 10, kTableTag);
    table->setTouchPriority(kTouchPriority - 2);
    table->setTableInfo(engine::CCSize(650, 740 + SmartRes::getInstance()->positionOffsetY()),
                        engine::CCPoint(-315, -300), engine::CCSize(650, 92), kCellKind);
    // Read once: a later ghost status does not change the open list.
    table->reloadTable(TempleManager::getInstance()->getSentGhosts(), kCellKind, true);
    table->setPosition(engine::CCPoint(0, -110));
}

CCTableViewLayer* RobbyInfoPanel::getTable() { return dynamic_cast<CCTableViewLayer*>(getChildByTag(kTableTag)); }

void RobbyInfoPanel::onEnter() {
    // Set before the base call because a layer registers for touches while entering only if its
    // touch flag is already on; that registration goes through registerWithTouchDispatcher below
    // and so uses this panel's priority.
    setTouchEnabled(true);
    CommonLayer::onEnter();
}

void RobbyInfoPanel::registerWithTouchDispatcher() {
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void RobbyInfoPanel::close(CCObject*) { removeFromParentAndCleanup(true); }

RobbyInfoCell* RobbyInfoCell::create() { return panelCreate<RobbyInfoCell>(); }

RobbyInfoCell::~RobbyInfoCell() { toolkit::releaseMembers({name, s1, s2, l1, m_sGongdeSprite, m_lGongdeLabel}); }

bool RobbyInfoCell::onAssignCCBMemberVariable(CCObject* target, const char* member, CCNode* node) {
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(member, GHOST_MEMBER("name"), node, name) || bindMember(member, GHOST_MEMBER("s1"), node, s1) ||
           bindMember(member, GHOST_MEMBER("s2"), node, s2) || bindMember(member, GHOST_MEMBER("l1"), node, l1) ||
           bindMember(member, GHOST_MEMBER("m_sGongdeSprite"), node, m_sGongdeSprite) ||
           bindMember(member, GHOST_MEMBER("m_lGongdeLabel"), node, m_lGongdeLabel);
}

void RobbyInfoCell::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    // Blanks the holders until updateCell gives them digits, so text left in the layout does not
    // show.
    if (m_lGongdeLabel != nullptr) m_lGongdeLabel->setString(" ");
    if (l1 != nullptr) l1->setString(" ");
}

// Fills the row from a result of kind 0, 1 or 2; another object or kind leaves the row as it was.
// Visibility is set both ways for each optional part, so a row that held kind 1 and now gets kind
// 2 loses its amounts.
void RobbyInfoCell::updateCell(CCObject* object) {
    auto* result = dynamic_cast<TempleGoastResult*>(object);
    if (result == nullptr) return;
    const int kind = result->success;
    if (kind != 0 && kind != 1 && kind != 2) return;
    auto show = [](CCNode* node, bool shown) {
        if (node != nullptr) node->setVisible(shown);
    };
    // Kind 2 names the sender of the ghost, kinds 0 and 1 name the target, since in those two the
    // ghost was the player's own.
    if (name != nullptr) name->setString((kind == 2 ? result->sendername : result->targetname).c_str());
    show(s1, true);
    temple::showFrame(s1, kind == 0 ? "ft_shenmiao_29.png" : kind == 1 ? "ft_shenmiao_28.png" : "ft_shenmiao_30.png");
    show(s2, kind != 2);
    show(l1, kind != 2);
    // The amounts are fixed here and not read from the record: kind 0 shows 100, kind 1 shows 200
    // and, in the second pair of nodes, 50. Kind 2 shows neither.
    if (kind != 2) showNumber(l1, kind == 0 ? "100" : "200");
    show(m_sGongdeSprite, kind == 1);
    show(m_lGongdeLabel, kind == 1);
    if (kind == 1) showNumber(m_lGongdeLabel, "50");
}

// ---- A ghost ----

GoastLayer* GoastLayer::create() { return panelCreate<GoastLayer>(); }

bool GoastLayer::init() {
    if (!engine::CCLayer::init()) return false;
    // The sheet has to be loaded before the loop below asks for its frames by name.
    temple::loadSheet();
    setTouchEnabled(true);
    const bool special = GameHelper::isSpecialDate();
    const char* frames[2] = {special ? "goast_shenmiao2.png" : "goast_shenmiao.png",
                             special ? "goastTalk_shenmiao1.png" : "goastTalk_shenmiao.png"};
    // Pass 0 makes the ghost and pass 1 its speech bubble, each under its own tag, by which update
    // and leave find them again.
    for (int i = 0; i < 2; ++i) {
        extool::CCSpriteEx* sprite = extool::CCSpriteEx::create();
        if (sprite == nullptr) return false;
        addChild(sprite, 1, i == 0 ? templetag::kGhostSprite : templetag::kGhostBubble);
        // Starts almost invisible so that the elastic action below can make it spring up to full
        // size in one second.
        sprite->setScale(0.01f);
        if (i == 1) sprite->setPosition(engine::CCPoint(119, 80));
        temple::showFrame(sprite, frames[i]);
        // One step ahead of the layer's own -250. The layer swallows the touches it gets, so at a
        // higher number the ghost would not hear its tap.
        if (i == 0) sprite->setPriority(kGhostPriority);
        // A tap that ends on the ghost kicks it: the sprite lies in no list, so it has no list
        // area to check the tap against.
        sprite->setCallBack(this, menu_selector(GoastLayer::kickGhost), true);
        sprite->runAction(engine::CCEaseElasticOut::createWithPeriod(engine::CCScaleTo::create(1.0f, 1.0f), 0.3f));
    }
    return true;
}

void GoastLayer::setGhost(const std::string& senderId, const std::string& senderName) {
    m_senderId = senderId;
    m_senderName = senderName;
}

void GoastLayer::onEnter() {
    engine::CCLayer::onEnter();
    // The drift's points are the screen's; the layer lies in the temple screen's space, whose
    // origin need not be the screen's corner (the hub centres the screen).
    const engine::CCPoint centre = SmartRes::getInstance()->getCenter();
    setPosition(screenToParent(engine::CCPoint(2 * centre.x - 200, centre.y)));
    // The first step comes one second after entering, when the spring-up from init has ended;
    // after that it runs about 33 times a second.
    scheduleWithRepeat(schedule_selector(GoastLayer::update), kTick, engine::kCCRepeatForever, 1.0f);
    engine::CCNotificationCenter* centreOfNotes = engine::CCNotificationCenter::sharedNotificationCenter();
    // The notification center does not keep its observers alive, so both registrations are undone
    // in onExit; without that a post could reach a freed layer.
    centreOfNotes->addObserver(this, callfuncO_selector(GoastLayer::onKickGhost), "uiKickGhost", nullptr);
    centreOfNotes->addObserver(this, callfuncO_selector(GoastLayer::onGhostsChanged), "uiUpdataTemple", nullptr);
}

void GoastLayer::onExit() {
    engine::CCLayer::onExit();
    unschedule(schedule_selector(GoastLayer::update));
    engine::CCNotificationCenter* centre = engine::CCNotificationCenter::sharedNotificationCenter();
    centre->removeObserver(this, "uiKickGhost");
    centre->removeObserver(this, "uiUpdataTemple");
}

void GoastLayer::registerWithTouchDispatcher() {
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

engine::CCPoint GoastLayer::screenToParent(const engine::CCPoint& point) {
    return getParent() != nullptr ? getParent()->convertToNodeSpace(point) : point;
}

// One animation step: moves the layer 5 points to the left and changes the ghost's opacity by 10.
// The bubble moves along as a child but does not pulse.
void GoastLayer::update(float) {
    // The left bound and the re-entry at the right edge, in the screen's points.
    const float left = screenToParent(engine::CCPoint(-200, 0)).x;
    // Both bounds are converted on each step, so they stay right if the parent moves. With a
    // centre x of 320 and a parent at the screen's origin they are -200 and 640.
    const float right = screenToParent(engine::CCPoint(2 * SmartRes::getInstance()->getCenter().x, 0)).x;
    float x = getPositionX();
    // The bound is tested before the step, so with those numbers the layer gets as far as -205,
    // and the next step puts it at 640 - 5 = 635.
    if (x < left) x = right;
    setPositionX(x - 5);
    auto* ghost = dynamic_cast<engine::CCSprite*>(getChildByTag(templetag::kGhostSprite));
    if (ghost == nullptr) return;
    int o = ghost->getOpacity();
    // Opacity swings between 50 and 240 and rests one step at each end while the direction flips.
    // A new sprite is at 255, above the range, so the first step drops it straight to 50 and
    // starts the rise: 50, 60, up to 240, then 230 and down again.
    if (m_bOpacityRising) {
        if (o < 240) {
            o += 10;
        } else {
            o = 240;
            m_bOpacityRising = false;
        }
    } else if (o > 240 || o <= 50) {
        o = 50;
        m_bOpacityRising = true;
    } else {
        o -= 10;
    }
    ghost->setOpacity(static_cast<uint8_t>(o));
}

void GoastLayer::kickGhost(CCObject*) {
    if (m_senderId.empty()) {
        CCLog("temple: the ghost has no sender to kick");
        return;
    }
    // The flag goes up only when send reports success; otherwise onKickGhost would wait for an
    // answer to a command that never left.
    if (screenkit::Command("KickGhost").id(m_senderId).send(false)) m_bKickSent = true;
}

void GoastLayer::onKickGhost(CCObject* object) {
    auto* kick = dynamic_cast<KickGhosts*>(object);
    if (kick == nullptr) return;
    // One answer per kick this layer sent: a server's answer sent unasked or twice shows no box.
    if (!m_bKickSent) {
        CCLog("temple: a kick answer no kick of this ghost waits for; nothing shown");
        return;
    }
    // Cleared before the box is shown, so a second answer finds no kick waiting.
    m_bKickSent = false;
    TempleGhostInMy* ghost = kick->getGhost();
    // The answer's own ghost entry gives the name if there is one; otherwise the name stored by
    // setGhost stands in.
    const std::string sender = ghost != nullptr ? ghost->sendername : m_senderName;
    const std::string text = LangMgr::getInstance()->formatText(115, "sss", 100, sender.c_str(), kick->believer.c_str(),
                                                                kick->merit.c_str());
    MessageBoxManager::getInstance()->show(text.c_str(), 0, kickResultAnswer(), true, false);
    leave();
}

void GoastLayer::msgBoxCallBackClose(CCObject*) {
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("uiUpdataTemple");
}

// Shrinks the ghost and the bubble away in one second and removes the layer after two, so the
// shrinking is over by then. A repeated call does nothing, which keeps a second removal from being
// queued.
void GoastLayer::leave() {
    if (m_bLeaving) return;
    m_bLeaving = true;
    for (int tag : {templetag::kGhostSprite, templetag::kGhostBubble}) {
        if (CCNode* part = getChildByTag(tag)) {
            part->runAction(engine::CCEaseElasticIn::createWithPeriod(engine::CCScaleTo::create(1.0f, 0.0f), 0.3f));
        }
    }
    runAction(engine::CCSequence::create(engine::CCDelayTime::create(2.0f),
                                         engine::CCCallFunc::create(this, callfunc_selector(GoastLayer::removeSelf)),
                                         nullptr));
}

void GoastLayer::removeSelf() { removeFromParentAndCleanup(true); }

// Looks for the stored sender in the new list by id, not by position, because the list may have
// been replaced. A null or empty list counts as the sender being gone.
void GoastLayer::onGhostsChanged(CCObject*) {
    engine::CCArray* ghosts = TempleManager::getInstance()->getGhostsInMyTemple();
    for (unsigned int i = 0; ghosts != nullptr && i < ghosts->count(); ++i) {
        auto* ghost = dynamic_cast<TempleGhostInMy*>(ghosts->objectAtIndex(i));
        if (ghost != nullptr && ghost->senderid == m_senderId) return;
    }
    // Its ghost is gone from the temple: on the next frame (this runs inside a post).
    if (m_bLeaving) return;
    // Set before the removal is queued, so another post arriving before the action runs cannot
    // queue a second one. During leave the flag is already up, and the list change does not cut
    // the shrinking short.
    m_bLeaving = true;
    runAction(engine::CCCallFunc::create(this, callfunc_selector(GoastLayer::removeSelf)));
}
