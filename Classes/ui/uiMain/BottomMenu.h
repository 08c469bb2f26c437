#pragma once
// The bar of seven buttons at the bottom of every in-game screen: button n asks the hub for
// screen type n (0 to 6).  It shows red dots where something waits, follows the screen the
// hub last confirmed (switching the top bar to stamina for the Task screen, to qi for the PK
// screen and to the VIP block otherwise), and after a switch one of its own buttons asked
// for puts the hand-over values of GameInfo back to their start values.
//
// One bar for the whole run: made on first use and never released, so a later hub adds the
// same bar and its state carries over.  Main thread only.
#include "engine/base/CCNode.h"

namespace engine {
class CCMenu;
class CCMenuItemSprite;
}  // namespace engine

class BottomMenu : public engine::CCNode {
public:
    static constexpr float kWidth = 640;
    static constexpr float kHeight = 96;
    static constexpr int kButtonCount = 7;
    static constexpr int kScrollTag = 250;
    static constexpr int kMenuTag = 9;
    static constexpr int kDotTag = 252;
    static constexpr int kFrontZ = 400;
    static constexpr int kBackZ = -1;
    static constexpr int kScrollPriority = -522;
    static constexpr int kMenuPriority = -512;
    static constexpr float kCheckInterval = 3.0f;

    static BottomMenu* getInstance();
    // Lets go of the shared bar; the next getInstance makes a new one.  For a process that ends
    // its scene and director and starts another (a demo measured frame by frame), whose bar
    // must be made with the new GL objects.  A hub still holding the old bar keeps it until it
    // goes.
    static void destroyInstance();
    static BottomMenu* create();

    ~BottomMenu() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void bringToFront();
    void sendToBack();
    void setMenuTouchEnabled(bool on);
    // All seven dots from the reminders; also the observer of "UPDATEPANELPOINT".
    void updatePanelPoint(engine::CCObject* object = nullptr);
    // A tag outside 0..6 changes nothing.
    void setPoint(int tag, bool on);
    void hideAllPoints();
    // A free recruit draw is ready (low with a draw left today, middle or high).
    static bool isRecruitFree();

    void onMenuItem(engine::CCObject* sender);
    // "CHANGE_PANEL_RESULT" with a CCInteger of the confirmed screen type.
    void onChangePanelResult(engine::CCObject* object);
    // The 3 s step: recomputes the dots when GameInfo's refresh flag is raised.
    void checkRemind(float dt);

    int getCurPanel() const { return m_nCurPanel; }
    bool isMenuChange() const { return m_bMenuChange; }
    engine::CCMenu* getMenu();
    engine::CCMenuItemSprite* getButton(int tag);
    // Whether the dot of button `tag` is shown (false outside 0..6).
    bool isPointShown(int tag);

private:
    BottomMenu() = default;

    int m_nCurPanel = 0;
    bool m_bMenuChange = false;
};
