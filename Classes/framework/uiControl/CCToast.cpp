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

}  // namespace

CCToast::~CCToast() { CCLog("CCToast进入析构"); }

void CCToast::show(const std::string& text) {
    removeFromParent();
    if (getChildrenCount() == 0) {
        engine::CCNode::init();
        auto* background = engine::extension::CCScale9Sprite::create("image/ui/common/disable/bg_023.png");
        if (background != nullptr) {
            background->setPreferredSize(engine::CCSize(612, 55));
            addChild(background, 0, kBackgroundTag);
        }
        engine::CCLabelTTF* label = engine::CCLabelTTF::create("这是toast", "Arial", 28);
        label->setColor(engine::ccc3(253, 205, 35));
        addChild(label, 1, kLabelTag);
    }
    if (auto* label = dynamic_cast<engine::CCLabelTTF*>(getChildByTag(kLabelTag))) label->setString(text.c_str());
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    if (scene == nullptr) {
        CCLog("toast: no running scene");
        return;
    }
    scene->addChild(this, kZOrder);
    const engine::CCPoint centre = SmartRes::getInstance()->getCenter();
    setPosition(engine::CCPoint(centre.x, centre.y + kStartRise));
    getChildByTag(kLabelTag)->runAction(engine::CCFadeOut::create(kSeconds));
    if (engine::CCNode* background = getChildByTag(kBackgroundTag)) background->runAction(engine::CCFadeOut::create(kSeconds));
    runAction(engine::CCSequence::createWithTwoActions(
        engine::CCMoveTo::create(kSeconds, engine::CCPoint(centre.x, centre.y + kEndRise)),
        engine::CCCallFunc::create(this, callfunc_selector(CCToast::removeSelf))));
}

void CCToast::removeSelf() { removeFromParent(); }
