/*
 * Shows the action pop-up for one player and passes the chosen button back to the panel that
 * opened it. The opener calls setPanel() and setData(); setData() wraps the entry in a source for
 * the base class and picks button captions by relation kind. A button press reaches onAction(),
 * which hands tag and entry to the host's subInfoCallBack() and then closes the pop-up.
 */
#include "Classes/ui/panel/friends/FriendSubInfo.h"

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/model/ArenaRecords.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/friends/PlayerSources.h"
#include "engine/base/CCDirector.h"
#include "engine/layers/CCMenu.h"
#include "engine/support/CCLog.h"
#include "engine/touch/CCTouchDispatcher.h"

using engine::CCObject;

namespace {

// The captions of the first three buttons by relation kind 0 to 3.
const char* const kFriendPopupCaptions[4][3] = {
    {"ft_normal_043.png", "ft_normal_044.png", "ft_normal_045.png"},
    {"ft_normal_043.png", "ft_normal_116.png", "ft_normal_117.png"},
    {"ft_normal_043.png", "ft_normal_116.png", "ft_normal_118.png"},
    {"ft_normal_043.png", "ft_normal_116.png", "ft_normal_118.png"},
};

}  // namespace

FriendSubInfo* FriendSubInfo::create() {
    return panelCreate<FriendSubInfo>();
}

FriendSubInfo::~FriendSubInfo() {
    CCLog("FriendSubInfo进入析构");
}

void FriendSubInfo::onEnter() {
    engine::CCLayer::onEnter();
}

void FriendSubInfo::onExit() {
    engine::CCLayer::onExit();
}

void FriendSubInfo::registerWithTouchDispatcher() {
    CCLog("registerWithTouchDispatcher touchPRO==%d", getTouchPriority());
    // The last argument makes the delegate swallow the touches it claims, so they don't reach
    // handlers of lower priority underneath.
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchprio::kPlayerPopup, true);
}

void FriendSubInfo::onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) {
    // The base goes first, because the menu, frame and captions used below come from the loaded
    // scene.
    PlayerActionPopup::onNodeLoaded(node, loader);
    if (getMenu() != nullptr) getMenu()->setTouchPriority(touchprio::kPlayerPopupMenu);
    screenkit::FrameSpec frame;
    frame.size = engine::CCSize(476, 630);
    frame.buttonMode = 0;
    frame.close = {this, menu_selector(FriendSubInfo::closeInfo)};
    screenkit::applyFrame(getInfo(), frame);
    // The fourth caption is the same for every relation, so it is set once here; setData() handles
    // the other three.
    screenkit::setFrameFirstOf(getCaption(3), {"ft_normal_012.png"});
}

void FriendSubInfo::setData(CCObject* record) {
    auto* entry = dynamic_cast<FriendArena*>(record);
    if (entry == nullptr) {
        CCLog("friendSubinfo setdata 参数不匹配!");
        // The base may still hold an earlier source, and this flag is what stops getEntry() from
        // handing out that old entry.
        m_bAccepted = false;
        return;
    }
    m_bAccepted = PlayerActionPopup::setData(FriendArenaSource::create(entry));
    const int kind = entry->relationType;
    // The caption table has rows for kinds 0 to 3 only. An entry of kind 4 is still kept, but its
    // first three captions stay as they were.
    if (kind < 0 || kind > 3) return;
    // The column is the button number the host switches on, so both must change together: for kind
    // 1, button 2 shows "ft_normal_117.png" and FriendPanel opens the PK screen.
    for (int button = 0; button < 3; ++button) screenkit::setFrameFirstOf(getCaption(button), {kFriendPopupCaptions[kind][button]});
}

FriendArena* FriendSubInfo::getEntry() const {
    auto* source = dynamic_cast<FriendArenaSource*>(getSource());
    return m_bAccepted && source != nullptr ? source->entry() : nullptr;
}

void FriendSubInfo::onAction(int tag) {
    FriendArena* entry = getEntry();
    // Tag 3, a refused entry or a missing host all skip the call and simply close the pop-up.
    if (tag < 3 && entry != nullptr && m_pPanel != nullptr) {
        // The entry stays while the host acts on it, whatever the host does to its lists.
        entry->retain();
        // The cast to CCObject* must come before the conversion to void*, since the host casts
        // back to exactly that type.
        m_pPanel->subInfoCallBack(tag, static_cast<CCObject*>(entry));
        entry->release();
    }
    close();
}

void FriendSubInfo::closeInfo(CCObject*) {
    close();
}
