#pragma once
// The one access point to the new-player tutorial: the overlay on the running scene (tag 10086),
// the segment the server last reported, the flag that lets the next player snapshot start one,
// and the template of the companion the tutorial hands out.  The tutorial mode itself is
// GameInfo's; while it is on the game manager sends nothing and the overlay answers.
#include <string>

#include "Classes/Singleton.h"

class NewPlayerGuidePanel;

class NewPlayerGuideManager : public Singleton<NewPlayerGuideManager> {
public:
    // Segment to first step; anything outside 1-11 starts at 0.
    static int firstStepOfSegment(int segment);

    std::string getGuideId() const { return m_guideId; }
    // Makes the overlay (guide touch off) on the running scene unless one is held.
    void showGuidePanel();
    // Re-reads the overlay from the running scene, makes one when absent, and shows `step`.
    void setStep(int step);
    // Sets the overlay's step counter (making the overlay when absent); shows nothing.
    void jumpStep(int step);
    // Shows or hides the overlay (making it when absent) and switches the depth test with it.
    void setTouchEnable(bool on);
    // Removes the overlay, if any.
    void removeGuidePanel();
    // Whether the overlay swallows touches outside its button; never makes an overlay.
    void setGuideTouchEnable(bool on);
    void setGuiding(bool guiding) { m_bGuiding = guiding; }
    bool isGuiding() const { return m_bGuiding; }
    void startSegment(int segment);
    // 11 ("no tutorial") until a snapshot starts another.
    int getSegment() const { return m_nSegment; }

    NewPlayerGuidePanel* getGuidePanel() const { return m_pGuidePanel; }
    // The panel's destructor: forget it when it is the one held.
    void panelDestroyed(NewPlayerGuidePanel* panel);

private:
    friend class Singleton<NewPlayerGuideManager>;
    NewPlayerGuideManager() = default;

    NewPlayerGuidePanel* m_pGuidePanel = nullptr;  // owned by the scene; cleared by its destructor
    int m_nSegment = 11;
    bool m_bGuiding = false;
    std::string m_guideId = "10200";
};
