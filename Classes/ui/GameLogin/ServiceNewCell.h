#pragma once
// One row of the full server list on the selection screen (list cell kind 49, read from
// "ccb/ServiceNewCell"): two halves, each showing one server of the row; a press on a half
// chooses its server (ServiceNewLayer::chooseServer).
#include "Classes/framework/uiControl/TableCell.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCArray;
}
class ServerConfig;

class ServiceNewCell : public TableCell {
public:
    static ServiceNewCell* create();
    ~ServiceNewCell() override;
    bool init() override { return true; }
    void onEnter() override { TableCell::onEnter(); }

    // "m_pCell0" and "m_pCell1"; false for any other name or target.
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // `record` is a row: a CCArray of one or two ServerConfig.
    void updateCell(engine::CCObject* record) override;

    // Shows `server` in `node` (null hides it); the same steps as a recent slot.
    static void showServiceConfig(engine::CCNode* node, ServerConfig* server);
    // A half's button: tag 0 chooses the row's element 0, any other tag element 1.
    void callBackBtn(engine::CCObject* sender);

    engine::CCNode* getHalf(int index) const { return index == 0 ? m_pCell0 : m_pCell1; }

private:
    engine::CCNode* m_pCell0 = nullptr;  // retained while bound
    engine::CCNode* m_pCell1 = nullptr;  // retained while bound
    engine::CCArray* m_pRow = nullptr;   // not retained; the list's data owns it
    engine::CCArray* m_pHalves = nullptr;
};

class ServiceNewCellLoader : public engine::CCNodeLoaderFor<ServiceNewCellLoader, ServiceNewCell> {};
