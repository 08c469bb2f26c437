#pragma once
// The level run's ranking: the pop-up LiudaoRankLayer ("ccb/LiudaoRankLayer" in the common
// frame) asks for the list ("GetLiudaoRanks") on every entry and shows one LiudaoRankCell row
// per ranked player (list-cell kind 18: badge, name, level in digits, furthest stage, award
// figure, follow button) and the player's own rank; tapping a row opens LiudaoRankTip
// ("ccb/LiudaoRankTip"), the player pop-up with its mail, team and close buttons.
//
// Player ids are server text: they reach "AddFriend" and "ViewTeam" only as decimal ids
// (screenkit::Command); a row without one sends nothing.
#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
}  // namespace engine
class CCTableViewLayer;
class CommonInfo;
class LiudaoArena;

namespace liudao {
// The award figure of a rank: 800, 600, 500 (3 to 5), 400 (6 to 10), 300 otherwise.
int rankAward(int rank);
// The stage text of a level id: text 250 with the group number and the layer of its row; the
// plain level number when the table has no such row (logged).
std::string stageText(int levelId);
}  // namespace liudao

class LiudaoRankLayer : public TipLayer,
                        public engine::CCBMemberVariableAssigner,
                        public engine::CCBSelectorResolver,
                        public engine::CCNodeLoaderListener {
public:
    static constexpr int kCellKind = 18;
    static constexpr int kListTag = 100;

    static LiudaoRankLayer* create();
    // Reads the pop-up and hands it to the pop-up host; null (logged) when it cannot be read.
    static LiudaoRankLayer* open();
    ~LiudaoRankLayer() override;

    bool init() override;
    using TipLayer::init;
    void onEnter() override;
    void onExit() override;
    void setLayerPriority(int priority) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // "uiUpdataLiudaoRank".
    void updateRank(engine::CCObject* object);
    void close(engine::CCObject* sender = nullptr);

    CCTableViewLayer* getTable() const;
    engine::CCLabelTTF* getRankLabel() const { return m_rankLabel; }
    CommonInfo* getInfo() const { return m_commonInfo; }

private:
    engine::CCLabelTTF* m_rankLabel = nullptr;
    engine::CCNode* m_listNode = nullptr;
    CommonInfo* m_commonInfo = nullptr;
};

class LiudaoRankLayerLoader : public PanelLoader<LiudaoRankLayerLoader, LiudaoRankLayer> {};

class LiudaoRankCell : public TableCell {
public:
    static constexpr int kFollowHolder = 3;

    static LiudaoRankCell* create();
    ~LiudaoRankCell() override;

    void onEnter() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) override {}
    // Shows `record` when it is a LiudaoArena (kept); anything else shows nothing.
    void updateCell(engine::CCObject* record) override;
    // The row tapped: the player pop-up.
    void setCellExtra3() override { onCellTapped(); }
    void onCellTapped();

    void onFollow(engine::CCObject* sender);

    LiudaoArena* getRecord() const { return m_record; }
    engine::CCNode* getRankNode() const { return m_rankNode; }
    engine::CCNode* getInfoNode() const { return m_infoNode; }
    engine::CCMenu* getFollowMenu();

private:
    void updateInfo();
    void updateRankNode();

    engine::CCNode* m_rankNode = nullptr;
    engine::CCNode* m_infoNode = nullptr;
    LiudaoArena* m_record = nullptr;
};

class LiudaoRankCellLoader : public PanelLoader<LiudaoRankCellLoader, LiudaoRankCell> {};

class LiudaoRankTip : public TipLayer,
                      public engine::CCBMemberVariableAssigner,
                      public engine::CCBSelectorResolver,
                      public engine::CCNodeLoaderListener {
public:
    static LiudaoRankTip* create();
    // Reads the pop-up, gives it the record and hands it to the pop-up host; null (logged) when
    // it cannot be read.
    static LiudaoRankTip* open(LiudaoArena* record);
    ~LiudaoRankTip() override;

    bool init() override;
    using TipLayer::init;
    void setLayerPriority(int priority) override;
    virtual LiudaoArena* getRecord() const { return m_record; }
    // Keeps (retains) the record and shows its name; null is ignored.
    virtual void setRecord(LiudaoArena* record);
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    void onAsk(engine::CCObject* sender);
    void onInfo(engine::CCObject* sender);
    void onClose(engine::CCObject* sender);

    engine::CCMenu* getMenu() const { return m_menu; }
    engine::CCLabelTTF* getNameLabel() const { return m_nameLabel; }
    CommonInfo* getInfo() const { return m_commonInfo; }

private:
    LiudaoArena* m_record = nullptr;
    engine::CCMenu* m_menu = nullptr;
    CommonInfo* m_commonInfo = nullptr;
    engine::CCLabelTTF* m_nameLabel = nullptr;
};

class LiudaoRankTipLoader : public PanelLoader<LiudaoRankTipLoader, LiudaoRankTip> {};
