#pragma once
// The card of a companion the player has just won (or soul stones of one): its picture, its
// name with a quality mark and, for soul stones, how many came.  The left button goes to the
// companion screen on its first page; the right one closes the card.  While shown it takes
// every touch no handler below -4096 takes.
//
// Built in code; made by the hub (HubRegistry's Card kind) after the card-won effect and
// filled through CardPort.  The picture's texture leaves the cache with the card.
#include <string>

#include "Classes/HubPorts.h"
#include "Classes/ui/kit/Views.h"
#include "engine/layers/CCLayer.h"
#include "extensions/studio/Armature/animation/CCArmatureAnimation.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class Character;
class SoulNPC;

class CardInfo : public engine::CCLayer, public CardPort {
public:
    static constexpr int kTouchPriority = -4096;
    static constexpr int kPictureTag = 1;
    static constexpr int kSuccessEffect = 10;

    static CardInfo* create();
    static engine::CCNode* createNode();
    ~CardInfo() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch*, engine::CCEvent*) override {}
    void ccTouchEnded(engine::CCTouch*, engine::CCEvent*) override {}
    void registerWithTouchDispatcher() override;

    // A new companion, and soul stones of one.
    virtual void setNpc(Character* record);
    virtual void setSoulNpc(SoulNPC* record);
    void showNpc(Character* companion) override { setNpc(companion); }
    void showSoulNpc(SoulNPC* soul) override { setSoulNpc(soul); }

    void callBackDiziList(engine::CCObject* sender);
    void callBackContinue(engine::CCObject* sender);
    void onEffectMovement(engine::extension::CCArmature* armature, engine::extension::MovementEventType type,
                          const char* movement);

    const std::string& getImagePath() const { return m_sImagePath; }
    engine::CCLabelTTF* getNameLabel() const { return m_pNameLabel; }
    engine::CCLabelTTF* getSoulHint() const { return m_pSoulHint; }
    engine::CCLabelTTF* getCountLabel() const { return m_pCountLabel; }
    engine::CCSprite* getQualityMark() const { return m_pQualityMark; }
    engine::CCMenu* getMenu() const { return m_pMenu; }
    engine::CCMenuItemImage* getLeftButton() const { return m_pLeftButton; }
    engine::CCMenuItemImage* getRightButton() const { return m_pRightButton; }
    engine::CCSprite* getPicture() const;

private:
    CardInfo() = default;
    void fillName(Character* record);
    void showPicture(Character* record);

    engine::CCMenu* m_pMenu = nullptr;
    engine::CCSprite* m_pLeftLabel = nullptr;
    engine::CCLabelTTF* m_pNameLabel = nullptr;
    engine::CCSprite* m_pRightLabel = nullptr;
    engine::CCLabelTTF* m_pSoulHint = nullptr;
    engine::CCLabelTTF* m_pCountLabel = nullptr;
    engine::CCSprite* m_pQualityMark = nullptr;
    engine::CCMenuItemImage* m_pLeftButton = nullptr;
    engine::CCMenuItemImage* m_pRightButton = nullptr;
    std::string m_sImagePath;
    engine::CCLayer* m_pPictureHolder = nullptr;
    screenkit::TextureLease m_picture;
};
