#pragma once
// The opening story a new player sees during the tutorial, in two parts on fresh instances:
// part 0 right after character creation, part 1 when the hub has faded to black later on.
// Each part shows a prologue of centred lines one a second, then a dialogue between an upper
// and a lower speech box whose lines are typed out a character every 0.025 s, and ends by
// removing itself and posting "UIShowGameFroPreGuide" ("0" then "1" for part 0, "2" for part 1;
// a retained CCString the receiver releases).  It swallows every touch while in the scene and
// cannot be skipped.
//
// All of it runs on one clock of its own, advanced by the frame's time: every step is due at
// a fixed time after showStep, and a frame that passes several due steps (typing ticks
// included) runs each of them in order, so what shows at a time does not depend on the frame
// rate.  Typing ticks in a row set the label once, to what the last one typed.  A line's label
// lays the whole line out and draws it once when the line starts; each tick then reveals the
// typed characters of that picture (TypedLabel).
#include <functional>
#include <string>
#include <vector>

#include "Classes/RootScreens.h"
#include "Classes/framework/uiControl/TypedLabel.h"
#include "engine/layers/CCLayer.h"

namespace engine {
class CCNode;
class CCSprite;
}  // namespace engine
class NPC;

class OpeningComicsStep : public engine::CCLayer, public OpeningComicsPort {
public:
    static OpeningComicsStep* create();
    // The slot's factory.
    static engine::CCNode* createNode();
    ~OpeningComicsStep() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void registerWithTouchDispatcher() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchMoved(engine::CCTouch* touch, engine::CCEvent* event) override;
    void ccTouchEnded(engine::CCTouch* touch, engine::CCEvent* event) override;

    // 0 plays the first part, 1 the second; any other value does nothing.
    void showStep(int step) override;

    // The story's clock: runs every step due by now.
    void update(float dt) override;
    // Starts typing `line` into the current label from its start (the script takes its lines
    // from the list).
    void startTypingLine(const std::string& line);
    // One typing tick: the next whole UTF-8 character of the current line into the current
    // label; stops typing at the line's end.
    void typingTick();

    // The line 5 of the script: language text 544 with the player's name, at most 99 bytes.
    static std::string playerLine();

    engine::CCNode* getUpperBox() { return getChildByTag(kUpperBoxTag); }
    engine::CCNode* getLowerBox() { return getChildByTag(kLowerBoxTag); }
    TypedLabel* getCurrentLabel() const { return m_pCurrentLabel; }
    const std::string& getCurrentLine() const { return m_sCurrentLine; }
    int getTypingPosition() const { return m_nTypingPos; }
    bool isTyping() const { return m_bTyping; }
    bool isMalePortrait() const { return m_bMale; }
    int getPrologueCount() const { return m_nPrologueCount; }
    float getClock() const { return m_fClock; }
    // The lines not yet shown, in order.
    std::vector<std::string> remainingLines() const;

    static constexpr int kUpperBoxTag = 10086;
    static constexpr int kLowerBoxTag = 10087;
    static constexpr int kPortraitTag = 0;
    static constexpr int kBackTag = 1;
    static constexpr int kLabelTag = 2;
    static constexpr int kFrameTag = 9;
    static constexpr int kTouchPriority = -16000;
    static constexpr float kTypingInterval = 0.025f;
    static constexpr const char* kGuideSheet = "image/ui/guide/NewPlayerGuide.plist";

private:
    struct Cue {
        double at;
        std::function<void()> run;
    };
    void at(double seconds, std::function<void()> run);
    void prologueTick(int shown);
    void startDialogue();
    void scriptFirstPart(double start);
    void scriptSecondPart(double start);

    // The box of `tag`, built on first use.
    engine::CCNode* speechBox(int tag);
    engine::CCNode* boxPart(int boxTag, int partTag);
    // Makes the box's label current at the first-line place or at the later-lines place.
    void useLabel(int boxTag, bool laterLines);
    void startTyping();
    // The next whole character of the line typed (false at the line's end, typing stops);
    // the label shows it from showTyped on.
    bool advanceTyping();
    // The current label shows what is typed, when it does not yet.
    void showTyped();
    void popPortrait();
    void openBox(int boxTag);
    void enterLowerPortrait();
    void startShake();
    void shakeTick();
    void wobbleUpperPortrait();
    void fadeLowerBox();
    void finish(const char* value);
    static void post(const char* value);

    int m_nPart = -1;
    int m_nPrologueCount = 0;
    TypedLabel* m_pCurrentLabel = nullptr;  // not owned
    int m_nTypingPos = 0;
    std::string m_sCurrentLine;
    bool m_bTyping = false;
    bool m_bTypedUnshown = false;  // typed since the label was last set
    double m_dNextTyping = 0;
    int m_nShakeCount = 0;
    engine::CCPoint m_shakeHome;
    bool m_bMale = true;
    NPC* m_pPlayerNpc = nullptr;  // not owned
    std::vector<std::string> m_lines;  // from the front
    size_t m_nextLine = 0;
    std::vector<Cue> m_cues;  // sorted by time, stable
    size_t m_nextCue = 0;
    double m_fClock = 0;
    // The time the running step or tick was due: what it starts counts from there, not from
    // the frame that ran it.
    double m_dStepTime = 0;
    bool m_bRunning = false;
};
