#pragma once
// The rules of the ranked position fights: a pop-up read from "ccb/PVPRuleInfo" whose rule
// texts and pictures are all in the file; the code dresses the common frame (610 x 900, the
// rules title, one middle button) and closes on either the middle or the close button.
// Nothing is sent.
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

class CommonInfo;

class PVPRuleInfo : public TipLayer,
                    public engine::CCBMemberVariableAssigner,
                    public engine::CCBSelectorResolver,
                    public engine::CCNodeLoaderListener {
public:
    static PVPRuleInfo* create();
    // Reads the pop-up and hands it to the pop-up host; null (logged) when it cannot be read.
    static PVPRuleInfo* open();
    ~PVPRuleInfo() override;

    bool init() override;
    using TipLayer::init;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // The host's priority reaches the pop-up and its frame (whose menu takes it minus 1).
    void setLayerPriority(int priority) override;

    void close(engine::CCObject* sender = nullptr);
    CommonInfo* getInfo() const { return m_pInfo; }

private:
    CommonInfo* m_pInfo = nullptr;  // retained
};

class PVPRuleInfoLoader : public PanelLoader<PVPRuleInfoLoader, PVPRuleInfo> {};
