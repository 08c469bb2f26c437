#pragma once
// The server selection screen, read from "ccb/ServiceNewLayer": on top the servers chosen
// recently (user defaults "s1".."s4", "lastCount" of them, most recent first), below them the
// whole server list two per row, highest list keys first, in a list of cell kind 49.  A press
// on any server makes it the chosen one: the recent list moves, "s1" and "s1id" take it, and
// "UI_SERVICE_CHECKED" is posted.  Laid out once, when the scene file has loaded.
#include <string>

#include "Classes/framework/uiControl/AutoLayer.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCArray;
}
class CCTableViewLayer;
class ServerConfig;

class ServiceNewLayer : public AutoLayer,
                        public engine::CCBSelectorResolver,
                        public engine::CCNodeLoaderListener {
public:
    static ServiceNewLayer* create();
    ServiceNewLayer();
    ~ServiceNewLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // Lays both blocks out again from the server list and the user defaults.
    virtual void refresh();

    // A recent slot's button (its tag is the slot index).
    void callBackBtn(engine::CCObject* sender);

    // Makes `server` the chosen one: rotates the recent list, writes "s1", "s1id" and
    // "lastCount", flushes and posts "UI_SERVICE_CHECKED".  Null is ignored.
    static void chooseServer(ServerConfig* server);
    // Whether `server` is the one under "s1" (compared by id).
    static bool isChosen(ServerConfig* server);

    engine::CCNode* getLastestNode() const { return m_pLastestNode; }
    engine::CCNode* getAllNode() const { return m_pAllNode; }
    CCTableViewLayer* getListHost() const { return m_pListHost; }
    engine::CCArray* getRows() const { return m_pRows; }
    int getLastestHeight() const { return m_nLastestHeight; }

    static constexpr int kRowHeight = 70;
    static constexpr int kCellKind = 49;

private:
    int showLastest(int count);
    void showAll();
    void showLastestConfig(engine::CCNode* slot, ServerConfig* server);

    engine::CCNode* m_pLastestNode = nullptr;  // retained while bound
    engine::CCNode* m_pAllNode = nullptr;      // retained while bound
    int m_nLastestHeight = 0;
    int m_nRowHeight = 0;
    CCTableViewLayer* m_pListHost = nullptr;  // a child of m_pAllNode
    engine::CCArray* m_pRows = nullptr;       // retained
    // The top node's position when the scene file had loaded: every entry lifts it from there.
    bool m_topBaseSaved = false;
    engine::CCPoint m_topBase;
};

class ServiceNewLayerLoader : public engine::CCNodeLoaderFor<ServiceNewLayerLoader, ServiceNewLayer> {};
