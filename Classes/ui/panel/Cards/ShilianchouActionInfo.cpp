/*
 * Plays the reveal of a ten-draw and then hands over to the award list. Entering the scene builds
 * the backdrop once and starts step 0; from there the sequence drives itself, because the action
 * of each step ends by calling showNext with the next index. The step that reaches stepCount()
 * clears the children and opens the award pop-up, whose own grow action calls back to close this
 * layer. Companions and awards are read from the player's model as they are needed, so the model
 * must hold the new draw before this layer enters.
 */
#include "Classes/ui/panel/Cards/ShilianchouActionInfo.h"

#include <string>

#include "Classes/HubPorts.h"
#include "Classes/HubRegistry.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/Cards/ShopSupport.h"
#include "engine/actions/CCActionInstant.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/touch/CCTouchDispatcher.h"

using namespace engine;

namespace {

constexpr int kRevealDimOpacity = 80;

// A copy of an award, field by field, for the award list pop-up (the model's list is replaced
// by the next ten-draw).
AwardData* copyAward(const AwardData* from) {
    // The field list expands to one assignment per field, so a field added to AWARDDATA_FIELDS is
    // copied with no change here. The copy is autoreleased, so the caller must put it in an owner
    // such as an array to keep it.
    auto* copy = new AwardData();
#define SHOP_COPY_AWARD_FIELD(type, name, init) copy->name = from->name;
    AWARDDATA_FIELDS(SHOP_COPY_AWARD_FIELD)
#undef SHOP_COPY_AWARD_FIELD
    copy->autorelease();
    return copy;
}

}  // namespace

ShilianchouActionInfo* ShilianchouActionInfo::create() {
    auto* layer = new ShilianchouActionInfo();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

CCNode* ShilianchouActionInfo::createNode() { return create(); }

ShilianchouActionInfo::~ShilianchouActionInfo() = default;

bool ShilianchouActionInfo::init() {
    if (!CCLayer::init()) return false;
    setTouchEnabled(true);
    return true;
}

void ShilianchouActionInfo::onEnter() {
    CCLayer::onEnter();
    // The step is -1 only until the first showNext, so entering again neither rebuilds the
    // backdrop nor starts a second chain of steps.
    if (m_nStep >= 0) return;  // entered once already: the sequence runs
    CCNode* effectHolder = CCNode::create();
    addChild(effectHolder, 0);
    UIEffectsManager::getInstance()->playEffect(kTenDrawEffect, effectHolder, true);
    const CCSize screen = SmartRes::getInstance()->getScreenSize();
    CCLayerColor* dimmer = CCLayerColor::create(ccc4(0, 0, 0, kRevealDimOpacity), 640, screen.height);
    dimmer->setPosition(convertToNodeSpace(CCPointZero));
    // It has the same z-order as the effect, so being added later is what draws the dimmer over
    // it. The companions' holder goes far above both, at 100.
    addChild(dimmer, 0);
    showNext(CCInteger::create(0));
}

void ShilianchouActionInfo::onExit() { CCLayer::onExit(); }

bool ShilianchouActionInfo::ccTouchBegan(CCTouch*, CCEvent*) { return true; }

void ShilianchouActionInfo::registerWithTouchDispatcher() {
    if (CCTouchDispatcher* touches = CCDirector::sharedDirector()->getTouchDispatcher()) {
        touches->addTargetedDelegate(this, kTouchPriority, true);
    }
}

int ShilianchouActionInfo::stepCount() {
    Person* person = shopui::player();
    CCArray* ids = person != nullptr ? person->getShilianchouNpcs() : nullptr;
    const unsigned count = ids != nullptr ? ids->count() : 0;
    // The comparison is made unsigned, before the cast, so a huge count cannot turn negative. 4
    // entries give 4 steps, 12 give 10, and a missing player or list gives 0.
    return static_cast<int>(count < static_cast<unsigned>(kMaxSteps) ? count : kMaxSteps);
}

std::string ShilianchouActionInfo::figureOf(const std::string& templateId) {
    Character* row = PersonManager::getInstance()->getNpcData(templateId);
    // The default figure stands in for two cases: an id without a row here, and a row whose
    // picture file does not exist below.
    if (row == nullptr) return shopui::kDefaultFigure;
    const std::string path = GameHelper::getCharacterImage(0, row->code, shopui::kPictureFolder);
    return GameHelper::isFileExist(path) ? path : shopui::kDefaultFigure;
}

// Null before the first step has built the holder, and again once the last step has removed all
// children.
CCNode* ShilianchouActionInfo::container() const {
    return const_cast<ShilianchouActionInfo*>(this)->getChildByTag(kContainerTag);
}

void ShilianchouActionInfo::showNext(CCObject* step) {
    auto* index = dynamic_cast<CCInteger*>(step);
    // A step that is not a boxed integer counts as kMaxSteps. stepCount() never exceeds that, so
    // such a call ends the sequence instead of showing a companion.
    const int i = index != nullptr ? index->getValue() : kMaxSteps;
    m_nStep = i;
    if (i >= stepCount()) {
        removeAllChildrenWithCleanup(true);
        showAwards();
        return;
    }
    // The player and the list need no null check here: either one missing makes stepCount() 0, and
    // the branch above has then returned.
    auto* id = dynamic_cast<CCString*>(shopui::player()->getShilianchouNpcs()->objectAtIndex(static_cast<unsigned>(i)));
    const std::string templateId = id != nullptr ? id->getCString() : "";

    CCNode* holder = container();
    // Built on the first step only. Later steps find it by its tag and just change the picture,
    // frame and name of the same children.
    if (holder == nullptr) {
        holder = CCSprite::createEmpty();
        addChild(holder, 100, kContainerTag);
        CCSprite* image = CCSprite::createEmpty();
        holder->addChild(image, 1, kImageTag);
        if (CCSprite* plate = CCSprite::create("image/ui/common/disable/bg_050.png")) {
            plate->setPosition(CCPoint(15, 300));
            holder->addChild(plate, 0);
        }
        CCSprite* quality = CCSprite::createEmpty();
        quality->setPosition(CCPoint(-100, 300));
        holder->addChild(quality, 2, kQualityTag);
        CCLabelTTF* name = CCLabelTTF::create("", "Helvetica-Bold", 24);
        name->setColor(ccc3(255, 255, 255));
        name->setPosition(CCPoint(10, 300));
        holder->addChild(name, 2, kNameTag);
    }
    Character* row = PersonManager::getInstance()->getNpcData(templateId);
    const std::string figure = figureOf(templateId);
    if (auto* image = dynamic_cast<CCSprite*>(holder->getChildByTag(kImageTag))) image->initWithFile(figure.c_str());
    // Done after the sprite has loaded the new picture, so the sprite no longer uses the old one
    // when the lease lets it go.
    m_portraits.replace(figure);
    if (auto* quality = dynamic_cast<CCSprite*>(holder->getChildByTag(kQualityTag))) {
        if (row != nullptr) {
            screenkit::setFrameFirstOf(quality, {GameHelper::getQualityBg27(row->quality), "shilianchou_quality_0.png"});
        } else {
            screenkit::setFrameFirstOf(quality, {"shilianchou_quality_0.png"});
        }
    }
    if (auto* name = dynamic_cast<CCLabelTTF*>(holder->getChildByTag(kNameTag))) {
        name->setString(row != nullptr ? row->name.c_str() : "");
    }
    holder->setScale(0);
    // The callback comes last, so this sequence has nothing left to animate when the next step
    // restarts the same holder from scale 0. A step takes 0.8 s, so ten take about 8 s; with 3
    // companions, the step with i = 2 passes 3, which equals stepCount() and leads to the awards.
    holder->runAction(CCSequence::create(CCScaleTo::create(0.5f, 1.4f), CCDelayTime::create(0.3f),
                                         CCCallFuncO::create(this, callfuncO_selector(ShilianchouActionInfo::showNext),
                                                             CCInteger::create(i + 1)),
                                         nullptr));
}

void ShilianchouActionInfo::showAwards() {
    // The flag is never cleared, so a repeated call cannot open a second award list.
    if (m_bAwardsOpened) return;
    m_bAwardsOpened = true;
    CCArray* copies = CCArray::create();
    Person* person = shopui::player();
    CCArray* awards = person != nullptr ? person->getShilianchouAwards() : nullptr;
    for (unsigned i = 0; awards != nullptr && i < awards->count(); ++i) {
        if (auto* award = dynamic_cast<AwardData*>(awards->objectAtIndex(i))) copies->addObject(copyAward(award));
    }
    CCNode* popup = HubRegistry::makePopup(PopupKind::AwardList);
    auto* port = dynamic_cast<AwardListPort*>(popup);
    // Without a pop-up there is no grow action to call onAwardsShown, so the layer must remove
    // itself here or it would stay and go on swallowing touches.
    if (popup == nullptr || port == nullptr) {
        CCLog("ten-draw: no award list to show");
        removeFromParentAndCleanup(true);
        return;
    }
    popup->setPosition(SmartRes::getInstance()->getCenter());
    port->setAwardList(copies);
    auto* tip = dynamic_cast<TipLayer*>(popup);
    if (tip != nullptr && tip->getDimLayer() != nullptr) tip->getDimLayer()->setVisible(false);
    TipManager::getInstance()->addTip(popup, kAwardListTag);
    // With the anchor on the lower edge, the vertical scale from 0 to 1 makes the pop-up rise from
    // its bottom. Its dim stays hidden until onAwardsShown.
    popup->setAnchorPoint(CCPoint(0.5f, 0));
    popup->setScaleY(0);
    popup->runAction(CCSequence::create(
        CCScaleTo::create(0.3f, 1), CCCallFunc::create(this, callfunc_selector(ShilianchouActionInfo::onAwardsShown)),
        nullptr));
}

void ShilianchouActionInfo::onAwardsShown() {
    // The pop-up is looked up by its tag because no pointer to it is kept. If it is not found,
    // only the closing of this layer remains to be done.
    auto* tip = dynamic_cast<TipLayer*>(TipManager::getInstance()->getTipByTag(kAwardListTag));
    if (tip != nullptr && tip->getDimLayer() != nullptr) tip->getDimLayer()->setVisible(true);
    shopui::closeNode(this);
}
