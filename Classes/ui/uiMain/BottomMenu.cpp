/*
 * Runs a shared bar of screen buttons with reminder dots. A press only posts a request carrying
 * the button's tag; the current screen changes when the confirmation notification comes back, and
 * m_bMenuChange remembers in between that the bar did the asking. Dots are recomputed from
 * RemindManager and the recruit timers, on notification or when a timed check finds GameInfo's
 * flag raised. Both notifications and the check work only while the bar is in a scene.
 */
#include "Classes/ui/uiMain/BottomMenu.h"

#include <ctime>
#include <string>

#include "Classes/main/helper/GameClock.h"
#include "Classes/main/helper/nodes/SharedNodes.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/RemindManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/uiMain/TopMenu.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/layers/CCLayer.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/Saturate.h"
#include "extensions/scrollview/CCScrollView.h"

using engine::CCNode;
using engine::CCObject;
using engine::CCPoint;
using engine::CCSize;
using engine::CCSprite;

namespace {

// Holds one reference of its own, so the bar outlives the scenes it is added to.
BottomMenu* s_bottomMenu = nullptr;

// The sprite of a frame, or an empty sprite (logged) when the cache lacks the frame.
CCSprite* frameSprite(const std::string& frame) {
    // Falling back to an empty sprite lets init use each result without a null check; a lacking
    // picture costs the image, not the button.
    if (CCSprite* sprite = CCSprite::createWithSpriteFrameName(frame.c_str())) return sprite;
    CCLog("BottomMenu: no frame %s", frame.c_str());
    return CCSprite::createEmpty();
}

// Seconds still to run of a countdown set at `setAt`.
double remaining(int64_t countdown, int64_t setAt) {
    // Goes below zero once the countdown has run out. A countdown of 600 set at 1000 has 600 - 300
    // = 300 left at 1300.
    const double elapsed = std::difftime(static_cast<time_t>(gameclock::now()), static_cast<time_t>(setAt));
    return static_cast<double>(countdown) - elapsed;
}

}  // namespace

// If creation fails the pointer stays null, and the next call tries again.
BottomMenu* BottomMenu::getInstance() {
    if (s_bottomMenu == nullptr) {
        s_bottomMenu = create();
        if (s_bottomMenu != nullptr) s_bottomMenu->retain();
        // Its sprites hold the director's textures and programs: it goes with the director.
        dropWithDirector(&BottomMenu::destroyInstance);
    }
    return s_bottomMenu;
}

void BottomMenu::destroyInstance() {
    BottomMenu* bar = s_bottomMenu;
    // Cleared before the release, so the shared pointer never refers to a bar that is being
    // destroyed.
    s_bottomMenu = nullptr;
    if (bar != nullptr) bar->release();
}

BottomMenu* BottomMenu::create() {
    auto* bar = new BottomMenu();
    if (!bar->init()) {
        // Deleted directly because the object isn't in the autorelease pool yet.
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

BottomMenu::~BottomMenu() {
    // The comparison matters when an old bar is still held elsewhere: its late end must not clear
    // the pointer to a newer one.
    if (s_bottomMenu == this) s_bottomMenu = nullptr;
}

bool BottomMenu::init() {
    if (!CCNode::init()) return false;
    CCSprite* background = frameSprite("bg_102.png");
    background->setAnchorPoint(CCPoint(0.5f, 0.5f));
    background->setPosition(CCPoint(320, 60));
    addChild(background);
    setContentSize(CCSize(kWidth, kHeight));

    auto* scroll = engine::extension::CCScrollView::createEmpty();
    scroll->setPosition(CCPoint(0, 0));
    scroll->setContentSize(CCSize(640, 960));
    engine::CCLayer* container = engine::CCLayer::create();
    container->setAnchorPoint(CCPoint(0, 0));
    container->setPosition(CCPoint(0, 0));
    scroll->setContainer(container);
    // Uses the bar's own size, 640 x 96, so setContentSize above has to come first.
    scroll->setViewSize(getContentSize());
    scroll->setTouchPriority(kScrollPriority);
    scroll->setDirection(engine::extension::kCCScrollViewDirectionHorizontal);
    addChild(scroll, 5, kScrollTag);

    engine::CCMenu* menu = engine::CCMenu::create();
    menu->setPosition(CCPoint(0, 0));
    menu->setTouchPriority(kMenuPriority);
    container->addChild(menu, 0, kMenuTag);
    for (int n = 0; n < kButtonCount; ++n) {
        // Button 0 uses ic_002.png and ic_030.png, button 6 ic_008.png and ic_036.png. The fixed
        // zeros fit only while n + 2 has one digit and n + 30 has two.
        CCSprite* normal = frameSprite("ic_00" + std::to_string(n + 2) + ".png");
        CCSprite* selected = frameSprite("ic_0" + std::to_string(n + 30) + ".png");
        auto* button = engine::CCMenuItemSprite::create(normal, selected, this, menu_selector(BottomMenu::onMenuItem));
        // The tag is more than a lookup key: onMenuItem sends it as the requested screen type, so
        // the button order must match those types.
        button->setTag(n);
        button->setPosition(CCPoint(45.0f + 91.0f * static_cast<float>(n), 45));
        menu->addChild(button, 0, n);
        CCSprite* dot = frameSprite("bg_072.png");
        const CCSize size = selected->getContentSize();
        // A quarter in from the left, with the dot's top edge level with the button's: for a
        // picture 90 high and a dot 20 high, y = 80.
        dot->setPosition(CCPoint(size.width / 4, size.height - dot->getContentSize().height / 2));
        dot->setVisible(false);
        button->addChild(dot, 5, kDotTag);
    }
    updatePanelPoint();
    return true;
}

// Registered on entering and undone in onExit, so a bar outside the scene isn't called. A
// confirmation posted in that time is missed.
void BottomMenu::onEnter() {
    CCNode::onEnter();
    auto* centre = engine::CCNotificationCenter::sharedNotificationCenter();
    centre->addObserver(this, callfuncO_selector(BottomMenu::onChangePanelResult), "CHANGE_PANEL_RESULT", nullptr);
    centre->addObserver(this, callfuncO_selector(BottomMenu::updatePanelPoint), "UPDATEPANELPOINT", nullptr);
    scheduleWithInterval(schedule_selector(BottomMenu::checkRemind), kCheckInterval);
}

void BottomMenu::onExit() {
    auto* centre = engine::CCNotificationCenter::sharedNotificationCenter();
    centre->removeObserver(this, "CHANGE_PANEL_RESULT");
    centre->removeObserver(this, "UPDATEPANELPOINT");
    CCNode::onExit();
    unschedule(schedule_selector(BottomMenu::checkRemind));
}

void BottomMenu::bringToFront() {
    setZOrder(kFrontZ);
}

void BottomMenu::sendToBack() {
    setZOrder(kBackZ);
}

// Walks the tree built in init, from scroll view to container to menu, and gives null if a step is
// missing; the callers check for it.
engine::CCMenu* BottomMenu::getMenu() {
    auto* scroll = dynamic_cast<engine::extension::CCScrollView*>(getChildByTag(kScrollTag));
    if (scroll == nullptr || scroll->getContainer() == nullptr) return nullptr;
    return dynamic_cast<engine::CCMenu*>(scroll->getContainer()->getChildByTag(kMenuTag));
}

engine::CCMenuItemSprite* BottomMenu::getButton(int tag) {
    engine::CCMenu* menu = getMenu();
    if (menu == nullptr || tag < 0 || tag >= kButtonCount) return nullptr;
    return dynamic_cast<engine::CCMenuItemSprite*>(menu->getChildByTag(tag));
}

void BottomMenu::setMenuTouchEnabled(bool on) {
    if (engine::CCMenu* menu = getMenu()) menu->setTouchEnabled(on);
}

void BottomMenu::setPoint(int tag, bool on) {
    engine::CCMenuItemSprite* button = getButton(tag);
    if (button == nullptr) return;
    if (CCNode* dot = button->getChildByTag(kDotTag)) dot->setVisible(on);
}

bool BottomMenu::isPointShown(int tag) {
    engine::CCMenuItemSprite* button = getButton(tag);
    CCNode* dot = button == nullptr ? nullptr : button->getChildByTag(kDotTag);
    return dot != nullptr && dot->isVisible();
}

void BottomMenu::hideAllPoints() {
    for (int n = 0; n < kButtonCount; ++n) setPoint(n, false);
}

// Starts with every dot off, so a reminder that has gone also loses its dot, and the tests below
// only switch on. Flags of 0x6 light button 0 through bit 0x2 and button 4 through bit 0x4.
// Buttons 2 and 3 have no condition here and stay dark.
void BottomMenu::updatePanelPoint(CCObject*) {
    hideAllPoints();
    RemindManager* remind = RemindManager::getInstance();
    if (remind->getLineupRemind() > 0) setPoint(1, true);
    const int32_t flags = remind->getFlags();
    if ((flags & 0x3) != 0) setPoint(0, true);
    if (remind->getMailRemindCount() > 0) setPoint(0, true);
    if ((flags & 0x4) != 0) setPoint(4, true);
    if ((flags & 0x8) != 0) setPoint(5, true);
    setPoint(6, isRecruitFree());
}

bool BottomMenu::isRecruitFree() {
    const Person* person = PersonManager::getInstance()->getPerson();
    if (person == nullptr) return false;
    double low = remaining(person->getnextrecruitlowtime(), person->getLowRecruitTimeSetAt());
    // Whole seconds: a draw with half a second left counts as ready.
    const int64_t lowSeconds = low > 0 ? engine::truncToInt64(low) : 0;
    // The low draw also needs a free draw left, while the middle and high ones go by their
    // countdown alone. With 0.6 seconds left the low time is cut to 0 and passes; with 1.4 it is 1
    // and does not.
    if (lowSeconds == 0 && person->getFreeLowRecruitsLeft() > 0) return true;
    if (remaining(person->getnextrecruitmiddletime(), person->getMiddleRecruitTimeSetAt()) <= 0) return true;
    if (remaining(person->getnextrecruithightime(), person->getHighRecruitTimeSetAt()) <= 0) return true;
    return false;
}

void BottomMenu::onMenuItem(CCObject* sender) {
    auto* button = dynamic_cast<CCNode*>(sender);
    if (button == nullptr) return;
    // Raised before the post, because observers run inside postNotification and the confirmation
    // may arrive before that call returns.
    m_bMenuChange = true;
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(
        "uiChangePanel", engine::CCInteger::create(button->getTag()));
    setPoint(6, isRecruitFree());
}

// Ignores anything but a boxed integer. A confirmation of the screen already current returns early
// and leaves m_bMenuChange as it was.
void BottomMenu::onChangePanelResult(CCObject* object) {
    auto* boxed = dynamic_cast<engine::CCInteger*>(object);
    if (boxed == nullptr) return;
    const int type = boxed->getValue();
    if (type == m_nCurPanel) return;
    const int infoType = type == 5 ? TopMenuLayer::kQi : (type == 2 ? TopMenuLayer::kStamina : TopMenuLayer::kVip);
    TopMenu::getInstance()->setInfoType(infoType);
    m_nCurPanel = type;
    // Resets only after the bar's own request. A switch from elsewhere, such as GongGaoCell::onGo,
    // has just stored its page in GameInfo, and a reset here would wipe it.
    if (m_bMenuChange) {
        GameInfo* info = GameInfo::getInstance();
        info->resetData();
        info->setOffsetRemembered(false);
        m_bMenuChange = false;
    }
}

// Polling a flag lets many changes within one interval cost a single refresh; a dot can lag by up
// to 3 seconds.
void BottomMenu::checkRemind(float) {
    GameInfo* info = GameInfo::getInstance();
    if (!info->isRedDotDirty()) return;
    updatePanelPoint();
    info->setRedDotDirty(false);
}
