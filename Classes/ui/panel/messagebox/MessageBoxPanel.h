#pragma once
// The invisible full-screen layer that carries one message box and swallows every touch the
// box's own buttons do not take, so nothing below reacts while the box is open.  A panel and
// its box are made for each box shown and never reused.
#include "Classes/ui/panel/messagebox/MessageBox.h"
#include "engine/layers/CCLayer.h"

class MessageBoxPanel : public engine::CCLayer {
public:
    // The panel on the running scene, and the box in the panel.
    static constexpr int kZOrder = 44000;

    static MessageBoxPanel* create();
    ~MessageBoxPanel() override;

    virtual MessageBox* getMessageBox() { return m_pMessageBox; }
    // Holds `box` (retained) in place of the one held before.
    virtual void setMessageBox(MessageBox* box);

    // Adds a handed-over box, or reads the plain box from "ccb/MessageBox", then fills it.  A
    // file that cannot be read (or whose root is no MessageBox) logs "message box: cannot read
    // ccb/MessageBox.ccbi" and takes the panel off the scene at once: an invisible panel at
    // touchprio::kBoxPanel would otherwise swallow every touch of the game.
    void setMsg(MessageBoxArg text, int mode, MessageBoxCallBack* callback, bool dim, bool close);
    // Stops on "getMessageBox() != NULL" when the panel holds no box.
    void setMsgLabel(const char* title, const char* first, const char* second);

    bool init() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;

private:
    MessageBox* m_pMessageBox = nullptr;
};
