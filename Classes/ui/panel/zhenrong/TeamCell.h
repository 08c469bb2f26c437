#pragma once
// The two cells of the line-up arrangement panel (TeamPanel):
// - TeamCell, a row of the reserve list (cell kind 11, "ccb/TeamCell"): head on its quality
//   background, name with the potential beside it, level digits, "+" and the battle power, the
//   in-line-up mark and the chosen mark.  Its head button opens the companion detail page on
//   that companion (mode 1); its select button makes the row's companion the chosen one.  Both
//   ignore a press that was a drag of the list.
// - TeamChangeCell, one line-up position of the rearrange mode ("ccb/TeamChangeCell"), placed
//   on the panel by the panel itself with tag 100 + its position: the same figures (battle
//   power without "+"), a selection frame and a swap button ("huan") that hands the panel the
//   cell's tag as decimal text (cellCallBack(0, CCString*)).
//
// Neither keeps a companion record: a reply may rebuild the player's companions while the
// panel is shown, so each copies the instance id at its fill and reads nothing else later.
// Main thread only.
#include <string>

#include "Classes/framework/uiControl/TableCell.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCSprite;
namespace extension {
class CCScale9Sprite;
}  // namespace extension
}  // namespace engine

class TeamCell : public TableCell {
public:
    static constexpr int kMemberCount = 11;
    static constexpr int kCellPriority = -563;
    static constexpr int kMenuPriority = -562;
    // The cell's fallback head when the helper's own has no frame either.
    static constexpr const char* kFallbackHead = "friend001_b.png";

    static TeamCell* create();
    ~TeamCell() override;

    bool init() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Shows a companion (NPC); anything else leaves the figures and forgets the companion.
    void updateCell(engine::CCObject* record) override;

    void callBackIconBtn(engine::CCObject* sender);
    void callBackSelect(engine::CCObject* sender);

    // The shown companion's instance id, "" when none.
    const std::string& getNpcId() const { return m_npcId; }
    engine::CCLabelTTF* getNameLabel() const { return name; }
    engine::CCLabelTTF* getLevelLabel() const { return lv; }
    engine::CCLabelTTF* getPowerLabel() const { return bp; }
    engine::CCLabelTTF* getGradeLabel() const { return grade; }
    engine::CCLabelTTF* getInPosLabel() const { return inPos; }
    engine::CCSprite* getHead() const { return head; }
    engine::CCSprite* getQualityFrame() const { return nClass; }
    engine::CCSprite* getHeadBackground() const { return headBG; }
    engine::CCSprite* getSelectIcon() const { return selectIcon; }
    engine::CCSprite* getPowerCaption() const { return m_pBattlePowerExplain; }
    engine::CCMenu* getMenu() const { return m_pMenu; }

private:
    TeamCell() = default;

    engine::CCLabelTTF* name = nullptr;
    engine::CCLabelTTF* lv = nullptr;
    engine::CCSprite* head = nullptr;
    engine::CCSprite* nClass = nullptr;
    engine::CCLabelTTF* bp = nullptr;
    engine::CCLabelTTF* inPos = nullptr;
    engine::CCSprite* headBG = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCLabelTTF* grade = nullptr;
    engine::CCSprite* m_pBattlePowerExplain = nullptr;
    engine::CCSprite* selectIcon = nullptr;

    std::string m_npcId;
};

class TeamCellLoader : public engine::CCNodeLoaderFor<TeamCellLoader, TeamCell> {};

class TeamChangeCell : public TableCell {
public:
    static constexpr int kMemberCount = 10;
    static constexpr int kSwapMenuPriority = -612;
    static constexpr const char* kFallbackHead = "friend002_d.png";

    static TeamChangeCell* create();
    ~TeamChangeCell() override;

    bool init() override { return true; }
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // Shows a companion (NPC) and copies its instance id; anything else changes nothing.
    void updateCell(engine::CCObject* record) override;

    // The swap button and its caption together.
    void setSwapVisible(bool visible);
    void setSelectVisible(bool visible);
    void hideMarks();
    // The instance id copied at the fill, "" when the cell was given no companion.
    const std::string& getNpcId() const { return m_npcId; }

    void huan(engine::CCObject* sender);

    engine::CCLabelTTF* getNameLabel() const { return name; }
    engine::CCLabelTTF* getPowerLabel() const { return bp; }
    engine::CCLabelTTF* getGradeLabel() const { return grade; }
    engine::CCLabelTTF* getSwapCaption() const { return l1; }
    engine::CCMenu* getSwapMenu() const { return m1; }
    engine::CCSprite* getHead() const { return head; }
    engine::extension::CCScale9Sprite* getSelectFrame() const { return m_sSelectSprite; }

private:
    TeamChangeCell() = default;

    engine::CCLabelTTF* name = nullptr;
    engine::CCSprite* head = nullptr;
    engine::CCSprite* nClass = nullptr;
    engine::CCLabelTTF* lv = nullptr;
    engine::CCMenu* m1 = nullptr;
    engine::CCLabelTTF* l1 = nullptr;
    engine::CCSprite* headBG = nullptr;
    engine::CCLabelTTF* grade = nullptr;
    engine::CCLabelTTF* bp = nullptr;
    engine::extension::CCScale9Sprite* m_sSelectSprite = nullptr;

    std::string m_npcId;
};

class TeamChangeCellLoader : public engine::CCNodeLoaderFor<TeamChangeCellLoader, TeamChangeCell> {};
