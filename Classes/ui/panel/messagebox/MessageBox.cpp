#include "Classes/ui/panel/messagebox/MessageBox.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "engine/base/CCDirector.h"
#include "engine/touch/CCTouchDispatcher.h"

namespace {

// Texts this wide or wider wrap at this width.
constexpr float kWrapWidth = 500.0f;
// The longest text tried wrapped after its single line was refused: some 200 lines at the
// wrap, several screens of text.
constexpr size_t kMaxWrappedTryBytes = 4096;

// Every box between its construction and its destruction.
std::vector<MessageBox*>& liveBoxes() {
    static std::vector<MessageBox*> boxes;
    return boxes;
}

}  // namespace

MessageBox* MessageBox::create() {
    auto* box = new MessageBox();
    if (!box->init()) {
        delete box;
        return nullptr;
    }
    box->autorelease();
    return box;
}

MessageBox::MessageBox() { liveBoxes().push_back(this); }

void MessageBox::forgetCallback(const MessageBoxCallBack* gone) {
    if (gone == nullptr) return;
    for (MessageBox* box : liveBoxes()) {
        if (box->m_pCallback == gone) box->m_pCallback = nullptr;
    }
}

MessageBox::~MessageBox() {
    std::vector<MessageBox*>& boxes = liveBoxes();
    boxes.erase(std::remove(boxes.begin(), boxes.end(), this), boxes.end());
    toolkit::releaseMembers({msg, m_pMenu, m_cMenu, head, m_pMsgOneLabel, m_pMsgTwoLabel, m_pCloseLabel,
                             m_sBG, m_pBGLayer, m_pCloseMenu, m_pCloseBtn});
}

bool MessageBox::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) {
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, "msg", "msg", node, msg) ||
           bindMember(name, "m_pMenu", "m_pMenu", node, m_pMenu) ||
           bindMember(name, "m_cMenu", "m_cMenu", node, m_cMenu) ||
           bindMember(name, "head", "head", node, head) ||
           bindMember(name, "m_pMsgOneLabel", "m_pMsgOneLabel", node, m_pMsgOneLabel) ||
           bindMember(name, "m_pMsgTwoLabel", "m_pMsgTwoLabel", node, m_pMsgTwoLabel) ||
           bindMember(name, "m_pCloseLabel", "m_pCloseLabel", node, m_pCloseLabel) ||
           bindMember(name, "m_sBG", "m_sBG", node, m_sBG) ||
           bindMember(name, "m_pBGLayer", "m_pBGLayer", node, m_pBGLayer) ||
           bindMember(name, "m_pCloseMenu", "m_pCloseMenu", node, m_pCloseMenu) ||
           bindMember(name, "m_pCloseBtn", "m_pCloseBtn", node, m_pCloseBtn);
}

engine::SEL_MenuHandler MessageBox::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                   const char* name) {
    if (target != this || name == nullptr) return nullptr;
    if (std::strcmp(name, "close") == 0 || std::strcmp(name, "callBackExit") == 0) {
        return menu_selector(MessageBox::callBackClose);
    }
    if (std::strcmp(name, "sure") == 0) return menu_selector(MessageBox::callBackSure);
    if (std::strcmp(name, "cancel") == 0) return menu_selector(MessageBox::callBackCancel);
    return nullptr;
}

void MessageBox::onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) {
    if (m_pBGLayer != nullptr) m_pBGLayer->setContentSize(SmartRes::getInstance()->getScreenSize());
}

void MessageBox::onEnter() {
    engine::CCLayer::onEnter();
    for (engine::CCMenu* menu : {m_pMenu, m_cMenu, m_pCloseMenu}) {
        if (menu != nullptr) menu->setTouchPriority(touchprio::kBoxMenu);
    }
    // Sized to the screen at load time, the dim layer covers it wherever the box stands.
    if (m_pBGLayer != nullptr) m_pBGLayer->setPosition(convertToNodeSpace(engine::CCPointZero));
}

void MessageBox::onExit() {
    engine::CCTouchDispatcher* dispatcher = engine::CCDirector::sharedDirector()->getTouchDispatcher();
    for (engine::CCMenu* menu : {m_pMenu, m_cMenu, m_pCloseMenu}) {
        if (menu != nullptr && dispatcher != nullptr) dispatcher->removeDelegate(menu);
    }
    engine::CCLayer::onExit();
}

float MessageBox::wrapWidthFor(float width) { return width >= kWrapWidth ? kWrapWidth : 0.0f; }

void MessageBox::setButtonMode(int mode) {
    // Nothing is shown again: a node one mode hid stays hidden under the other.
    if (mode != 0) {
        if (m_pMenu != nullptr) m_pMenu->setVisible(false);
        if (m_pCloseLabel != nullptr) m_pCloseLabel->setVisible(false);
        if (m_pMsgOneLabel != nullptr) m_pMsgOneLabel->initWithSpriteFrameName("ft_normal_128.png");
        if (m_pMsgTwoLabel != nullptr) m_pMsgTwoLabel->initWithSpriteFrameName("ft_normal_078.png");
    } else {
        for (engine::CCNode* node :
             {static_cast<engine::CCNode*>(m_cMenu), static_cast<engine::CCNode*>(m_pMsgOneLabel),
              static_cast<engine::CCNode*>(m_pMsgTwoLabel)}) {
            if (node != nullptr) node->setVisible(false);
        }
    }
}

void MessageBox::setMsg(MessageBoxArg text, int mode, MessageBoxCallBack* callback, bool dim, bool close) {
    if (msg != nullptr) msg->setDimensions(engine::CCSize(0, 0));
    if (text.isRecord()) CCLog("message box: a record given to the plain box is read as no text");
    if (text.text() == nullptr) return;
    m_pCallback = callback;
    setButtonMode(mode);
    if (m_pCloseMenu != nullptr) m_pCloseMenu->setVisible(close);
    if (m_pCloseBtn != nullptr) m_pCloseBtn->setVisible(close);
    if (msg != nullptr) {
        // The text is data: set as it is, never used as a format.
        msg->setString(text.text());
        const float width = msg->getContentSize().width;
        float wrap = wrapWidthFor(width);
        const size_t bytes = std::strlen(text.text());
        if (width <= 0 && bytes > 0 && bytes <= kMaxWrappedTryBytes) {
            // A text too wide for any single-line bitmap is refused by the renderer and measures
            // 0: it is wider than the wrap, so it is tried wrapped rather than leaving the box
            // empty (kept unwrapped when nothing renders at all).  Longer texts than the box
            // could ever show are not laid out a second time.
            msg->setDimensions(engine::CCSize(kWrapWidth, 0));
            if (msg->getContentSize().width <= 0) msg->setDimensions(engine::CCSize(0, 0));
        }
        if (wrap > 0) msg->setDimensions(engine::CCSize(wrap, 0));
    }
    if (m_pBGLayer != nullptr) m_pBGLayer->setVisible(dim);
}

void MessageBox::setMsgLabel(const char* title, const char* first, const char* second) {
    if (head != nullptr) head->initWithSpriteFrameName(title);
    if (m_pMsgOneLabel != nullptr) m_pMsgOneLabel->initWithSpriteFrameName(first);
    if (m_pMsgTwoLabel != nullptr) m_pMsgTwoLabel->initWithSpriteFrameName(second);
}

void MessageBox::answer(void (MessageBoxCallBack::*answer)(engine::CCObject*)) {
    // The callback or the removal may free the panel and with it this box: keep it until done.
    retain();
    if (m_pCallback != nullptr) (m_pCallback->*answer)(nullptr);
    if (getParent() != nullptr) getParent()->removeFromParent();
    release();
}

void MessageBox::callBackClose(engine::CCObject*) { answer(&MessageBoxCallBack::msgBoxCallBackClose); }
void MessageBox::callBackSure(engine::CCObject*) { answer(&MessageBoxCallBack::msgBoxCallBackOK); }
void MessageBox::callBackCancel(engine::CCObject*) { answer(&MessageBoxCallBack::msgBoxCallBackCancel); }
