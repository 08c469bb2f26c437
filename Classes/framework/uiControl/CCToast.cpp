#include "Classes/framework/uiControl/CCToast.h"

#include "Classes/SmartRes.h"
#include "engine/actions/CCActionInstant.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/support/CCLog.h"
#include "extensions/controls/CCScale9Sprite.h"

namespace {

constexpr float kStartRise = 230.0f;
constexpr float kEndRise = 280.0f;
constexpr float kOutline = 2.0f;

}  // namespace

CCToast::~CCToast() { CCLog("CCToast进入析构"); }

void CCToast::show(const std::string& text) {
    removeFromParent();
    // The toast outlives directors (a test process runs many): under a new one it takes that
    // director's action manager and scheduler, and its parts are made again.
    engine::CCDirector* director = engine::CCDirector::sharedDirector();
    if (getActionManager() != director->getActionManager() || getScheduler() != director->getScheduler()) {
        removeAllChildren();
        setActionManager(director->getActionManager());
        setScheduler(director->getScheduler());
    }
    if (getChildrenCount() == 0) {
        engine::CCNode::init();
        auto* background = engine::extension::CCScale9Sprite::create("image/ui/common/disable/bg_023.png");
        if (background != nullptr) {
            background->setPreferredSize(engine::CCSize(612, 55));
            addChild(background, 0, kBackgroundTag);
        }
        engine::CCLabelTTF* label = engine::CCLabelTTF::create("这是toast", "Arial", 28);
        label->setColor(engine::ccc3(253, 205, 35));
        // A dark rim keeps the gold line readable on whatever plate or screen it rises over.
        label->enableStroke(engine::ccc3(40, 24, 8), kOutline);
        addChild(label, 1, kLabelTag);
    }
    if (auto* label = dynamic_cast<engine::CCLabelTTF*>(getChildByTag(kLabelTag)))
        label->setString(text.c_str());
    engine::CCScene* scene = director->getRunningScene();
    if (scene == nullptr) {
        CCLog("toast: no running scene");
        return;
    }
    scene->addChild(this, kZOrder);
    const engine::CCPoint centre = SmartRes::getInstance()->getCenter();
    setPosition(engine::CCPoint(centre.x, centre.y + kStartRise));
    // A restarted toast begins fully opaque again.
    for (int tag : {kLabelTag, kBackgroundTag}) {
        auto* part = dynamic_cast<engine::CCNodeRGBA*>(getChildByTag(tag));
        if (part == nullptr) continue;
        part->setOpacity(255);
        part->runAction(engine::CCFadeOut::create(kSeconds));
    }
    runAction(engine::CCSequence::createWithTwoActions(
        engine::CCMoveTo::create(kSeconds, engine::CCPoint(centre.x, centre.y + kEndRise)),
        engine::CCCallFunc::create(this, callfunc_selector(CCToast::removeSelf))));
}

void CCToast::removeSelf() { removeFromParent(); }
