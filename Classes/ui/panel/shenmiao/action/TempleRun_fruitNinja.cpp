/*
 * Runs the slash game from its set-up to the completion command. onEnter fills the holder nodes
 * with the base, target, prompt, blade and blood bar; the blade then calls back into
 * removeSlashPrompt and hitTarget as the finger moves. Hits drain m_fBlood, and the last one swaps
 * the blade for the finishing effect, whose first loop leads to throwTarget. When the target has
 * flown off, onTargetGone takes the layer away and sends the command. A target without a size
 * skips straight to the throw.
 */
#include "Classes/ui/panel/shenmiao/action/TempleRun_fruitNinja.h"

#include "Classes/main/manager/TempleManager.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/panel/shenmiao/TempleTags.h"
#include "Classes/ui/panel/shenmiao/action/DrawLines.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCArray.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "extensions/studio/Armature/CCArmature.h"

using engine::CCNode;
using engine::CCPoint;
using engine::CCSprite;
using engine::extension::CCArmature;

TempleRun_fruitNinja* TempleRun_fruitNinja::create() {
    auto* layer = new TempleRun_fruitNinja();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool TempleRun_fruitNinja::init() {
    // CCLayer's init, onEnter and onExit are called directly, past TipLayer and TempleRun_action,
    // so the popup mode plays no part here; touches are taken by the blade.
    if (!engine::CCLayer::init()) return false;
    for (int i = 0; i < kHolderCount; ++i) {
        // The target's holder must be a sprite, since onEnter casts it to CCSprite without a
        // check. The holders share one z order, so their index also sets which is drawn on top.
        CCNode* holder = i == kTarget ? static_cast<CCNode*>(CCSprite::createEmpty()) : CCNode::create();
        if (holder == nullptr) return false;
        m_pHolders[i] = holder;
        addChild(holder);
    }
    return true;
}

// Null before the layer enters, after the last hit has emptied the holder, and when the target had
// no size.
DrawLines* TempleRun_fruitNinja::getBlade() const {
    return dynamic_cast<DrawLines*>(m_pHolders[kBlade]->getChildByTag(kBladeTag));
}

void TempleRun_fruitNinja::onEnter() {
    engine::CCLayer::onEnter();
    playStepEffect(m_pHolders[kBase], 3);
    TempleManager* temple = TempleManager::getInstance();
    TempleTaskData* row = temple->getTempleTaskData(temple->getCurrentTaskId());
    // The task's row names the effect to slash. Base, target and prompt all use tag 250, which
    // works because each sits in its own holder. That tag gets no handler, so a missing target
    // never reports an end and the size check below has to finish the game.
    playEffect(m_pHolders[kTarget], row != nullptr ? row->cutType : std::string(), templetag::kEffectDecor);
    static_cast<CCSprite*>(m_pHolders[kTarget])->setCascadeOpacityEnabled(true);
    playStepEffect(m_pHolders[kPrompt], 2);

    // The hit rectangle is the target effect's size; a target that could not be made (its
    // effect missing) leaves nothing to slash, and the game is thrown at once so it still ends.
    auto* target = dynamic_cast<CCArmature*>(m_pHolders[kTarget]->getChildByTag(templetag::kEffectDecor));
    const engine::CCSize size = target != nullptr ? target->getContentSize() : engine::CCSizeZero;
    if (size.width <= 0 || size.height <= 0) {
        CCLog("temple: the slash target has no size; the task ends without slashing");
        m_fBlood = 0.0f;
        updateBloodBar(m_fBlood);
        throwTarget();
        return;
    }
    auto* blade = new DrawLines();
    blade->init();
    // Only the size counts here: the blade's onEnter works out the origin. The rectangle must
    // therefore be set before the blade is added, or (0, 0) would overwrite that origin.
    blade->setHitRect(engine::CCRect(0, 0, size.width, size.height));
    blade->setTouchEnabled(true);
    blade->setTag(kBladeTag);
    m_pHolders[kBlade]->addChild(blade);
    // Balances the new above; from here the holder owns the blade.
    blade->release();

    CCSprite* background = CCSprite::create("image/ui/shenmiao/eft/disable/ui_hua_xuetiaodi01.png");
    if (background != nullptr) {
        background->setTag(kBarBackgroundTag);
        background->setPositionY(kBarY);
        m_pHolders[kBar]->addChild(background);
    }
    updateBloodBar(m_fBlood);
}

void TempleRun_fruitNinja::onExit() {
    engine::CCLayer::onExit();
    // The holders stay as children of the layer and only their contents go, so m_pHolders remains
    // valid after the exit.
    for (CCNode* holder : m_pHolders) holder->removeAllChildrenWithCleanup(true);
}

// The bar is rebuilt on every change as a chain: middle is a child of left, right a child of
// middle, so each position is relative to the piece before it. With a 224 wide background, 10 wide
// caps and fraction 0.5, fill is 100 and middleWidth 80. In the background's coordinates left
// covers 10 to 20, middle 20 to 100 and right 100 to 110.
void TempleRun_fruitNinja::updateBloodBar(float fraction) {
    CCNode* background = m_pHolders[kBar]->getChildByTag(kBarBackgroundTag);
    if (background == nullptr) return;
    background->removeAllChildrenWithCleanup(true);
    if (fraction < 0.001f) return;
    CCSprite* left = CCSprite::create("image/ui/shenmiao/eft/disable/ui_hua_xuetiao01.png");
    auto* middle = engine::extension::CCScale9Sprite::create("image/ui/shenmiao/eft/disable/ui_hua_xuetiao02.png");
    CCSprite* right = CCSprite::create("image/ui/shenmiao/eft/disable/ui_hua_xuetiao03.png");
    if (left == nullptr || middle == nullptr || right == nullptr) return;
    const engine::CCSize leftSize = left->getContentSize();
    const engine::CCSize rightSize = right->getContentSize();
    const float fill = (background->getContentSize().width - 24.0f) * fraction;
    // A fill narrower than the two caps leaves the middle at no width, never a negative one.
    float middleWidth = fill - leftSize.width - rightSize.width;
    if (middleWidth < 0.0f) middleWidth = 0.0f;
    middle->setPreferredSize(engine::CCSize(middleWidth, leftSize.height));
    const float middleHeight = middle->getContentSize().height;
    left->setPosition(engine::CCPoint(leftSize.width / 2 + 10, leftSize.height + 2));
    background->addChild(left);
    middle->setPosition(engine::CCPoint(leftSize.width + middleWidth / 2, middleHeight / 2));
    left->addChild(middle);
    right->setPosition(engine::CCPoint(middleWidth + rightSize.width / 2, rightSize.height / 2));
    middle->addChild(right);
}

void TempleRun_fruitNinja::removeSlashPrompt() { m_pHolders[kPrompt]->removeAllChildrenWithCleanup(true); }

// Each hit takes a quarter: 1.0 goes to 0.75, 0.5, 0.25 and 0, so the fourth is the last. Calls
// after that return at once.
void TempleRun_fruitNinja::hitTarget() {
    if (!(m_fBlood > 0.0f)) return;
    m_fBlood -= 0.25f;
    updateBloodBar(m_fBlood);
    shakeTarget();
    if (m_fBlood < 0.001f) {
        // The blade is removed first so that no further move can score; its holder then carries
        // the finishing effect.
        m_pHolders[kBlade]->removeAllChildrenWithCleanup(true);
        playStepEffect(m_pHolders[kBlade], 4);
        runAction(engine::CCSequence::create(
            engine::CCDelayTime::create(0.1f),
            engine::CCCallFuncN::create(this, callfuncN_selector(TempleRun_fruitNinja::throwAfterDelay)), nullptr));
    }
}

void TempleRun_fruitNinja::shakeTarget() {
    const float t = 0.05f;
    auto by = [t](float x, float y) { return engine::CCMoveBy::create(t, engine::CCPoint(x, y)); };
    engine::CCArray* moves = engine::CCArray::create();
    // Every step is followed by its opposite, so the eight moves add up to zero and the target
    // ends where it started after 0.4 seconds.
    const float steps[4][2] = {{30, 30}, {-30, -30}, {-30, 30}, {30, -30}};
    for (const auto& s : steps) {
        moves->addObject(by(s[0], s[1]));
        moves->addObject(by(-s[0], -s[1]));
    }
    m_pHolders[kTarget]->runAction(engine::CCSequence::createWithArray(moves));
}

void TempleRun_fruitNinja::throwTarget() {
    // The flag lets one throw through, so the completion command can't be sent twice when more
    // than one trigger arrives.
    if (m_bThrown) return;
    m_bThrown = true;
    CCNode* target = m_pHolders[kTarget];
    const CCPoint to = target->getPosition() + engine::CCPoint(400, 200);
    target->runAction(engine::CCSequence::create(
        engine::CCMoveTo::create(0.5f, to),
        engine::CCCallFunc::create(this, callfunc_selector(TempleRun_fruitNinja::onTargetGone)), nullptr));
    // A separate action, so the spin runs alongside the move instead of after it.
    target->runAction(engine::CCRotateTo::create(0.5f, 1080.0f));
}

void TempleRun_fruitNinja::onTargetGone() {
    // This is called from an action of the layer's own child, and the removal may drop the last
    // reference, so the layer is held until the command is sent.
    retain();
    removeFromParentAndCleanup(true);
    screenkit::Command("CompleteNormalTempleTask").id(TempleManager::getInstance()->getCurrentTaskId()).send(false);
    release();
}

void TempleRun_fruitNinja::onArmatureOver(CCArmature* armature, engine::extension::MovementEventType type,
                                          const char*) {
    if (type != engine::extension::MovementLoopComplete || armature == nullptr) return;
    const int tag = armature->getTag();
    // The tag is read beforehand because the removal may free the armature. Unlike the base
    // handler, a finished step throws the target first and leaves the command to onTargetGone.
    armature->removeFromParentAndCleanup(true);
    if (tag == templetag::kEffectStepEnd) throwTarget();
}
