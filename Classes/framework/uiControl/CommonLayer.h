#pragma once
// The base of the layers built from a scene file that are not pop-ups (the message box, the
// pop-up host, the effect layer, ...): the three scene-reader interfaces and the message-box
// answers with empty defaults, so a derived class overrides only what it needs.  It registers
// no touch handling and has no lifecycle of its own.
#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"
#include "engine/layers/CCLayer.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

class CommonLayer : public engine::CCLayer,
                    public engine::CCBMemberVariableAssigner,
                    public engine::CCBSelectorResolver,
                    public engine::CCNodeLoaderListener,
                    public MessageBoxCallBack {
public:
    static CommonLayer* create();

    virtual int getCommonState() { return m_nCommonState; }
    virtual void setCommonState(int state) { m_nCommonState = state; }

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target,
                                                           const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    // A layer that shows one record fills itself from `data` (kind 1: one announcement).
    virtual void updateLayer(int kind, engine::CCObject* data);

    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject* sender) override;
    void msgBoxCallBackClose(engine::CCObject* sender) override;

    virtual void setLayerParam(int param, void* pointer);

    // CCLayer's init; answers true whatever that answered.
    bool init() override;

private:
    int m_nCommonState = 0;
};
