#pragma once
// The pop-up that presents a mount won in a card draw, built in code: the card effect scene of
// the mount's quality ("ccb/uiEffect/chouka/…", its timeline playing as the file marks it) with
// the mount's picture put into the effect's sprite tagged 110, a banner with text 440 and then
// the mount's name, and two buttons: the left one switches the hub to the mount list (screen
// type 15) and closes the pop-up, the right one closes it.  It takes every touch (priority
// -4096, swallowing); its buttons, at the same priority and registered after it, are served
// first.  When it goes it drops the mount's picture and the effect's sheets of its quality (a
// quality outside 0 to 5 plays the quality-1 effect and drops none).
//
// The hub makes it (the pop-up kind HorseCard) when the draw effect of "UIShowGetHorse" ends,
// hands it the mount and adds it above its panel; no screen of the client posts that
// notification yet.  Main thread only.
#include <string>
#include <vector>

#include "Classes/HubPorts.h"
#include "engine/layers/CCLayer.h"

namespace engine {
class CCBReader;
class CCLabelTTF;
class CCMenu;
class CCNode;
}  // namespace engine
class HorseData;

class CardHorseInfo : public engine::CCLayer, public HorseCardPort {
public:
    static constexpr int kTouchPriority = -4096;
    static constexpr int kHorseSpriteTag = 110;
    static constexpr int kChildZ = 10;
    static constexpr const char* kHorseFolder = "image/element/equip/equip/";
    static constexpr const char* kFallbackImage = "image/element/equip/equip/pet020_a.png";

    CardHorseInfo() = default;
    static CardHorseInfo* create();
    // The hub's factory of the pop-up kind.
    static engine::CCNode* createNode();
    ~CardHorseInfo() override;

    bool init() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch*, engine::CCEvent*) override {}
    void ccTouchEnded(engine::CCTouch*, engine::CCEvent*) override {}
    void registerWithTouchDispatcher() override;

    // Shows the mount (a template or an owned one): name, effect by quality, picture.
    void setHorse(HorseData* horse) override;
    void callBackHorseList(engine::CCObject* sender);
    void callBackContinue(engine::CCObject* sender);

    // The effect scene file a quality plays.
    static const char* effectFile(int quality);
    // The sheets (property lists) a quality's effect leaves loaded; none outside 0 to 5.
    static std::vector<std::string> effectSheets(int quality);

    engine::CCMenu* getMenu() const { return m_menu; }
    engine::CCLabelTTF* getTitleLabel() const { return m_titleLabel; }
    engine::CCNode* getEffect() const { return m_effect; }
    const std::string& getHorseImagePath() const { return m_horseImagePath; }
    int getQuality() const { return m_quality; }

private:
    void addCardEffect(HorseData* horse);

    engine::CCMenu* m_menu = nullptr;             // a child
    engine::CCLabelTTF* m_leftLabel = nullptr;    // a child
    engine::CCLabelTTF* m_titleLabel = nullptr;   // a child
    engine::CCLabelTTF* m_rightLabel = nullptr;   // a child
    engine::CCNode* m_effect = nullptr;           // a child
    engine::CCBReader* m_effectReader = nullptr;  // owned while the effect plays
    std::string m_horseImagePath;
    int m_quality = 0;
};
