#pragma once
// The entry panel of one fate set, opened under its row in the fate collection: up to eight
// companions (quality frame, head, name, and two marks on those the player owns) and up to two
// awards (icon, quality frame, count).  A companion opens its info pop-up; an award the info of
// its template.  Read from "ccb/TianyuanInfo.ccbi"; the companion buttons carry the tags 0-7
// and the award buttons 1 and 2, and a press on a button of another tag does nothing.
#include <array>
#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TableCell.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class TianyuanCollectData;

class TianyuanInfo : public TableCell {
public:
    static constexpr int kCompanions = 8;
    static constexpr const char* kPlate = "image/ui/homepage/disable/bg_chengjiu_006.png";

    static TianyuanInfo* create();
    ~TianyuanInfo() override;

    bool init() override;
    void registerWithTouchDispatcher() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                           const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*,
                                                                          const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Shows a TianyuanCollectData; anything else (or null) leaves the panel as it was.
    void updateCell(engine::CCObject* record) override;

    void callBackAwardIconBtn(engine::CCObject* sender);
    void callBackNPCIconBtn(engine::CCObject* sender);
    // The info pop-up of a template of an award type (decimal text), in mode 2.
    static void showTemplate(const std::string& id, const std::string& type);

    TianyuanCollectData* entry() const { return m_entry; }
    engine::CCMenuItemImage* companionButton(int i) const { return m_iconBtns[static_cast<size_t>(i)]; }
    engine::CCNode* companionSlot(int i) const { return m_nodes[static_cast<size_t>(i)]; }
    engine::CCMenuItemImage* awardButton(int i) const { return m_awardBtns[static_cast<size_t>(i)]; }
    engine::CCSprite* awardIcon(int i) const { return m_awardIcons[static_cast<size_t>(i)]; }
    engine::CCLabelTTF* awardCount(int i) const { return m_awardCounts[static_cast<size_t>(i)]; }

private:
    void showNpcIcon(const std::string& id, engine::CCMenuItemImage* button, engine::CCNode* slot);
    void showAwardIcon(engine::CCSprite* icon, engine::CCMenuItemImage* button, engine::CCLabelTTF* count,
                       const std::string& id, const std::string& type, const std::string& amount);
    const std::string& companionId(int index) const;

    engine::CCMenu* m_pNPCMenu = nullptr;
    std::array<engine::CCMenuItemImage*, kCompanions> m_iconBtns{};
    engine::CCMenu* m_pAwardMenu = nullptr;
    std::array<engine::CCMenuItemImage*, 2> m_awardBtns{};
    std::array<engine::CCSprite*, 2> m_awardIcons{};
    std::array<engine::CCLabelTTF*, 2> m_awardCounts{};
    std::array<engine::CCNode*, kCompanions> m_nodes{};
    TianyuanCollectData* m_entry = nullptr;  // the list's, not retained
};

class TianyuanInfoLoader : public PanelLoader<TianyuanInfoLoader, TianyuanInfo> {};
