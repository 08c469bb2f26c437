/*
 * Shows the actions for one chat message's speaker and passes the choice to the chat panel.
 * onNodeLoaded trims the shared layout to three buttons, setData then wraps the message in a
 * SpeaksSource, and onAction sends tag and message to the panel before closing. The panel must be
 * set beforehand, and it clears itself when it goes; a press then just closes the pop-up.
 */
#include "Classes/ui/panel/chat/ChatSubInfo.h"

#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/ui/kit/Popups.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/friends/PlayerSources.h"
#include "engine/base/CCDirector.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/touch/CCTouchDispatcher.h"

using engine::CCObject;

namespace {

// Buttons count from 0, so this is the index of the removed one and also the first tag onAction
// refuses.
constexpr int kChatFourthButton = 3;

}  // namespace

ChatSubInfo* ChatSubInfo::create() {
    return panelCreate<ChatSubInfo>();
}

ChatSubInfo::~ChatSubInfo() {
    CCLog("ChatSubInfo进入析构");
}

// Calls CCLayer directly, bypassing whatever the classes between do on entering.
void ChatSubInfo::onEnter() {
    engine::CCLayer::onEnter();
}

void ChatSubInfo::onExit() {
    engine::CCLayer::onExit();
}

void ChatSubInfo::registerWithTouchDispatcher() {
    CCLog("registerWithTouchDispatcher touchPRO==%d", getTouchPriority());
    // The true makes the dispatcher swallow claimed touches, so layers with a higher priority
    // number do not get them.
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->addTargetedDelegate(this, touchprio::kPanel, true);
}

void ChatSubInfo::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    // Lower numbers are served first: a host priority of -600 gives the frame -601 and the menu
    // -602.
    if (CommonInfo* frame = getInfo()) frame->setPriority(priority - 1);
    if (engine::CCMenu* menu = getMenu()) menu->setTouchPriority(priority - 2);
}

void ChatSubInfo::onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) {
    // The base call comes first because the captions, buttons and menu used below are fetched
    // through its getters.
    PlayerActionPopup::onNodeLoaded(node, loader);
    // Three buttons: the file's fourth and its caption go.
    if (engine::CCSprite* caption = getCaption(kChatFourthButton)) caption->removeFromParentAndCleanup(true);
    if (engine::CCMenuItemImage* button = getButton(kChatFourthButton)) button->removeFromParentAndCleanup(true);
    if (getMenu() != nullptr) getMenu()->setTouchPriority(touchprio::kPlayerPopupMenu);
    screenkit::setFrameFirstOf(getCaption(0), {"ft_normal_043.png"});
    screenkit::setFrameFirstOf(getCaption(1), {"ft_normal_044.png"});
    screenkit::setFrameFirstOf(getCaption(2), {"ft_normal_045.png"});
    screenkit::FrameSpec frame;
    frame.size = engine::CCSize(476, 630);
    frame.buttonMode = 0;
    frame.close = {this, menu_selector(ChatSubInfo::closeInfo)};
    screenkit::applyFrame(getInfo(), frame);
}

void ChatSubInfo::setData(CCObject* record) {
    auto* line = dynamic_cast<Speaks*>(record);
    if (line == nullptr) {
        CCLog("friendSubinfo setdata 参数不匹配!");
        m_bAccepted = false;
        return;
    }
    m_bAccepted = PlayerActionPopup::setData(SpeaksSource::create(line));
    screenkit::setFrameFirstOf(getCaption(2), {line->highlight ? "ft_normal_045.png" : "ft_normal_116.png"});
}

// The accepted flag matters after a refused record: a source left from an earlier setData is then
// not handed out.
Speaks* ChatSubInfo::getSpeaks() const {
    auto* source = dynamic_cast<SpeaksSource*>(getSource());
    return m_bAccepted && source != nullptr ? source->line() : nullptr;
}

void ChatSubInfo::onAction(int tag) {
    Speaks* line = getSpeaks();
    if (tag < kChatFourthButton && line != nullptr && m_pPanel != nullptr) {
        // Held across the call because the panel's handling may drop the other references to the
        // message.
        line->retain();
        m_pPanel->cellCallBack(tag, static_cast<CCObject*>(line));
        line->release();
    }
    close();
}

void ChatSubInfo::closeInfo(CCObject*) {
    close();
}
