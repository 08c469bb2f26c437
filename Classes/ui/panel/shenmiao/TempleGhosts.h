#pragma once
// What became of ghosts: the robbery list (read from "ccb/RobbyInfoPanel", rows of cell kind 25
// from "ccb/RobbyInfoCell") lists the player's ghost raids and the ghosts that escaped the
// temple, read once from TempleManager::getSentGhosts when it loads; and the ghost layer shows
// one ghost another player sent into the temple, drifting left and pulsing until the player taps
// it ("KickGhost <sender id>"), then reports the gains of the kick (text 115) and leaves.  It
// answers one kick answer per kick it sent: one that comes unasked or twice shows nothing.
//
// The ghost layer keeps the sender it was given (the temple screen hands it the entry at the
// lowered waiting count), so a ghost status that replaces the list while it is shown cannot
// make the kick name another ghost or read past the list: when the new list no longer holds
// its sender, the layer goes without sending anything.  The kick's result box answers to a
// receiver that lives for the run (closing it posts "uiUpdataTemple"), since the layer leaves
// two seconds after the answer whether or not the box is still open.
#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/CommonLayer.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"
#include "engine/layers/CCLayer.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCSprite;
}  // namespace engine
class CCTableViewLayer;

class RobbyInfoPanel : public CommonLayer {
public:
    static constexpr int kCellKind = 25;
    static constexpr int kTouchPriority = -750;
    static constexpr int kTableTag = 1;

    static RobbyInfoPanel* create();
    ~RobbyInfoPanel() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    void onEnter() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine::CCTouch*, engine::CCEvent*) override { return true; }
    void close(engine::CCObject* sender = nullptr);

    CCTableViewLayer* getTable();
    engine::CCMenu* getMenu() const { return m1; }

private:
    engine::CCMenu* m1 = nullptr;
};

class RobbyInfoCell : public TableCell {
public:
    static RobbyInfoCell* create();
    ~RobbyInfoCell() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    void updateCell(engine::CCObject* record) override;

    engine::CCLabelTTF* getNameLabel() const { return name; }
    engine::CCSprite* getKindSprite() const { return s1; }
    engine::CCSprite* getGainSprite() const { return s2; }
    engine::CCLabelTTF* getGainHolder() const { return l1; }
    engine::CCSprite* getMeritSprite() const { return m_sGongdeSprite; }
    engine::CCLabelTTF* getMeritHolder() const { return m_lGongdeLabel; }

private:
    engine::CCLabelTTF* name = nullptr;
    engine::CCSprite* s1 = nullptr;
    engine::CCSprite* s2 = nullptr;
    engine::CCLabelTTF* l1 = nullptr;
    engine::CCSprite* m_sGongdeSprite = nullptr;
    engine::CCLabelTTF* m_lGongdeLabel = nullptr;
};

class GoastLayer : public engine::CCLayer, public MessageBoxCallBack {
public:
    static constexpr int kTouchPriority = -250;
    static constexpr int kGhostPriority = -251;
    static constexpr float kTick = 0.03f;

    static GoastLayer* create();

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine::CCTouch*, engine::CCEvent*) override { return true; }
    void ccTouchMoved(engine::CCTouch*, engine::CCEvent*) override {}
    void ccTouchEnded(engine::CCTouch*, engine::CCEvent*) override {}
    void update(float dt) override;
    void msgBoxCallBackOK(engine::CCObject*) override {}
    void msgBoxCallBackCancel(engine::CCObject*) override {}
    void msgBoxCallBackClose(engine::CCObject* sender) override;

    // The ghost shown: its sender's id and name, kept for the kick.
    void setGhost(const std::string& senderId, const std::string& senderName);
    const std::string& getSenderId() const { return m_senderId; }
    void kickGhost(engine::CCObject* sender = nullptr);
    // A point of the screen in the parent's space (the point itself without a parent).
    engine::CCPoint screenToParent(const engine::CCPoint& point);
    void onKickGhost(engine::CCObject* kick);
    // A new ghost status: the layer goes when the list no longer holds its sender.
    void onGhostsChanged(engine::CCObject*);
    void leave();
    bool isLeaving() const { return m_bLeaving; }

private:
    void removeSelf();

    bool m_bOpacityRising = false;
    bool m_bLeaving = false;
    bool m_bKickSent = false;  // a kick went out and its answer has not come
    std::string m_senderId;
    std::string m_senderName;
};

class RobbyInfoPanelLoader : public PanelLoader<RobbyInfoPanelLoader, RobbyInfoPanel> {};
class RobbyInfoCellLoader : public PanelLoader<RobbyInfoCellLoader, RobbyInfoCell> {};
