/*
 * Builds a dimmed mask with a hole cut in it and sets a pulsing button, a bobbing finger and a
 * text box around that hole. init only takes the shared sheet and the drawing state; the first
 * setStep switches the screen, fills the GuideData record and builds the nodes, and each call then
 * places them from the record. Positions in the record are relative to the layer's origin, which
 * the caller puts at the screen centre. The button ends the guide by removing the layer, and the
 * destructor returns what was taken.
 */
#include "Classes/ui/guide/NewFunStep.h"

#include "Classes/PanelType.h"
#include "Classes/SmartRes.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/guide/GuideData.h"
#include "Classes/ui/guide/GuideSheet.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDirector.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/layers/CCMenu.h"
#include "engine/misc_nodes/CCClippingNode.h"
#include "engine/platform/GL.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "extensions/controls/CCScale9Sprite.h"

using namespace engine;
using engine::extension::CCScale9Sprite;

namespace {

const char* const kStepText = "我们赶紧去帮助信徒，实现他们的愿望吧";
const char* const kTextBoxFrameImage = "image/ui/common/disable/bg_003.png";
const char* const kTextBoxInnerImage = "image/ui/common/disable/bg_075.png";
// The text the label is created with; setStep replaces it unless the record's text is "0".
constexpr int kLabelText = 95;
// How far above the button the finger stands.
constexpr float kFingerAbove = 150.f;
// How far the finger bobs up, and how long each way takes.
constexpr float kBob = 20.f;
constexpr float kBobSeconds = 1.f;
// A full pulse of the button takes two seconds, one fading in and one fading out.
constexpr float kFadeSeconds = 1.f;

// A sprite of a cached frame, or an empty one (logged) so the layout still has its node when a
// frame is missing from the sheet.
CCSprite* frameSprite(const char* frame) { return guide::frameSpriteOrEmpty(frame, "NewFunStep"); }

// Stretches the image to the given size while its corners keep theirs. Null when the image cannot
// be loaded, so callers must test the result.
CCScale9Sprite* nineSlice(const char* image, float width, float height) {
    CCScale9Sprite* sprite = CCScale9Sprite::create(image);
    if (sprite == nullptr) {
        CCLog("NewFunStep: no image %s", image);
        return nullptr;
    }
    sprite->setPreferredSize(CCSize(width, height));
    return sprite;
}

}  // namespace

NewFunStep* NewFunStep::create() {
    auto* step = new NewFunStep();
    if (!step->init()) {
        delete step;
        return nullptr;
    }
    step->autorelease();
    return step;
}

NewFunStep::~NewFunStep() {
    // The nodes and the record are made on the first setStep, so a layer that never got that far
    // has none of them to give back.
    if (m_bViewBuilt) {
        if (m_pClip != nullptr) m_pClip->release();
        if (m_pHoles != nullptr) m_pHoles->release();
        if (m_pContent != nullptr) m_pContent->release();
        delete m_pGuideData;
    }
    if (m_pMoveUp != nullptr) m_pMoveUp->release();
    if (m_pMoveBack != nullptr) m_pMoveBack->release();
    // The sheet stays while the story or the tutorial still draws from it, and the depth test
    // goes back to what a running tutorial had set.
    if (m_bSheetHeld) guide::GuideSheet::release();
    CCDirector::sharedDirector()->setDepthTest(m_bDepthTestBefore);
}

bool NewFunStep::init() {
    if (!CCLayer::init()) return false;
    setTouchEnabled(true);
    m_bViewBuilt = false;
    m_nNewFunStep = 0;
    guide::GuideSheet::acquire();
    m_bSheetHeld = true;
    // Read before the depth test is switched on below; afterwards the saved value would be true
    // whatever the state had been.
    m_bDepthTestBefore = gl::api().glIsEnabled(GL_DEPTH_TEST) != GL_FALSE;
    CCDirector* director = CCDirector::sharedDirector();
    director->setDepthTest(true);
    director->setAlphaBlending(true);
    return true;
}

void NewFunStep::onEnter() {
    CCLayer::onEnter();
}

void NewFunStep::onExit() {
    CCLayer::onExit();
}

void NewFunStep::registerWithTouchDispatcher() {
    if (CCTouchDispatcher* touches = CCDirector::sharedDirector()->getTouchDispatcher()) {
        // The last argument makes a claimed touch stop here. The menu's priority, -46002, is lower
        // and so is asked first, which keeps the button usable.
        touches->addTargetedDelegate(this, kTouchPriority, true);
    }
}

bool NewFunStep::ccTouchBegan(CCTouch*, CCEvent*) {
    CCLog("this==%d", getTouchPriority());
    CCLog("m_pMenu==%d", m_pMenu != nullptr ? m_pMenu->getTouchPriority() : 0);
    return true;
}

void NewFunStep::ccTouchMoved(CCTouch*, CCEvent*) {}

void NewFunStep::ccTouchEnded(CCTouch*, CCEvent*) {}

void NewFunStep::fillGuideData(GuideData* data, int, float screenHeight) {
    // The table has one row: whatever the step, it is laid out as step 0.  The temple entry
    // stands 571 points above the bottom edge on every screen height; the finger, unturned,
    // points down at it from 150 points above, as the tutorial's fingers stand to their
    // buttons.
    const float d = screenHeight - 960.f;
    data->text = kStepText;
    // The origin is the screen centre, so half the extra height is taken off. At 960 the centre is
    // at 480 and y is 91; at 1136, d is 176, the centre is at 568 and y is 3. Both give 571 from
    // the bottom.
    data->buttonPos = CCPoint(0, 91 - d / 2);
    data->fingerPos = CCPoint(0, 91 + kFingerAbove - d / 2);
    data->holePos = data->buttonPos;
    data->scale = 1.f;
    data->holeScale = 1.f;
    // Not corrected for the height, so the text box moves with the screen centre.
    data->textPos = CCPoint(-300, -500);
    data->fingerRotation = 0.f;
}

void NewFunStep::setStep(int step) {
    // Stored first: the three build calls below and addHole's tag read it.
    m_nNewFunStep = step;
    if (!m_bViewBuilt) {
        m_bViewBuilt = true;
        changeToInterface();
        buildGuideData();
        initView();
    }
    // addHole tags each hole with its step, so step 1 removes the hole tagged 0. Step 0 has none
    // before it.
    if (step - 1 >= 0) m_pHoles->removeChildByTag(step - 1, true);

    // Filled once, on the first call, so later steps read the same record.
    const GuideData& data = *m_pGuideData;
    m_pButton->setPosition(data.buttonPos);
    m_pButton->setScale(data.scale);
    m_pTextBox->setPosition(data.textPos);
    m_pFinger->setPosition(data.fingerPos);
    m_pFinger->setRotation(data.fingerRotation);

    const CCPoint finger = m_pFinger->getPosition();
    // The finger's running sequence holds these same two actions, so new end points change the bob
    // without restarting it. The durations must stay equal to those it was built with, as the
    // sequence fixed its split from them. On a 960 screen the finger moves between y 241 and 261.
    m_pMoveUp->initWithDuration(kBobSeconds, CCPoint(finger.x, finger.y + kBob));
    m_pMoveBack->initWithDuration(kBobSeconds, finger);

    // A text of "0" means the step has no text, and the box is hidden.
    if (data.text != "0") {
        m_pTextBox->setVisible(true);
        m_pLabel->setString(data.text.c_str());
    } else {
        m_pTextBox->setVisible(false);
    }
    const CCPoint centre = SmartRes::getInstance()->getCenter();
    // Holes are measured from the clip's lower left corner, not from the layer's origin, hence the
    // added centre.
    addHole(CCPoint(data.holePos.x + centre.x, data.holePos.y + centre.y), data.holeScale);
}

void NewFunStep::changeToInterface() {
    // Forced: the hub rebuilds the main interface even when it is the screen shown, so the
    // temple entry under the hole is in its first place.
    GameInfo* info = GameInfo::getInstance();
    info->setForcePanelSwitch(true);
    if (m_nNewFunStep == 0) {
        CCNotificationCenter::sharedNotificationCenter()->postNotification("uiChangePanel",
                                                                            CCInteger::create(PanelType_Interface));
    }
    // Observers run inside the post, so the rebuild they do has seen the flag before it goes off.
    info->setForcePanelSwitch(false);
}

void NewFunStep::buildGuideData() {
    m_pGuideData = new GuideData();
    fillGuideData(m_pGuideData, m_nNewFunStep, SmartRes::getInstance()->getScreenSize().height);
}

void NewFunStep::initView() {
    m_pMoveUp = CCMoveTo::create(kBobSeconds, CCPoint(0, kBob));
    // Kept beyond this frame because each setStep gives both actions new end points.
    m_pMoveUp->retain();
    m_pMoveBack = CCMoveTo::create(kBobSeconds, CCPoint(0, 0));
    m_pMoveBack->retain();

    // The dim layer is both the outer node's stencil (so the whole screen passes) and the
    // inner node's content, drawn everywhere a hole sprite leaves alpha 0.
    const CCSize screen = SmartRes::getInstance()->getScreenSize();
    // An opacity of 102 out of 255 darkens the scene by 40 percent.
    m_pDim = CCLayerColor::create(ccc4(0, 0, 0, kDimOpacity), screen.width, screen.height);
    m_pDim->setTag(kDimTag);

    m_pClip = CCClippingNode::create();
    m_pClip->retain();
    const CCSize dimSize = m_pDim->getContentSize();
    m_pClip->setContentSize(CCSize(dimSize.width * m_pDim->getScaleX(), dimSize.height * m_pDim->getScaleY()));
    // Centres the clip on the layer's origin. On a 640 by 960 screen its lower left corner is at
    // (-320, -480), so a hole at (320, 571) falls on the button at (0, 91).
    m_pClip->setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_pClip->setPosition(CCPoint(0, 0));
    m_pClip->setStencil(m_pDim);

    CCClippingNode* inner = CCClippingNode::create();
    inner->setInverted(true);
    // With the default threshold of 1 there is no alpha test, and a hole sprite would cut out its
    // whole rectangle instead of its visible shape.
    inner->setAlphaThreshold(0);
    inner->addChild(m_pDim);
    m_pContent = CCNode::create();
    m_pContent->retain();
    inner->addChild(m_pContent);
    m_pHoles = CCNode::create();
    m_pHoles->retain();
    // Still empty here; addHole fills it. The holes are a stencil and not a child, so they shape
    // the mask without being drawn.
    inner->setStencil(m_pHoles);
    m_pClip->addChild(inner);
    addChild(m_pClip, 0);

    buildTextBox();

    m_pMenu = CCMenu::create();
    // A new menu places itself at the middle of the window; left there, the button would be offset
    // from its hole.
    m_pMenu->setPosition(CCPoint(0, 0));
    m_pMenu->setTouchPriority(kMenuPriority);
    addChild(m_pMenu);

    CCSprite* glow = frameSprite(m_nNewFunStep == 0 ? kButtonFrame : "");
    m_pButton = CCMenuItemSprite::create(glow, nullptr, this, menu_selector(NewFunStep::onGuideButton));
    m_pButton->setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_pMenu->addChild(m_pButton);
    // Only the opacity changes, so the button takes taps even when it has faded out.
    m_pButton->runAction(CCRepeatForever::create(
        CCSequence::createWithTwoActions(CCFadeIn::create(kFadeSeconds), CCFadeOut::create(kFadeSeconds))));

    m_pFinger = frameSprite(kFingerFrame);
    // Replaced by setStep before the layer is drawn.
    m_pFinger->setPosition(CCPoint(-91, -404));
    addChild(m_pFinger);
    m_pFinger->runAction(CCRepeatForever::create(CCSequence::createWithTwoActions(m_pMoveUp, m_pMoveBack)));
}

void NewFunStep::buildTextBox() {
    m_pTextBox = CCLayer::create();
    m_pTextBox->setAnchorPoint(CCPoint(0, 0));
    addChild(m_pTextBox, 10);
    // The inner panel is 10 points smaller each way and shares the frame's centre, which leaves a
    // border of 5 points.
    m_pTextBoxFrame = nineSlice(kTextBoxFrameImage, 610, 172);
    m_pTextBoxInner = nineSlice(kTextBoxInnerImage, 600, 162);
    if (m_pTextBoxFrame != nullptr) m_pTextBox->addChild(m_pTextBoxFrame, 0);
    if (m_pTextBoxInner != nullptr) m_pTextBox->addChild(m_pTextBoxInner, 0);
    const CCSize frame = m_pTextBoxFrame != nullptr ? m_pTextBoxFrame->getContentSize() : CCSize(610, 172);

    // Lines wrap at 344 points; the height of 0 lets the label grow with its text.
    m_pLabel = CCLabelTTF::createWithAlignments(LangMgr::getInstance()->getText(kLabelText).c_str(), "Arial", 30,
                                                CCSize(344, 0), kCCTextAlignmentLeft,
                                                kCCVerticalTextAlignmentCenter);
    m_pLabel->setAnchorPoint(CCPoint(0, 0.5f));
    m_pLabel->setColor(ccc3(223, 193, 131));
    m_pTextBox->addChild(m_pLabel, 2);

    m_pIcon = frameSprite(kPortraitFrame);
    m_pIcon->setAnchorPoint(CCPoint(0.5f, 0.5f));
    m_pTextBox->addChild(m_pIcon, 1);
    const CCSize icon = m_pIcon->getContentSize();

    // Lines the portrait's foot up with the frame's lower edge. With a portrait 300 high and a
    // frame 172 high, its centre is at 150 + 64 = 214 and its foot at 64, which is also the
    // frame's 150 - 86.
    m_pIcon->setPosition(CCPoint(icon.width / 2, icon.height / 2 + (icon.height - frame.height) / 2));
    for (CCScale9Sprite* back : {m_pTextBoxFrame, m_pTextBoxInner}) {
        if (back != nullptr) back->setPosition(CCPoint(frame.width / 2, icon.height / 2));
    }
    m_pTextBox->setContentSize(CCSize(frame.width, icon.height));
    m_pTextBox->setPosition(CCPoint(-frame.width / 2, icon.height / 2));
    // The text starts at the portrait's right edge, centred on the frame's height.
    m_pLabel->setPosition(CCPoint(icon.width, icon.height / 2));
}

void NewFunStep::addHole(const CCPoint& position, float scale) {
    CCSprite* hole = CCSprite::create(kHoleImage);
    // Without the image the button still works, since it belongs to the menu and not to the mask.
    if (hole == nullptr) {
        CCLog("NewFunStep: no image %s; the mask stays whole", kHoleImage);
        return;
    }
    hole->setAnchorPoint(CCPoint(0.5f, 0.5f));
    hole->setPosition(position);
    hole->setScale(scale);
    hole->setTag(m_nNewFunStep);
    m_pHoles->addChild(hole);
}

void NewFunStep::onGuideButton(CCObject*) {
    CCLog("按下了指引按钮");
    CCLog("m_nNewFunStep==%d", m_nNewFunStep);
    if (m_nNewFunStep == 0) {
        GameInfo::getInstance()->setNewFunGuide(false);
        GameManager::getInstance()->sendCommand("GetCurrentTempleTask", false);
    }
    // Last, because removal can destroy this object.
    removeFromParentAndCleanup(true);
}
