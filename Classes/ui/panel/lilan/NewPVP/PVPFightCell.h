#pragma once
// One position of the ranked position fights (list-cell kind 48, read from "ccb/PVPFightCell"):
// the position's picture, its holder (head in its quality frame, name, level) or the empty
// mark, how long it has been held, its debuff and the insight it awards, and the fight button
// whose caption tells a held position from an empty one.  The fight button sends
// "AttackLundao <position> <holder id>" (the id 64-bit, 0 for an empty position) when the
// player holds the token item; the head hands the holder to the page, which opens the player
// pop-up.  Captions and pictures are tagged, so a reused cell never stacks them.
#include <cstdint>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TableCell.h"

namespace engine {
class CCLabelTTF;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine
class LundaoPositionStatusData;

class PVPFightCell : public TableCell {
public:
    // The token an attack needs.
    static constexpr const char* kTokenItem = "40125";

    static PVPFightCell* create();
    ~PVPFightCell() override;
    bool init() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) override {}
    // Shows `record` when it is a position; anything else clears the holder and changes nothing
    // else.
    void updateCell(engine::CCObject* record) override;

    void callBackFightBtn(engine::CCObject* sender);
    void callBackBtn(engine::CCObject* sender);

    int getPositionNumber() const { return m_nPosition; }
    int64_t getPlayerId() const { return m_nPlayerID; }
    LundaoPositionStatusData* getData() const { return m_pData; }
    engine::CCNode* getButtonNode() const { return m_btnNode; }
    engine::CCNode* getNameNode() const { return m_pNameNode; }
    engine::CCNode* getTitleNode() const { return m_pTitleNode; }
    engine::CCLabelTTF* getTimeLabel() const { return m_lTimeLabel; }
    engine::CCLabelTTF* getStatusLabel() const { return m_lStatusLabel; }
    engine::CCLabelTTF* getAwardLabel() const { return m_lAwardLabel; }
    engine::CCSprite* getFrameSprite() const { return m_sFrameSprite; }
    engine::CCSprite* getIconSprite() const { return m_sIconSprite; }

private:
    void showPositionPicture(int position);
    void showNameAndLevel(bool held, const std::string& name, int level);
    void showCaption(int mode);

    engine::CCMenuItemImage* m_pIconBtn = nullptr;
    engine::CCSprite* m_sIconSprite = nullptr;
    engine::CCLabelTTF* m_lTimeLabel = nullptr;
    engine::CCLabelTTF* m_lStatusLabel = nullptr;
    engine::CCLabelTTF* m_lAwardLabel = nullptr;
    engine::CCNode* m_btnNode = nullptr;
    engine::CCSprite* m_sFrameSprite = nullptr;
    engine::CCNode* m_pNameNode = nullptr;   // "nameNode"
    engine::CCNode* m_pTitleNode = nullptr;  // "titleNode"
    LundaoPositionStatusData* m_pData = nullptr;  // retained while shown
    int m_nPosition = -1;
    int64_t m_nPlayerID = 0;
};

class PVPFightCellLoader : public PanelLoader<PVPFightCellLoader, PVPFightCell> {};
