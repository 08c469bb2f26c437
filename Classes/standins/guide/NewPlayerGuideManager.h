#pragma once
// Stand-in for the new-player guide until the main screen and its guidance land.  It shows no
// guide: every call is recorded (and the first use logged) so callers can be tested.  The
// segment answers 11 ("no tutorial") until startSegment stores another.
#include <map>
#include <string>
#include <vector>

#include "Classes/Singleton.h"

class NewPlayerGuideManager : public Singleton<NewPlayerGuideManager> {
public:
    int getSegment();
    // The template id of the guide's companion.
    std::string getGuideId();
    void startSegment(int segment);
    bool isGuiding();
    void setGuiding(bool guiding);
    void removeGuidePanel();
    void setGuideTouchEnable(bool enable);
    void setTouchEnable(bool enable);
    void jumpStep(int step);
    void setStep(int step);
    // The function kind that opens at `level` and has not been announced yet, or -1.  The
    // stand-in answers what standinSetFunctionOpen scripted for that level, once.
    int checkFunctionOpen(int level);

    // Stand-in only: the next checkFunctionOpen(level) answers `kind` (-1 clears it).
    void standinSetFunctionOpen(int level, int kind);

    // Stand-in only: every call so far, as "name(argument)", in order.
    const std::vector<std::string>& standinCalls() const { return m_calls; }

private:
    friend class Singleton<NewPlayerGuideManager>;
    NewPlayerGuideManager() = default;
    void record(const std::string& call);

    std::vector<std::string> m_calls;
    int m_segment = 11;
    bool m_guiding = false;
    std::map<int, int> m_functionOpen;
};
