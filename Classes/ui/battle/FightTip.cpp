/*
 * Runs a tip from scene entry to exit: entering darkens the layer and passes the kind to optData,
 * which picks sound and banner and, for a result, first has optEndData lay out the picture and the
 * tap line. For kind 1 two routes lead to the start post, the banner's loop event and a deadline
 * timer. The loop event cancels the timer, and both routes go through postStart, which sets
 * m_started. Leaving the scene stops the sound and the timer.
 */
#include "Classes/ui/battle/FightTip.h"

#include "Classes/SmartRes.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/SoundManager.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/battle/BattleNotifications.h"
#include "Classes/ui/battle/action/FightResManager.h"
#include "engine/actions/CCActionEase.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/studio/Armature/animation/CCArmatureAnimation.h"

using engine::CCPoint;

FightTip* FightTip::create(int type) {
    auto* tip = new FightTip(type);
    if (!tip->init()) {
        delete tip;
        return nullptr;
    }
    tip->autorelease();
    return tip;
}

bool FightTip::init() {
    // The layer starts fully transparent so that the fade in onEnter can bring it to opacity 180
    // over 0.5 s.
    return engine::CCLayerColor::initWithColorWidthHeight(engine::ccColor4B{0, 0, 0, 0}, 640,
                                                          SmartRes::getInstance()->getScreenSize().height);
}

void FightTip::onEnter() {
    engine::CCLayerColor::onEnter();
    runAction(engine::CCFadeTo::create(0.5f, 180));
    optData(m_type);
}

void FightTip::onExit() {
    // The id stays 0 when optData returned early on an unknown kind, so there is then nothing to
    // stop.
    if (m_soundId != 0) SoundManager::getInstance()->stopEffect(m_soundId);
    unschedule(schedule_selector(FightTip::onStartDeadline));
    engine::CCLayerColor::onExit();
}

void FightTip::optData(int type) {
    std::string banner;
    int sound = 0;
    if (type == 1) {
        sound = 3;
        banner = FightResManager::getStartBanner();
        // The replay must start even when the banner never loops.
        scheduleOnce(schedule_selector(FightTip::onStartDeadline), kStartDeadlineSeconds);
    } else if (type == 2 || type == 3) {
        sound = type == 2 ? 4 : 5;
        banner = optEndData(type);
    } else {
        CCLog("battle: assertion failed: optData NULL (tip kind %d)", type);
        return;
    }
    engine::extension::CCArmature* armature = engine::extension::CCArmature::create(banner.c_str());
    if (armature != nullptr) {
        // The tip holds its banner as a child, and so outlives every event the banner sends;
        // the banner does not hold the tip back (that would be a cycle).
        if (type == 1) armature->getAnimation()->setMovementEventCallFunc(this, movementEvent_selector(FightTip::onStartBanner));
        armature->getAnimation()->playWithIndex(0, -1, -1, -1, 10000);
        const float offset = SmartRes::getInstance()->positionOffsetY();
        // The banner's point is a world position shifted by half the screen offset, while the
        // result node takes the whole offset in the tip's own coordinates: an offset of 100 gives
        // y 530 here and 580 there.
        armature->setPosition(convertToNodeSpace(CCPoint(320, 480 + offset / 2)));
        addChild(armature);
        m_banner = armature;
    }
    // The sound plays even when no armature could be made for the banner.
    m_soundId = SoundManager::getInstance()->playEffect(sound);
}

std::string FightTip::optEndData(int type) {
    const float offset = SmartRes::getInstance()->positionOffsetY();
    engine::CCNode* result = engine::CCNode::create();
    result->setPosition(CCPoint(320, 480 + offset));
    // Order 11 keeps the result in front of the banner, which optData adds later at the default
    // order 0.
    addChild(result, 11);

    // The second background for anyone but a male character, and when there is no player.
    Person* person = PersonManager::getInstance()->getPerson();
    NPC* own = person != nullptr ? person->getPlayerNpc() : nullptr;
    const bool male = own != nullptr && own->gender == "男";
    const char* title = type == 2 ? "bg_zhandou_025.png" : "bg_zhandou_026.png";
    const char* background = type == 2 ? (male ? "bg_zhandou_041.jpg" : "bg_zhandou_040.jpg")
                                       : (male ? "bg_zhandou_043.jpg" : "bg_zhandou_042.jpg");
    const std::string banner = type == 2 ? FightResManager::getWinBanner() : FightResManager::getFailBanner();

    if (engine::CCSprite* picture = engine::CCSprite::create((std::string("image/ui/fight/disable/") + background).c_str())) {
        result->addChild(picture, 11);
    }
    // Without its frame in the cache the title is left out, and the rest of the result still
    // shows.
    if (engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(title) != nullptr) {
        result->addChild(engine::CCSprite::createWithSpriteFrameName(title), 12);
    }
    // The result grows from nothing in 0.5 s, slowly at first and fastest at the end: halfway, at
    // 0.25 s, the scale is only about 0.03.
    result->setScale(0);
    result->runAction(engine::CCEaseExponentialIn::create(engine::CCScaleTo::create(0.5f, 1.0f)));

    engine::CCLabelTTF* line = engine::CCLabelTTF::create("点击屏幕继续", "Helvetica-Bold", 28);
    line->setColor(engine::ccColor3B{235, 234, 157});
    line->runAction(engine::CCRepeatForever::create(engine::CCSequence::createWithTwoActions(
        engine::CCFadeTo::create(0.6f, 60), engine::CCFadeTo::create(0.6f, 255))));
    line->setPosition(CCPoint(320, 200 + offset));
    addChild(line, 11);
    return banner;
}

void FightTip::postStart() {
    // The screen removes the tip on this post: the tip stays alive until the post returns.
    engine::RefPtr<FightTip> self(this);
    // Set before the post because observers run inside it and may remove the tip; a deadline that
    // fires afterwards sees the flag and does nothing.
    m_started = true;
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(battle::kBattleStart);
}

// Movement start and complete events are ignored. m_started is not consulted here, so a banner
// that keeps looping posts again each time.
void FightTip::onStartBanner(engine::extension::CCArmature*, engine::extension::MovementEventType type, const char*) {
    if (type != engine::extension::MovementLoopComplete) return;
    unschedule(schedule_selector(FightTip::onStartDeadline));
    postStart();
}

void FightTip::onStartDeadline(float) {
    if (m_started) return;
    CCLog("battle: start banner %s did not loop in %g s, starting", "eft_jiemian_zhangdoukaishi", kStartDeadlineSeconds);
    postStart();
}
