#pragma once
// The worship page of the adventure holder (page kind 19): the worship button, which worships
// while the server allows it, the counter of days left (total days - accumulated days) and the
// awards worship can give, from the last "UIGetFenbaoStatus" (a CCArray of AwardData).  Hidden
// from its scene file's load until the first status.  Read from "ccb/BaiShenLayer.ccbi".
#include "Classes/PanelFactory.h"
#include "Classes/ui/panel/adventure/AdventurePage.h"

namespace engine {
class CCArray;
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class AwardData;

class BaiShenLayer : public AdventurePage {
public:
    static constexpr int kPageKind = 19;

    static BaiShenLayer* create();
    BaiShenLayer();
    ~BaiShenLayer() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                           const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // "UIGetFenbaoStatus": the page shown, the button, the counter and the award slots.
    void onFenbaoStatus(engine::CCObject* object);
    // The button's look for whether worship is possible.
    void updateButton(bool can);
    void onMobai(engine::CCObject* sender);
    void onIcon(engine::CCObject* sender);

    engine::CCNode* buttonNode() const { return m_btnNode; }
    engine::CCNode* awardNode() const { return m_awardNode; }
    engine::CCSprite* background() const { return m_pBg; }
    engine::CCArray* awards() const { return m_awards; }
    engine::CCMenuItemImage* worshipButton() const;
    engine::CCLabelTTF* counterLabel() const;
    // The award slot of `position`, or null.
    engine::CCNode* slot(int position) const;
    // How many slots the scene file has.
    int slotCount() const;

protected:
    void queryOnEnter() override;
    void addObservers() override;

private:
    void showAwardSlot(engine::CCNode* slot, AwardData* award);

    engine::CCNode* m_btnNode = nullptr;
    engine::CCNode* m_awardNode = nullptr;
    engine::CCSprite* m_pBg = nullptr;
    engine::CCArray* m_awards = nullptr;  // retained
};

class BaiShenLayerLoader : public PanelLoader<BaiShenLayerLoader, BaiShenLayer> {};
