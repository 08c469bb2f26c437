#pragma once
// XianyouSoulCell, a row of the companion screen's soul tab (cell kind 14,
// "ccb/XianyouSoulCell"): the soul stones held for one companion template, with the companion's
// portrait on its quality frames, name and stone count, and one of three states: already owned
// (text 286), stones missing (text 200 with the number missing) or the recruit button.  The
// hint's plate is 18 points wider than the hint and 38 high.  Recruiting sends
// "RecruitBySpirit <soul instance id>"; for a companion already owned it shows box 149 and
// sends nothing.  The portrait button previews the template (mode 3).  Every button ignores a
// press that was a drag of the list.
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
namespace extension {
class CCScale9Sprite;
}  // namespace extension
}  // namespace engine
class SoulNPC;

class XianyouSoulCell : public TableCell {
public:
    static constexpr float kHintPlateExtra = 18;
    static constexpr float kHintPlateHeight = 38;
    static constexpr size_t kHintBytes = 100;

    static XianyouSoulCell* create();
    ~XianyouSoulCell() override;

    bool init() override { return true; }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) override {}
    // Shows a SoulNPC; anything else keeps the row and forgets the soul.
    void updateCell(engine::CCObject* record) override;

    void callBackBtnPeiYang(engine::CCObject* sender);
    void callBackIconBtn(engine::CCObject* sender);
    void callBackBtnChuanGong(engine::CCObject*) {}
    void callBackBtnHuashen(engine::CCObject*) {}

    SoulNPC* getSoul() const { return m_npc; }
    engine::CCMenuItemImage* getRecruitButton() const { return m_pGetBtn; }
    engine::CCMenuItemImage* getIconButton() const { return m_IconBtn; }
    engine::CCLabelTTF* getNameLabel() const { return m_pNameLabel; }
    engine::CCLabelTTF* getCountLabel() const { return m_lCount; }
    engine::CCLabelTTF* getHintLabel() const { return m_lCanGetLabel; }
    engine::CCLabelTTF* getRecruitCaption() const { return m_pGetBtnFt; }
    engine::extension::CCScale9Sprite* getHintPlate() const { return m_sCanGetBg; }
    engine::CCSprite* getIcon() const { return m_pIcon; }

private:
    XianyouSoulCell() = default;
    friend XianyouSoulCell* panelCreate<XianyouSoulCell>();

    engine::CCMenuItemImage* m_pGetBtn = nullptr;
    engine::CCMenuItemImage* m_IconBtn = nullptr;
    engine::CCLabelTTF* m_pNameLabel = nullptr;
    engine::CCLabelTTF* m_lCount = nullptr;
    engine::CCSprite* m_pIconBG = nullptr;
    engine::CCSprite* m_pIcon = nullptr;
    engine::CCLabelTTF* m_lCanGetLabel = nullptr;
    engine::CCSprite* m_sQuality = nullptr;
    engine::CCLabelTTF* m_pGetBtnFt = nullptr;
    engine::extension::CCScale9Sprite* m_sCanGetBg = nullptr;

    SoulNPC* m_npc = nullptr;  // the player's soul list holds it while the row shows it
};

class XianyouSoulCellLoader : public engine::CCNodeLoaderFor<XianyouSoulCellLoader, XianyouSoulCell> {};
