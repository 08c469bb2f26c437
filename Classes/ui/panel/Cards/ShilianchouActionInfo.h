#pragma once
// The ten-draw's result: over the ten-draw effect on a dimmed screen, the drawn companions
// grow in one after another in the order of the player's ten-draw list (0.5 s to scale 1.4,
// then 0.3 s), each with its picture, quality frame and name; then the award list pop-up grows
// from zero height with the draw's awards and this one removes itself.  It takes every touch
// (priority -4096) while it plays.
//
// Made by the hub on "UIShowShilianchouNPC" (HubRegistry's TenDraw kind), which reads the
// lists from the model when it enters.  A reply with fewer than ten companions shows the ones
// it has (none: the award list at once); more than ten shows ten.
#include "Classes/ui/kit/Views.h"
#include "engine/layers/CCLayer.h"

class ShilianchouActionInfo : public engine::CCLayer {
public:
    static constexpr int kContainerTag = 10086;
    static constexpr int kImageTag = 1;
    static constexpr int kQualityTag = 2;
    static constexpr int kNameTag = 3;
    static constexpr int kAwardListTag = 1001;
    static constexpr int kTouchPriority = -4096;
    static constexpr int kMaxSteps = 10;
    static constexpr int kTenDrawEffect = 8;

    static ShilianchouActionInfo* create();
    static engine::CCNode* createNode();
    ~ShilianchouActionInfo() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch*, engine::CCEvent*) override {}
    void ccTouchEnded(engine::CCTouch*, engine::CCEvent*) override {}
    void registerWithTouchDispatcher() override;

    // Step i: the companion of entry i, or the award list when the companions are done.
    void showNext(engine::CCObject* step);
    void showAwards();
    void onAwardsShown();

    // The steps the sequence runs: the companions present, at most kMaxSteps.
    static int stepCount();
    // The picture file of a companion template id (the default figure when it has none).
    static std::string figureOf(const std::string& templateId);
    engine::CCNode* container() const;
    int shownStep() const { return m_nStep; }

private:
    ShilianchouActionInfo() = default;

    int m_nStep = -1;
    bool m_bAwardsOpened = false;
    // The pictures the reveal loaded: each leaves the texture cache when the next one shows
    // and the last when the pop-up ends.
    screenkit::TextureLease m_portraits;
};
