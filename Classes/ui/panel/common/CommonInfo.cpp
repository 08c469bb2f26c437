/*
 * Provides the common pop-up frame: background, title, sub-title, close button and up to two
 * bottom buttons over a dim layer. The scene loader binds the parts, onNodeLoaded gives the menu
 * its first priority, and the owner then sets size, mode, title and handlers. Size, title offset
 * and button settings are stored in members, from which layoutFrame and layoutButtons recompute
 * positions. A tap reaches callBackBtn, which uses the button's tag as index into m_callbacks.
 * Callers mostly name buttons by kind (left, middle, right, close), which is a different order
 * from the tags.
 */
#include "Classes/ui/panel/common/CommonInfo.h"

#include <cmath>
#include <cstring>

#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/touch/CCTouch.h"

namespace {

// The dim layer behind every frame.
constexpr int kDimOpacity = 155;

// Button tags of the scene file.
constexpr int kMiddleTag = 0;
constexpr int kCloseTag = 1;
constexpr int kLeftTag = 2;
// The tags run middle, close, left, right, while kinds run left, middle, right, close. Tags index
// m_callbacks and must match the scene file; setBtnCallBack translates between the two.
constexpr int kRightTag = 3;

// Accepts null, as does show below, so the layout code can run when the scene file leaves a part
// out.
void place(engine::CCNode* node, float x, float y) {
    if (node != nullptr) node->setPosition(engine::CCPoint(x, y));
}

void show(engine::CCNode* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

}  // namespace

// The frame comes back autoreleased: the caller has to add it to a parent or retain it to keep it.
// A failed init deletes it and gives null.
CommonInfo* CommonInfo::create() {
    auto* frame = new CommonInfo();
    if (!frame->init()) {
        delete frame;
        return nullptr;
    }
    frame->autorelease();
    return frame;
}

CommonInfo::~CommonInfo() {
    CCLog("CommonInfo进入析沟");
    // Gives up the references to the nodes bound in onAssignCCBMemberVariable; a member added
    // there belongs in this list too.
    toolkit::releaseMembers({m_pMenu, m_sTitle, m_pCloseBtn, m_pScale9Bg, m_pMiddleBtn, m_pLeftBtn,
                             m_pRightBtn, m_pLeftFont, m_pMiddleFont, m_pRightFont, m_lSubTitle, m_Basemap});
}

bool CommonInfo::init() {
    // 155 of 255 is a dim of about 61%.
    if (!TipLayer::init(kDimOpacity)) return false;
    setTouchEnabled(true);
    return true;
}

void CommonInfo::onEnter() { TipLayer::onEnter(); }

void CommonInfo::onExit() { TipLayer::onExit(); }

bool CommonInfo::onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) {
    // Names meant for another target are declined, so false lets the loader offer the node
    // elsewhere. Below, the chain stops at the first name that matches.
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, "m_pMenu", "m_pMenu", node, m_pMenu) ||
           bindMember(name, "m_sTitle", "m_sTitle", node, m_sTitle) ||
           bindMember(name, "m_pCloseBtn", "m_pCloseBtn", node, m_pCloseBtn) ||
           bindMember(name, "m_pScale9Bg", "m_pScale9Bg", node, m_pScale9Bg) ||
           bindMember(name, "m_pLeftBtn", "m_pLeftBtn", node, m_pLeftBtn) ||
           bindMember(name, "m_pMiddleBtn", "m_pMiddleBtn", node, m_pMiddleBtn) ||
           bindMember(name, "m_pRightBtn", "m_pRightBtn", node, m_pRightBtn) ||
           bindMember(name, "m_pLeftFont", "m_pLeftFont", node, m_pLeftFont) ||
           bindMember(name, "m_pMiddleFont", "m_pMiddleFont", node, m_pMiddleFont) ||
           bindMember(name, "m_pRightFont", "m_pRightFont", node, m_pRightFont) ||
           bindMember(name, "m_lSubTitle", "m_lSubTitle", node, m_lSubTitle) ||
           bindMember(name, "m_Basemap", "m_Basemap", node, m_Basemap);
}

engine::SEL_MenuHandler CommonInfo::onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                                   const char* name) {
    // Through the virtual operation, so a derived frame's override runs.
    if (target == this && name != nullptr && std::strcmp(name, "callBackBtn") == 0) {
        return menu_selector(CommonInfo::callBackBtn);
    }
    return nullptr;
}

engine::extension::SEL_CCControlHandler CommonInfo::onResolveCCBCCControlSelector(engine::CCObject*,
                                                                                  const char*) {
    // The frame's buttons are menu items, so there is no control handler to offer.
    return nullptr;
}

void CommonInfo::onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) {
    // A starting value until setPriority is called. The order matters: a priority set before
    // loading would be overwritten here for the menu.
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(touchprio::kFrameMenu);
}

bool CommonInfo::ccTouchBegan(engine::CCTouch* touch, engine::CCEvent*) {
    const engine::CCPoint location = touch->getLocation();
    CCLog("CommonInfo touch.x==%f,touch.y==%f,触控优先级＝＝%d,name==%s", location.x, location.y,
          getTouchPriority(), m_panelName.c_str());
    // Claims a touch wherever it lands, also outside the frame's picture.
    return true;
}

void CommonInfo::callBackBtn(engine::CCObject* sender) {
    auto* item = dynamic_cast<engine::CCNode*>(sender);
    if (item == nullptr) return;
    const int tag = item->getTag();
    // The tag indexes m_callbacks directly, so the range check keeps a stray tag out of the array.
    // A button without a handler does nothing.
    if (tag < 0 || tag > 3) return;
    const Callback& callback = m_callbacks[tag];
    // The handler receives the button, not the frame. No member is read after the call, which
    // matters because a handler may close the frame.
    if (callback.target != nullptr && callback.selector != nullptr)
        (callback.target->*callback.selector)(item);
}

// Takes a kind and stores under the button's tag: kind 0 (left) goes to slot 2, kind 1 (middle) to
// 0, kind 2 (right) to 3 and kind 3 (close) to 1. Other kinds are ignored.
void CommonInfo::setBtnCallBack(int kind, engine::CCObject* target, engine::SEL_MenuHandler selector) {
    static constexpr int kTagOfKind[] = {kLeftTag, kMiddleTag, kRightTag, kCloseTag};
    if (kind < 0 || kind > 3) return;
    m_callbacks[kTagOfKind[kind]] = Callback{target, selector};
}

// The digit in this and the next three names is a tag, not a kind. This one sets the middle
// button, like setBtnCallBack with kind 1.
void CommonInfo::setBtnCallBack0(engine::CCObject* target, engine::SEL_MenuHandler selector) {
    m_callbacks[0] = Callback{target, selector};
}
// Tag 1 is the close button, so this equals setBtnCallBack with kind 3, not kind 1.
void CommonInfo::setBtnCallBack1(engine::CCObject* target, engine::SEL_MenuHandler selector) {
    m_callbacks[1] = Callback{target, selector};
}
// Tag 2 is the left button, kind 0 in setBtnCallBack.
void CommonInfo::setBtnCallBack2(engine::CCObject* target, engine::SEL_MenuHandler selector) {
    m_callbacks[2] = Callback{target, selector};
}
// Tag 3 is the right button, kind 2 in setBtnCallBack.
void CommonInfo::setBtnCallBack3(engine::CCObject* target, engine::SEL_MenuHandler selector) {
    m_callbacks[3] = Callback{target, selector};
}

// Goes by kind, not by tag; the result is null for an unknown kind or a part that was not bound.
engine::CCMenuItemImage* CommonInfo::getButton(int kind) {
    switch (kind) {
        case 0:
            return m_pLeftBtn;
        case 1:
            return m_pMiddleBtn;
        case 2:
            return m_pRightBtn;
        case 3:
            return m_pCloseBtn;
        default:
            return nullptr;
    }
}

engine::CCSprite* CommonInfo::getBtnFont(int kind) {
    if (kind == 0) return m_pLeftFont;
    if (kind == 2) return m_pRightFont;
    // Every other kind falls back to the middle caption, even 3, since the close button has no
    // caption. setBtnFontFrame ignores such kinds instead.
    return m_pMiddleFont;
}

void CommonInfo::setBtnFontFrame(int kind, const char* frameName) {
    engine::CCSprite* font = nullptr;
    switch (kind) {
        case 0:
            font = m_pLeftFont;
            break;
        case 1:
            font = m_pMiddleFont;
            break;
        case 2:
            font = m_pRightFont;
            break;
        default:
            return;
    }
    // Re-initialises the bound sprite in place, so it stays the same node under the same parent.
    // The sheet holding the frame must be loaded first.
    if (font != nullptr) font->initWithSpriteFrameName(frameName);
}

// A null or unknown frame name keeps the present picture and changes visibility only, so a null
// name with false simply hides the title. The plate behind it is shown and hidden together with
// it.
void CommonInfo::setTitle(const char* frameName, bool visible) {
    engine::CCSpriteFrame* frame =
        frameName != nullptr
            ? engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(frameName)
            : nullptr;
    if (frame != nullptr && m_sTitle != nullptr) {
        m_sTitle->initWithSpriteFrame(frame);
        if (m_Basemap != nullptr) {
            // The plate is the title's width plus 128, by 68: a title 200 wide gets 328 x 68. The
            // side insets take 120 and the upper and lower ones 30, so the fixed borders fit
            // whatever the title's width.
            m_Basemap->setInsetLeft(60);
            m_Basemap->setInsetRight(60);
            m_Basemap->setInsetTop(15);
            m_Basemap->setInsetBottom(15);
            // After the insets: setting an inset re-slices the sprite and forgets the preferred size.
            m_Basemap->setPreferredSize(engine::CCSize(m_sTitle->getContentSize().width + 128, 68));
        }
    }
    show(m_sTitle, visible);
    show(m_Basemap, visible);
}

void CommonInfo::setSubTitle(const char* text, bool visible) {
    if (m_lSubTitle == nullptr) return;
    // Null keeps the present text and changes visibility only.
    if (text != nullptr) m_lSubTitle->setString(text);
    m_lSubTitle->setVisible(visible);
}

// The unnamed flag has no effect. The menu sits at a fixed offset from the layer, so both move
// together.
void CommonInfo::setPriority(int priority, bool) {
    setLayerPriority(priority);
    if (m_pMenu != nullptr) m_pMenu->setTouchPriority(priority + touchprio::kFrameMenuOffset);
}

// The button row also depends on the height but is not moved here. Set the size before setBtnMode
// or the button offsets, which place the row from the stored size.
void CommonInfo::setPopupSize(engine::CCSize size) {
    m_popupSize = size;
    layoutFrame();
}

void CommonInfo::setBtnMode(int mode) {
    // Clamped to 0 to 2, so 5 acts as 2 and -1 as 0. Mode 0 shows no bottom button, 1 the middle
    // one, 2 the left and right pair.
    m_nBtnMode = mode > 2 ? 2 : (mode < 0 ? 0 : mode);
    layoutFrame();
    layoutButtons();
}

// Spreads the pair symmetrically: an offset of 10 moves the right button 10 to the right and the
// left one 10 to the left. The middle button stays.
void CommonInfo::setBtnOffsetX(int offset) {
    m_nBtnOffsetX = offset;
    layoutButtons();
}

void CommonInfo::setBtnOffsetY(int offset) {
    m_nBtnOffsetY = offset;
    layoutButtons();
}

// Moves title, plate and sub-title up by the offset; the close button keeps its corner.
void CommonInfo::setTitleOffset(int offset) {
    m_nTitleOffset = offset;
    layoutFrame();
}

// Positions count from the frame's centre. For 476 x 630 and no offset, the close button lands at
// (208, 291), the title at y 244, its plate at 241 and the sub-title at 215.
void CommonInfo::layoutFrame() {
    const float w = m_popupSize.width;
    const float h = m_popupSize.height;
    const float t = static_cast<float>(m_nTitleOffset);
    if (m_pScale9Bg != nullptr) m_pScale9Bg->setPreferredSize(m_popupSize);
    place(m_pCloseBtn, w / 2 - 30, h / 2 - 24);
    place(m_sTitle, 0, h / 2 - 74 + t + 3);
    place(m_lSubTitle, 0, h / 2 - 100 + t);
    place(m_Basemap, 0, h / 2 - 74 + t);
}

void CommonInfo::layoutButtons() {
    // The left button's size serves as the measure for the whole row, so without it nothing is
    // placed, shown or hidden.
    if (m_pLeftBtn == nullptr) return;
    const engine::CCSize button = m_pLeftBtn->getContentSize();
    // 41 is half the gap between the pair, so their inner edges lie 82 apart. A 150 x 60 button in
    // a frame 630 high gives x 116 and y -315 + 30 + 38 = -247. Truncating before the sign is
    // flipped keeps left and right exact mirrors on whole points.
    const float x = std::trunc(41 + button.width / 2 + m_nBtnOffsetX);
    const float y = std::trunc(-m_popupSize.height / 2 + button.height / 2 + 38 + m_nBtnOffsetY);
    for (engine::CCNode* node :
         {static_cast<engine::CCNode*>(m_pLeftBtn), static_cast<engine::CCNode*>(m_pLeftFont)}) {
        place(node, -x, y);
        show(node, m_nBtnMode == 2);
    }
    for (engine::CCNode* node :
         {static_cast<engine::CCNode*>(m_pRightBtn), static_cast<engine::CCNode*>(m_pRightFont)}) {
        place(node, x, y);
        show(node, m_nBtnMode == 2);
    }
    // Shares the pair's y, so switching between modes 1 and 2 leaves the row at the same height.
    for (engine::CCNode* node :
         {static_cast<engine::CCNode*>(m_pMiddleBtn), static_cast<engine::CCNode*>(m_pMiddleFont)}) {
        place(node, 0, y);
        show(node, m_nBtnMode == 1);
    }
}
