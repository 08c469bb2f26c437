/*
 * Runs the gift-code pop-up: it dresses the common frame, places an entry box in it and turns a
 * press of the right button into one server command. The scene loader binds the members first;
 * onNodeLoaded then fills the frame and adds the box, which is later found by its tag. Submitting
 * only sends the code. The outcome arrives afterwards as a notification, observed between onEnter
 * and onExit, and a result of 0 closes the panel. Touch priorities are set on entering and again
 * when the host calls setLayerPriority.
 */
#include "Classes/ui/panel/Settings/CDKeyPanel.h"

#include "Classes/framework/uiControl/EditBoxMaker.h"
#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDirector.h"
#include "engine/layers/CCMenu.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "extensions/editbox/CCEditBox.h"

using engine::CCNode;
using engine::CCObject;
using engine::extension::CCEditBox;

namespace {

// Expands to two arguments, the bare name and the same name behind the panel's path, so
// CDKEY_MEMBER("m_pInfo") also offers "Classes/ui/panel/Settings/CDKeyPanel m_pInfo". The joining
// is done on adjacent literals, so the argument must be a string literal.
#define CDKEY_MEMBER(text) text, "Classes/ui/panel/Settings/CDKeyPanel " text

// Priorities on entering; the host then assigns its own through setLayerPriority.
constexpr int kEnterBoxPriority = -2150;
constexpr int kEnterFramePriority = -2148;

const engine::CCSize kGiftPopupSize(570, 570);
const engine::CCSize kGiftBoxSize(228, 36);
constexpr int kGiftTitleText = 144;
constexpr int kPlaceholderText = 434;
constexpr int kAskForCodeText = 395;
constexpr int kAcceptedText = 97;
// The toasts of results 1 to 4: invalid, used, expired, a gift of that kind taken.
constexpr int kResultTexts[] = {3, 573, 282, 247};

void toastText(int id) {
    MessageBoxManager::getInstance()->toast(LangMgr::getInstance()->getText(id).c_str());
}

}  // namespace

CDKeyPanel* CDKeyPanel::create() {
    return panelCreate<CDKeyPanel>();
}

CDKeyPanel::~CDKeyPanel() {
    CCLog("CDKeyPanel进入西沟");
    // Only the two nodes bound from the scene file are given up here. The entry box is held as a
    // child and has no member to release.
    toolkit::releaseMembers({m_pInfo, cdkeyNode});
}

bool CDKeyPanel::init() {
    return CCLayer::init();
}

bool CDKeyPanel::isValidCode(const std::string& code) {
    // The length is counted in bytes; 20 passes and 21 fails.
    if (code.empty() || code.size() > static_cast<size_t>(kMaxCodeLength)) return false;
    for (char c : code) {
        // The ranges are spelled out so the result does not depend on the locale. Bytes of a
        // multi-byte character match none of them, so such text is refused.
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit) return false;
    }
    return true;
}

void CDKeyPanel::onEnter() {
    CCLayer::onEnter();
    if (CCEditBox* box = getEditBox()) box->setTouchPriority(kEnterBoxPriority);
    if (m_pInfo != nullptr) m_pInfo->setPriority(kEnterFramePriority, false);
    // The null object means no filter on the object posted, so whichever CCInteger carries the
    // result is delivered.
    engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(CDKeyPanel::onUseActivationCode), "UIUseActivationCode", nullptr);
}

void CDKeyPanel::onExit() {
    CCLayer::onExit();
    // Pairs with the registration in onEnter. Without it a result could still be delivered to a
    // panel that has left the scene.
    engine::CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, "UIUseActivationCode");
}

bool CDKeyPanel::ccTouchBegan(engine::CCTouch*, engine::CCEvent*) {
    // Claims the touch wherever it lands, without testing its position.
    return true;
}

void CDKeyPanel::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    setTouchPriority(priority);
    // Lower numbers are asked first. With a priority of -300 the panel gets -300, the frame -301
    // and the box -302, so a touch on the box reaches it before the frame.
    if (CCEditBox* box = getEditBox()) box->setTouchPriority(priority - 2);
    if (m_pInfo != nullptr) m_pInfo->setPriority(priority - 1, false);
}

bool CDKeyPanel::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    // Names meant for another target are left unbound. Below, the first matching name ends the
    // search.
    if (target != this) return false;
    using toolkit::bindMember;
    return bindMember(name, CDKEY_MEMBER("m_pInfo"), node, m_pInfo) ||
           bindMember(name, CDKEY_MEMBER("cdkeyNode"), node, cdkeyNode);
}

engine::SEL_MenuHandler CDKeyPanel::onResolveCCBCCMenuItemSelector(CCObject*, const char*) {
    // The scene file gets no handlers from here; the buttons are wired in onNodeLoaded through
    // setBtnCallBack.
    return nullptr;
}

engine::extension::SEL_CCControlHandler CDKeyPanel::onResolveCCBCCControlSelector(CCObject*, const char*) {
    return nullptr;
}

void CDKeyPanel::onNodeLoaded(CCNode*, engine::CCNodeLoader*) {
    LangMgr* lang = LangMgr::getInstance();
    if (m_pInfo != nullptr) {
        m_pInfo->setTitle("ft_xitong_107.png", true);
        m_pInfo->setPopupSize(kGiftPopupSize);
        m_pInfo->setBtnMode(2);
        // The language file may name another title picture; without such a frame the title stays.
        m_pInfo->setTitle(lang->getText(kGiftTitleText).c_str(), true);
        m_pInfo->setSubTitle("", false);
        m_pInfo->setBtnFontFrame(0, "ft_normal_001.png");
        m_pInfo->setBtnFontFrame(2, "ft_normal_087.png");
        m_pInfo->setBtnCallBack(0, this, menu_selector(CDKeyPanel::closePanel));
        m_pInfo->setBtnCallBack(2, this, menu_selector(CDKeyPanel::onSubmit));
        if (engine::CCMenuItemImage* close = m_pInfo->getButton(3)) close->setVisible(false);
    }
    // Without a bound cdkeyNode the box is placed at the panel's origin.
    const engine::CCPoint at = cdkeyNode != nullptr ? convertToNodeSpace(cdkeyNode->getPosition()) : engine::CCPoint(0, 0);
    const std::string placeholder = lang->getText(kPlaceholderText);
    // The box is given the same limit that isValidCode tests. The code is still checked on submit,
    // because the limit says nothing about which characters are typed.
    if (CCEditBox* box = EditBoxMaker().createEditBox(placeholder.c_str(), at, kGiftBoxSize, kMaxCodeLength)) {
        box->setFontColor(engine::ccc3(255, 255, 255));
        box->setFontSize(24);
        box->setFontName("Helvetica-Bold");
        box->setPlaceholderFontColor(engine::ccc3(255, 255, 255));
        box->setPlaceholderFontSize(24);
        box->setPlaceholderFontName("Helvetica-Bold");
        addChild(box, 0, kEditBoxTag);
    }
}

CCEditBox* CDKeyPanel::getEditBox() {
    // Gives null before onNodeLoaded has added the box, or if the tagged child is of another type,
    // so callers test the result.
    return dynamic_cast<CCEditBox*>(getChildByTag(kEditBoxTag));
}

void CDKeyPanel::onSubmit(CCObject*) {
    CCEditBox* box = getEditBox();
    // A missing box or a null text is treated as an empty code, which isValidCode refuses, so the
    // player still sees the toast.
    const char* typed = box != nullptr ? box->getText() : nullptr;
    const std::string code = typed != nullptr ? typed : "";
    if (!isValidCode(code)) {
        toastText(kAskForCodeText);
        return;
    }
    screenkit::Command("UseActivationCode").freeText(code, kMaxCodeLength).send();
}

void CDKeyPanel::closePanel(CCObject*) {
    // The parent may hold the last reference: the panel is kept until it has let go of all.
    retain();
    engine::CCDirector::sharedDirector()->getTouchDispatcher()->removeDelegate(this);
    removeAllChildrenWithCleanup(true);
    removeFromParentAndCleanup(true);
    // This may destroy the panel, so nothing may touch a member afterwards. onUseActivationCode
    // returns straight after closing for that reason.
    release();
}

void CDKeyPanel::onUseActivationCode(CCObject* object) {
    auto* result = dynamic_cast<engine::CCInteger*>(object);
    if (result == nullptr) return;
    const int value = result->getValue();
    if (value == 0) {
        toastText(kAcceptedText);
        closePanel(nullptr);
        return;
    }
    // The range test keeps the index inside the table: result 3 reads entry 2, text 282.
    if (value >= 1 && value <= 4) toastText(kResultTexts[value - 1]);
}
