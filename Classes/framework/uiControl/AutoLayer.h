#pragma once
// The base of every full-screen layer read from a scene file that must fit screens taller
// than the 960-point design.  Its scene file names up to four layout nodes; on entering the
// scene the layer stands at the screen point (320, 480), the top node hangs from the top menu,
// the bottom node stands on the bottom menu, the middle node is re-centred and the back node's
// pieces grow or rise by tag with the extra height D = H - 960.
//
// Every entry lays out from the values the nodes had when the layer first entered, so a layer
// that leaves and comes back stands exactly where it stood (nothing drifts by D per entry).
// Binding a different node forgets those values for it.
#include <map>

#include "engine/layers/CCLayer.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

class AutoLayer : public engine::CCLayer, public engine::CCBMemberVariableAssigner {
public:
    static AutoLayer* create();
    ~AutoLayer() override;

    // "topNode", "middleNode", "bottomNode" and "backNode" of this layer; false for any other
    // name or target.
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The screen point (320, H - T): the centre of the screen at the top menu's lower edge.
    engine::CCPoint getDesignAreaSize();

    engine::CCNode* getTopNode() const { return m_topNode; }
    engine::CCNode* getMiddleNode() const { return m_middleNode; }
    engine::CCNode* getBottomNode() const { return m_bottomNode; }
    engine::CCNode* getBackNode() const { return m_backNode; }

protected:
    // The background step of onEnter, run when a back node is bound.
    virtual void layoutBackNode();

    engine::CCNode* m_topNode = nullptr;
    engine::CCNode* m_middleNode = nullptr;
    engine::CCNode* m_bottomNode = nullptr;
    engine::CCNode* m_backNode = nullptr;

    // Records, at the first entry only, what every later layout starts from.
    void recordBase();

private:
    // What the first entry found: the middle node's position and the back pieces' positions
    // (tags 1-3) and preferred sizes (tags 0, 100-104).
    struct Base {
        bool recorded = false;
        engine::CCPoint middle;
        std::map<int, engine::CCPoint> positions;
        std::map<int, engine::CCSize> sizes;
    };
    Base m_base;
};
