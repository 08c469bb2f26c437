#pragma once
// Stand-in for the UI toolkit's full-screen panel until the toolkit lands: a layer that knows
// its screen type and answers message boxes with nothing.  A touch that reaches it logs the
// type's display name, as every panel's touch log does.  The toolkit replaces this header.
#include "Classes/PanelType.h"
#include "Classes/ui/panel/messagebox/MessageBoxCallBack.h"
#include "engine/layers/CCLayer.h"
#include "engine/support/CCLog.h"

class CCPanel : public engine::CCLayer, public MessageBoxCallBack {
public:
    CCPanel() = default;
    ~CCPanel() override = default;

    virtual int getPanelType() const { return m_panelType; }
    virtual void setPanelType(int type) { m_panelType = type; }

    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override {
        CCLog("panelName==%s", panelTypeName(m_panelType));
        return engine::CCLayer::ccTouchBegan(touch, event);
    }

    void msgBoxCallBackOK(engine::CCObject*) override {}
    void msgBoxCallBackCancel(engine::CCObject*) override {}
    void msgBoxCallBackClose(engine::CCObject*) override {}

private:
    int m_panelType = -1;
};
