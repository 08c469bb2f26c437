/*
 * Builds a card screen in code and fills it from a Character or SoulNPC record. init makes the
 * labels, buttons and sprites once, and setNpc or setSoulNpc then writes a record into them, so a
 * fill needs a card whose init succeeded. Both fills share fillName for the name row and
 * showPicture for the figure; they differ in whether the soul hint and the count are visible.
 * Entering the scene starts the success effect, whose completion callback removes the effect and
 * gives touches back to the guide. Both buttons finish by closing the card.
 */
#include "Classes/ui/panel/Cards/CardInfo.h"

#include "Classes/PanelType.h"
#include "Classes/SmartRes.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/ui/guide/NewPlayerGuideManager.h"
#include "Classes/ui/kit/PanelSwitch.h"
#include "Classes/ui/panel/Cards/ShopSupport.h"
#include "engine/base/CCDirector.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "extensions/studio/Armature/CCArmature.h"

using namespace engine;

namespace {

const char* const kCardFont = "Arial";

// The returned pointer is borrowed: the parent's child list keeps the label alive, so callers
// store it without retaining it.
CCLabelTTF* makeLabel(CCNode* parent, const std::string& text, float size, const CCPoint& at, const CCPoint& anchor,
                      const ccColor3B& colour, int z) {
    CCLabelTTF* label = CCLabelTTF::create(text.c_str(), kCardFont, size);
    label->setPosition(at);
    label->setAnchorPoint(anchor);
    label->setColor(colour);
    parent->addChild(label, z);
    return label;
}

// The item starts without images and takes them from the frame cache. A frame that is not found
// leaves that state without a picture, and the button is still made. The caller has to add it to a
// menu.
CCMenuItemImage* makeButton(const CCPoint& at, CCObject* target, SEL_MenuHandler selector) {
    CCMenuItemImage* button = CCMenuItemImage::create();
    CCSpriteFrameCache* frames = CCSpriteFrameCache::sharedSpriteFrameCache();
    if (CCSpriteFrame* frame = frames->spriteFrameByName("bt_normal_020.png")) button->setNormalSpriteFrame(frame);
    if (CCSpriteFrame* frame = frames->spriteFrameByName("bt_down_020.png")) button->setSelectedSpriteFrame(frame);
    if (CCSpriteFrame* frame = frames->spriteFrameByName("bt_disable_020.png")) button->setDisabledSpriteFrame(frame);
    button->setTarget(target, selector);
    button->setPosition(at);
    return button;
}

// A missing frame is logged and replaced by an empty sprite, so init can place and colour the
// result without checking for null.
CCSprite* frameSprite(const char* name) {
    CCSprite* sprite = CCSprite::createWithSpriteFrameName(name);
    if (sprite == nullptr) {
        CCLog("card: no frame %s", name);
        sprite = CCSprite::createEmpty();
    }
    return sprite;
}

}  // namespace

CardInfo* CardInfo::create() {
    auto* card = new CardInfo();
    if (!card->init()) {
        // The card is not autoreleased yet at this point, so a failed one is deleted directly.
        delete card;
        return nullptr;
    }
    card->autorelease();
    return card;
}

CCNode* CardInfo::createNode() { return create(); }

CardInfo::~CardInfo() = default;

bool CardInfo::init() {
    if (!CCLayer::init()) return false;
    // Half of this offset is taken from the y of the bottom texts and buttons: with an offset of
    // 80 the menu sits at -403 - 40 = -443.
    const float y0 = SmartRes::getInstance()->positionOffsetY();
    const CCPoint centre = SmartRes::getInstance()->getCenter();
    setTouchEnabled(true);

    if (CCSprite* backdrop = CCSprite::create("image/ui/common/disable/bg_024.jpg")) {
        // The layer's origin is the middle of the screen, so a backdrop anchored at its lower left
        // corner starts at minus the centre.
        backdrop->setAnchorPoint(CCPoint(0, 0));
        backdrop->setPosition(CCPoint(-centre.x, -centre.y));
        addChild(backdrop, 0);
    }
    CCNode* title = CCNode::create();
    title->setPosition(CCPoint(0, 384));
    title->setScale(1.4f);
    addChild(title, 10);
    if (CCSprite* plate = CCSprite::create("image/ui/common/disable/bg_050.png")) {
        plate->setPosition(CCPoint(0, 35));
        plate->setScaleX(1.5f);
        title->addChild(plate);
    }
    m_pQualityMark = frameSprite("bg_028.png");
    m_pQualityMark->setPosition(CCPoint(-113, 35));
    title->addChild(m_pQualityMark);
    LangMgr* lang = LangMgr::getInstance();
    m_pNameLabel = makeLabel(title, lang->getText(258), 24, CCPoint(0, 22), CCPoint(0.5f, 0), ccc3(255, 238, 215), 0);

    m_pSoulHint =
        makeLabel(this, lang->getText(393), 20, CCPoint(-254, -346 - y0 / 2), CCPoint(0, 0), ccc3(254, 172, 44), 10);
    m_pSoulHint->enableStroke(ccc3(33, 33, 33), 3);
    // The "12" is a filler: setSoulNpc overwrites it and setNpc hides the label.
    m_pCountLabel = makeLabel(this, "12", 20, CCPoint(176, -346 - y0 / 2), CCPoint(0, 0), ccc3(252, 90, 54), 10);
    m_pCountLabel->enableStroke(ccc3(33, 33, 33), 3);

    m_pMenu = CCMenu::create();
    const float menuY = -403 - y0 / 2;
    m_pMenu->setPosition(CCPoint(0, menuY));
    m_pMenu->setTouchPriority(kTouchPriority);
    addChild(m_pMenu, 10);
    m_pLeftButton = makeButton(CCPoint(-150, 0), this, menu_selector(CardInfo::callBackDiziList));
    m_pRightButton = makeButton(CCPoint(150, 0), this, menu_selector(CardInfo::callBackContinue));
    m_pMenu->addChild(m_pLeftButton);
    m_pMenu->addChild(m_pRightButton);
    // The captions are children of the card, not of the menu, so they need menuY themselves, while
    // the buttons use y 0 inside the menu.
    m_pLeftLabel = frameSprite("ft_normal_061.png");
    m_pLeftLabel->setPosition(CCPoint(-150, menuY));
    m_pLeftLabel->setColor(ccc3(244, 240, 178));
    addChild(m_pLeftLabel, 10);
    m_pRightLabel = frameSprite("ft_normal_060.png");
    m_pRightLabel->setPosition(CCPoint(150, menuY));
    m_pRightLabel->setColor(ccc3(244, 240, 178));
    addChild(m_pRightLabel, 10);
    return true;
}

void CardInfo::onEnter() {
    CCLayer::onEnter();
    UIEffectsManager::getInstance()->playEffect(kSuccessEffect, this, this,
                                                movementEvent_selector(CardInfo::onEffectMovement), false);
}

void CardInfo::onExit() { CCLayer::onExit(); }

// Claiming the touch, together with the swallowing registration below, keeps it from handlers of
// lower precedence.
bool CardInfo::ccTouchBegan(CCTouch*, CCEvent*) { return true; }

void CardInfo::registerWithTouchDispatcher() {
    if (CCTouchDispatcher* touches = CCDirector::sharedDirector()->getTouchDispatcher()) {
        touches->addTargetedDelegate(this, kTouchPriority, true);
    }
}

// Start and loop events are ignored. On completion the armature is removed, and in guide mode the
// guide's touches are switched on again, so a guide step can go on after the effect.
void CardInfo::onEffectMovement(extension::CCArmature* armature, extension::MovementEventType type, const char*) {
    if (type != extension::MovementComplete) return;
    if (armature != nullptr) armature->removeFromParentAndCleanup(true);
    if (GameInfo::getInstance()->isGuideMode()) NewPlayerGuideManager::getInstance()->setTouchEnable(true);
}

// Text and frame are set before the mark is placed, because both widths go into its position. A
// name 100 wide and a mark 40 wide give -50 - 5 - 20 = -75, which leaves a gap of 5 between them.
void CardInfo::fillName(Character* record) {
    m_pNameLabel->setString(record->name.c_str());
    screenkit::setFrameFirstOf(m_pQualityMark, {GameHelper::getQualityBg27(record->quality)});
    m_pQualityMark->setPositionX(-m_pNameLabel->getContentSize().width / 2 - 5 -
                                 m_pQualityMark->getContentSize().width / 2);
}

void CardInfo::setNpc(Character* record) {
    if (record == nullptr) {
        CCLog("card: no companion to show");
        return;
    }
    fillName(record);
    m_pSoulHint->setVisible(false);
    m_pCountLabel->setVisible(false);
    showPicture(record);
}

void CardInfo::setSoulNpc(SoulNPC* record) {
    if (record == nullptr) {
        CCLog("card: no soul stones to show");
        return;
    }
    fillName(record);
    m_pCountLabel->setString(record->count.c_str());
    // Shown explicitly, since an earlier setNpc on the same card would have hidden both labels.
    m_pCountLabel->setVisible(true);
    m_pSoulHint->setVisible(true);
    showPicture(record);
}

CCSprite* CardInfo::getPicture() const {
    return m_pPictureHolder != nullptr ? dynamic_cast<CCSprite*>(m_pPictureHolder->getChildByTag(kPictureTag))
                                       : nullptr;
}

void CardInfo::showPicture(Character* record) {
    // The holder is made on the first fill and reused by later ones. It shares z 0 with the
    // backdrop but is added after it, so it draws on top.
    if (m_pPictureHolder == nullptr) {
        m_pPictureHolder = CCLayer::create();
        m_pPictureHolder->setPosition(CCPoint(0, 0));
        m_pPictureHolder->addChild(CCSprite::createEmpty(), 0, kPictureTag);
        addChild(m_pPictureHolder, 0);
    }
    m_sImagePath = GameHelper::getCharacterImage(0, record->code, shopui::kPictureFolder);
    // A record without a picture file falls back to the default figure, and m_sImagePath then
    // names the file really shown.
    if (!GameHelper::isFileExist(m_sImagePath)) m_sImagePath = shopui::kDefaultFigure;
    CCSprite* picture = getPicture();
    if (picture == nullptr) return;
    picture->initWithFile(m_sImagePath.c_str());
    // The lease is given the new path after the sprite has switched to it.
    m_picture.replace(m_sImagePath);
    const float y0 = SmartRes::getInstance()->positionOffsetY();
    picture->setPosition(CCPoint(static_cast<float>(shopui::smallNumber(record->OffsetX)), 175 - y0 / 2));
}

void CardInfo::callBackDiziList(CCObject*) {
    // The page is stored before the switch, so it is already in place when the companion screen
    // opens.
    GameInfo::getInstance()->setXianyouPage(0);
    screenkit::changePanel(PanelType_Xianyou, this);
    shopui::closeNode(this);
}

void CardInfo::callBackContinue(CCObject*) { shopui::closeNode(this); }
