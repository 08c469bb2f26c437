/*
 * Shows the tutorial one step at a time: a dimmed screen with a hole, a button over it, a finger
 * and sometimes a text box. init acquires the sheet and turns the layout table into GuideData,
 * while the nodes are built by the first setStep. A button press then posts the counter, raises it
 * and calls setStep for the next layout; an intercepted command instead runs the reply that
 * belongs to the counter. Both paths share m_nStep, which setStep reads but does not change, so a
 * caller starting in the middle has to call jumpStep as well.
 */
#include "Classes/ui/guide/NewPlayerGuideStep.h"

#include <string>

#include "Classes/SmartRes.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/guide/GuideData.h"
#include "Classes/ui/guide/GuideDelivery.h"
#include "Classes/ui/guide/GuideReplies.h"
#include "Classes/ui/guide/GuideSheet.h"
#include "Classes/ui/guide/NewPlayerGuideManager.h"
#include "Classes/ui/guide/NewPlayerGuidePanel.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCCreate.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/layers/CCMenu.h"
#include "engine/misc_nodes/CCClippingNode.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "extensions/controls/CCScale9Sprite.h"

using namespace engine;
using engine::extension::CCScale9Sprite;

namespace {

constexpr int kLastStep = NewPlayerGuideStep::kSteps - 1;
constexpr float kFingerBob = 20.f;
constexpr float kFingerMoveSeconds = 1.f;
constexpr GLubyte kDimOpacity = 60;
constexpr int kTextBoxLabelText = 196;
const CCSize kBackSize(600, 162);
const CCSize kFrameSize(615, 177);
constexpr const char* kBackImage = "image/ui/common/disable/bg_003.png";
constexpr const char* kFrameImage = "image/ui/common/disable/bg_075.png";

// One row of the step layouts.  `shift` says how the screen's extra height moves the button and
// the finger: +1 up with the top edge, -1 down with the bottom edge, 0 not at all (by half the
// extra height, since the layouts are measured from the centre).
struct StepRow {
    // All coordinates count from the window centre. The shift moves the button, hole and finger
    // but not textX and textY, and a text of "0" means the step has no text box.
    float buttonX, buttonY, fingerY, rotation, textX, textY;
    int shift;
    const char* text;
};

// The finger stands 150 points straight below (rotation 180) or above (0) the button.
const StepRow kStepRows[NewPlayerGuideStep::kSteps] = {
    {0, -242, -392, 180, 0, 0, 0, "0"},
    {0, -242, -392, 180, 0, 0, 0, "0"},
    {150, -425, -275, 0, 0, 0, 0, "0"},
    {0, -243, -393, 180, 0, 0, 0, "0"},
    {-135, -175, -325, 180, 0, 0, 0, "0"},
    {0, -190, -340, 180, 0, 0, 0, "0"},
    {-260, -330, -180, 0, -300, -100, -1, "在出发前，先为我提升一下实力吧！"},
    {227, 68, -82, 180, -300, -324, 1, "让我化神成完全体吧，主人！"},
    {147, -345, -195, 0, -300, 80, -1, "0"},
    {147, -345, -195, 0, -300, 80, -1, "0"},
    {147, -345, -195, 0, -300, 80, -1, "0"},
    {150, -400, -250, 0, -300, 100, -1, "0"},
    {-92, -442, -292, 0, -300, 30, -1, "让我们去找回乾坤鼎吧。"},
    {218, 162, 312, 0, -300, -200, 1, "前面有很多妖魔鬼怪，让我们先消灭它们吧。"},
};

// Holds a node for the rest of the frame: retained now, let go when the frame's pool drains, so
// whatever a callback removes stays valid until the callers up the stack have returned.
void holdForFrame(CCObject* object) {
    // Null is accepted, so callers can pass getParent() or a failed cast unchecked.
    if (object == nullptr) return;
    object->retain();
    object->autorelease();
}

}  // namespace

NewPlayerGuideStep* NewPlayerGuideStep::create() {
    return engine::createAutoreleased<NewPlayerGuideStep>();
}

NewPlayerGuideStep::~NewPlayerGuideStep() {
    for (GuideData*& data : m_guideData) {
        delete data;
        data = nullptr;
    }
    // These retains are taken in initView, so there is nothing to give back when no step was ever
    // shown.
    if (m_bViewBuilt) {
        if (m_pClip != nullptr) m_pClip->release();
        if (m_pHoles != nullptr) m_pHoles->release();
        if (m_pContent != nullptr) m_pContent->release();
    }
    // Balances the acquire in init; the flag is still false when init failed before reaching it.
    if (m_bSheetHeld) guide::GuideSheet::release();
}

bool NewPlayerGuideStep::init() {
    if (!CCLayer::init()) return false;
    setTouchEnabled(true);
    m_bViewBuilt = false;
    guide::GuideSheet::acquire();
    m_bSheetHeld = true;
    buildGuideData();
    m_nStep = 0;
    CCDirector* director = CCDirector::sharedDirector();
    // The depth test belongs to the director and not to this layer; endTutorialPastLastLayout
    // switches it off again.
    director->setDepthTest(true);
    director->setAlphaBlending(true);
    return true;
}

void NewPlayerGuideStep::buildGuideData() {
    // With an extra height of 100, half is 50: row 7 (shift 1) moves its button from 68 to 118 and
    // its finger from -82 to -32, while row 6 (shift -1) moves its button from -330 to -380.
    const float half = SmartRes::getInstance()->positionOffsetY() / 2;
    for (int i = 0; i < kSteps; ++i) {
        const StepRow& row = kStepRows[i];
        auto* data = new GuideData();
        const float dy = half * static_cast<float>(row.shift);
        data->buttonPos = CCPoint(row.buttonX, row.buttonY + dy);
        data->holePos = data->buttonPos;
        data->fingerPos = CCPoint(row.buttonX, row.fingerY + dy);
        data->fingerRotation = row.rotation;
        data->textPos = CCPoint(row.textX, row.textY);
        data->scale = 1.0f;
        data->text = row.text;
        // Frees the layout of an earlier call, so building again leaks nothing; on the first call
        // the entry is null and delete does nothing.
        delete m_guideData[static_cast<size_t>(i)];
        m_guideData[static_cast<size_t>(i)] = data;
    }
}

const GuideData* NewPlayerGuideStep::guideData(int step) const {
    if (step < 0 || step >= kSteps) return nullptr;
    return m_guideData[static_cast<size_t>(step)];
}

void NewPlayerGuideStep::onEnter() {
    CCLayer::onEnter();
    // Paired with the removal in onExit, so the layer answers intercepted commands only between
    // entering and leaving the stage.
    CCNotificationCenter::sharedNotificationCenter()->addObserver(
        this, callfuncO_selector(NewPlayerGuideStep::onNewPlayerGuideData), "DataNewPlayerGuide", nullptr);
}

void NewPlayerGuideStep::onExit() {
    CCLayer::onExit();
    CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, "DataNewPlayerGuide");
}

void NewPlayerGuideStep::registerWithTouchDispatcher() {
    if (CCTouchDispatcher* touches = CCDirector::sharedDirector()->getTouchDispatcher()) {
        // The priority lies between the menu (-46002) and the panel (-46000). The button gets its
        // press first, and this layer swallows whatever the menu did not claim. Turning this
        // layer's touch off leaves the menu's own registration alone.
        touches->addTargetedDelegate(this, kLayerTouchPriority, true);
    }
}

bool NewPlayerGuideStep::ccTouchBegan(CCTouch*, CCEvent*) {
    CCLog("this==%d", getTouchPriority());
    CCLog("m_pMenu==%d", m_pMenu != nullptr ? m_pMenu->getTouchPriority() : 0);
    return true;
}

void NewPlayerGuideStep::ccTouchMoved(CCTouch*, CCEvent*) {}

void NewPlayerGuideStep::ccTouchEnded(CCTouch*, CCEvent*) {}

void NewPlayerGuideStep::setGuideTouchEnable(bool on) {
    CCLog("NewPlayerGuideStep::setGuideTouchEnable==%d", on ? 1 : 0);
    setTouchEnabled(on);
}

// Runs once, from the first setStep. The outer clip holds the inverted inner clip, which draws the
// dim layer and m_pContent; the text box, the menu and the finger are added after it and so are
// drawn over the mask. The positions given here are provisional, as setStep sets them from the
// layout.
void NewPlayerGuideStep::initView() {
    m_pMoveUp = CCMoveTo::create(kFingerMoveSeconds, CCPoint(0, kFingerBob));
    m_pMoveBack = CCMoveTo::create(kFingerMoveSeconds, CCPoint(0, 0));

    SmartRes* res = SmartRes::getInstance();
    CCLayerColor* dim = CCLayerColor::create(ccc4(0, 0, 0, kDimOpacity));
    dim->setContentSize(res->getScreenSize());
    const CCSize dimSize = dim->getContentSize();

    m_pClip = CCClippingNode::create();
    // Retained because the member is kept beside the node tree; the destructor releases it, as it
    // does m_pContent and m_pHoles.
    m_pClip->retain();
    m_pClip->setContentSize(CCSize(dimSize.width * dim->getScaleX(), dimSize.height * dim->getScaleY()));
    m_pClip->setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_pClip->setPosition(CCPoint(0, 0));
    // The dim layer serves twice: as the stencil here it limits the clip to the screen area, and
    // as a child of the inner node it is the darkness that gets drawn.
    m_pClip->setStencil(dim);

    // Inverted with threshold 0: the dim is drawn everywhere a hole sprite has no alpha.
    CCClippingNode* inner = CCClippingNode::create();
    inner->setInverted(true);
    inner->setAlphaThreshold(0);
    inner->addChild(dim, 0, kDimTag);
    m_pContent = CCNode::create();
    m_pContent->retain();
    inner->addChild(m_pContent);
    m_pHoles = CCNode::create();
    m_pHoles->retain();
    // The holes are a stencil and not a child: their sprites are never drawn as pictures, they
    // only cut the dim layer where they have alpha.
    inner->setStencil(m_pHoles);
    m_pClip->addChild(inner);
    addChild(m_pClip);

    m_pTextBox = CCLayer::create();
    m_pTextBox->setAnchorPoint(CCPoint(0, 0));
    CCScale9Sprite* back = CCScale9Sprite::create(kBackImage);
    CCScale9Sprite* frame = CCScale9Sprite::create(kFrameImage);
    // Either background image may be missing. The box is then laid out with kBackSize and shows
    // the label and portrait without it.
    if (back != nullptr) back->setPreferredSize(kBackSize);
    if (frame != nullptr) frame->setPreferredSize(kFrameSize);
    m_pLabel = CCLabelTTF::create(LangMgr::getInstance()->getText(kTextBoxLabelText).c_str(), "Arial", 30);
    m_pLabel->setAnchorPoint(CCPoint(0, 0.5f));
    m_pLabel->setColor(ccc3(254, 172, 44));
    m_pLabel->enableStroke(ccc3(33, 33, 33), 3);
    // Lines wrap at 344 points; a height of 0 lets the label grow with its text.
    m_pLabel->setDimensions(CCSize(344, 0));
    m_pLabel->setHorizontalAlignment(kCCTextAlignmentLeft);
    m_pLabel->setVerticalAlignment(kCCVerticalTextAlignmentCenter);
    m_pIcon = guide::frameSpriteOrEmpty(kPortraitFrame, "NewPlayerGuideStep");
    m_pIcon->setAnchorPoint(CCPoint(0.5f, 0.5f));
    if (back != nullptr) m_pTextBox->addChild(back, 0);
    if (frame != nullptr) m_pTextBox->addChild(frame, 0);
    m_pTextBox->addChild(m_pLabel, 2);
    m_pTextBox->addChild(m_pIcon, 1);
    const CCSize b = back != nullptr ? back->getContentSize() : kBackSize;
    const CCSize icon = m_pIcon->getContentSize();
    if (back != nullptr) back->setPosition(CCPoint(b.width / 2, icon.height / 2));
    if (frame != nullptr) frame->setPosition(CCPoint(b.width / 2, icon.height / 2));
    m_pLabel->setPosition(CCPoint(icon.width - 30, icon.height / 2));
    // Lines up the bottom edges of portrait and background. With a portrait 300 high and a
    // background 162 high, the background is centred at 150 and the portrait at 150 + 69 = 219, so
    // both start at 69.
    m_pIcon->setPosition(CCPoint(icon.width / 2, icon.height / 2 + (icon.height - b.height) / 2));
    m_pTextBox->setContentSize(CCSize(b.width, icon.height));
    m_pTextBox->setPosition(CCPoint(-b.width / 2, icon.height / 2));
    addChild(m_pTextBox);

    m_pMenu = CCMenu::create();
    m_pMenu->setPosition(CCPoint(0, 0));
    // Must stay ahead of kLayerTouchPriority, or this layer would swallow the press before the
    // button saw it.
    m_pMenu->setTouchPriority(kMenuTouchPriority);
    addChild(m_pMenu);
    CCSprite* normal = guide::frameSpriteOrEmpty(kButtonFrame, "NewPlayerGuideStep");
    m_pButton = CCMenuItemSprite::create(normal, nullptr, this, menu_selector(NewPlayerGuideStep::onGuideButton));
    m_pButton->setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_pButton->setPosition(CCPoint(-95.9f, -519.2f));
    m_pMenu->addChild(m_pButton);

    m_pFinger = guide::frameSpriteOrEmpty(kFingerFrame, "NewPlayerGuideStep");
    m_pFinger->setPosition(CCPoint(-91, -404));
    addChild(m_pFinger);
    // This running action is what keeps the two moves alive, since the members do not retain them.
    // Stopping it would leave m_pMoveUp and m_pMoveBack dangling for the next setStep.
    m_pFinger->runAction(CCRepeatForever::create(CCSequence::create(m_pMoveUp, m_pMoveBack, nullptr)));
}

void NewPlayerGuideStep::setStep(int step) {
    if (!m_bViewBuilt) {
        m_bViewBuilt = true;
        initView();
    }
    // Checked before anything changes, so a step outside 0 to 13 leaves the current layout and its
    // hole on screen.
    if (step > kLastStep || step < 0) return;
    // Relies on the counter having been raised by one since the last hole was added. With the
    // counter at 3 the hole is tagged 3; the press makes it 4, tag 3 is removed here and addHole
    // adds tag 4. At counter 0 there is no earlier hole to remove.
    if (m_nStep - 1 >= 0) m_pHoles->removeChildByTag(m_nStep - 1, true);
    const GuideData* data = m_guideData[static_cast<size_t>(step)];
    m_pButton->setPosition(data->buttonPos);
    m_pButton->setScale(data->scale);
    m_pTextBox->setPosition(data->textPos);
    m_pFinger->setPosition(data->fingerPos);
    m_pFinger->setRotation(data->fingerRotation);
    // The bob moves to absolute points, so the running moves must be aimed anew or the finger
    // would travel back to the previous layout. In step 0, without a shift, it swings between y
    // -392 and -372.
    m_pMoveUp->initWithDuration(kFingerMoveSeconds, data->fingerPos + CCPoint(0, kFingerBob));
    m_pMoveBack->initWithDuration(kFingerMoveSeconds, data->fingerPos);
    const bool showText = data->text != "0";
    m_pTextBox->setVisible(showText);
    // A hidden box keeps its old text, which does no harm because every step that shows the box
    // sets the text first.
    if (showText) m_pLabel->setString(data->text.c_str());
    addHole(*data);
}

void NewPlayerGuideStep::addHole(const GuideData& shown) {
    CCSprite* hole = CCSprite::create(kHoleImage);
    // Without the image the step goes on with the whole screen dimmed; the button is a separate
    // node and can still be pressed.
    if (hole == nullptr) {
        CCLog("NewPlayerGuideStep: the hole image %s is missing", kHoleImage);
        return;
    }
    hole->setAnchorPoint(CCPoint(0.5f, 0.5f));
    // With a screen centre of (320, 480), step 0 at (0, -242) puts its hole at (320, 238).
    hole->setPosition(shown.holePos + SmartRes::getInstance()->getCenter());
    hole->setScale(shown.scale);
    // Tagged with the counter, not the step shown: the next press removes it by the counter.
    hole->setTag(m_nStep);
    m_pHoles->addChild(hole);
}

void NewPlayerGuideStep::onGuideButton(CCObject* sender) {
    CCLog("按下了指引按钮");
    CCLog("m_nStep==%d", m_nStep);
    // The hub's reaction to the last step removes the whole overlay from inside this post: the
    // panel, this layer, the menu and the pressed item stay alive until the press is handled to
    // its end (this call and the menu's touch-ended handling), and go when the frame's pool drains.
    holdForFrame(getParent());
    holdForFrame(this);
    holdForFrame(m_pMenu);
    holdForFrame(sender);
    // Posted before the counter is raised, so listeners receive the step just completed.
    CCNotificationCenter::sharedNotificationCenter()->postNotification(
        "UINewPlaerGuide", CCString::createWithFormat("%d", m_nStep));
    // Counts on from whatever the counter holds after the post: a listener that called jumpStep(5)
    // makes step 6 the next one shown. After step 13 the counter becomes 14 and setStep returns
    // without a change.
    ++m_nStep;
    setStep(m_nStep);
}

void NewPlayerGuideStep::onNewPlayerGuideData(CCObject*) {
    CCLog("新手引导temGuideIndex==%d", m_nStep);
    // A counter of 14 or more has no layout. Outside guide mode it still goes on to runGuideReply.
    if (m_nStep > kLastStep && GameInfo::getInstance()->isGuideMode()) {
        endTutorialPastLastLayout();
        return;
    }
    // The reply runs inside the sending screen's call, and what it delivers can change the
    // screens (the battle starts, a pop-up opens): keep this layer until the frame ends.
    holdForFrame(this);
    const GuideReplyOutcome outcome = guide::runGuideReply(m_nStep);
    // m_pIcon is null until the first setStep, and a command can arrive earlier. setStep does not
    // touch the portrait, so the changed one stays for later steps.
    if (outcome.transformPortrait && m_pIcon != nullptr) {
        if (CCSpriteFrame* frame = CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(kTransformedPortraitFrame)) {
            m_pIcon->setDisplayFrame(frame);
        } else {
            CCLog("NewPlayerGuideStep: the portrait frame %s is missing", kTransformedPortraitFrame);
        }
    }
}

void NewPlayerGuideStep::endTutorialPastLastLayout() {
    // A resumed segment past the last layout would leave the player in tutorial mode with every
    // command swallowed and nothing on screen: end the tutorial as its last step does instead.
    CCLog("tutorial resumed past its last layout: ended");
    // Both holds are needed because the removal below can drop the last reference to the panel and
    // this layer while this method is still running.
    holdForFrame(this);
    // Null when the parent is not a guide panel; guide mode is still ended and the final command
    // still sent.
    auto* panel = dynamic_cast<NewPlayerGuidePanel*>(getParent());
    holdForFrame(panel);
    if (panel != nullptr) {
        panel->setGuideVisible(false);
        panel->setGuideTouchEnable(false);
    }
    // Turned off before the final command goes out, since commands are swallowed while guide mode
    // is on.
    GameInfo::getInstance()->setGuideMode(false);
    NewPlayerGuideManager::getInstance()->removeGuidePanel();
    // removeGuidePanel may already have detached the panel, so it is removed here only if it still
    // has a parent.
    if (panel != nullptr && panel->getParent() != nullptr) panel->removeFromParentAndCleanup(true);
    CCDirector::sharedDirector()->setDepthTest(false);
    guide::sendCommand("FinishUserGuide 11", true);
}
