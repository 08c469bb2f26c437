/*
 * Plays the opening story in two parts chosen by showStep: prologue lines that appear once a
 * second, then a dialogue typed into two speech boxes. showStep fills m_lines and queues timed
 * closures with at; update advances one clock and runs due cues and typing ticks in time order,
 * and a cue may queue further cues. Prologue and dialogue take their lines in order through the
 * shared m_nextLine, so the number of prologue ticks and startTyping calls has to match the
 * script. finish removes the layer and posts the part's result.
 */
#include "Classes/ui/GameLogin/story/OpeningComicsStep.h"

#include <algorithm>
#include <cstdlib>

#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/TypedLabel.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TempleManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/GameLogin/BindRetained.h"
#include "Classes/ui/guide/GuideSheet.h"
#include "engine/actions/CCActionInstant.h"
#include "engine/actions/CCIntervalActions.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "extensions/controls/CCScale9Sprite.h"

using namespace engine;
using engine::extension::CCScale9Sprite;

namespace {

// Lines 0-18 of the script; 5 is the player's own line, 9 a language text.
const char* const kFixedLines[] = {
    "三界千万年的动乱,",
    "造成了多少悲欢离合!",
    "妖皇的陨落,",
    "盘古的传承,",
    "天庭的野心……",
    nullptr,
    "这一切都将在我的手里终结！",
    "主人！主人！快起来！！！",
    "别吵！什么事啊？",
    nullptr,
    "就这样",
    "作为一名Kelvoran",
    "我过着波澜不惊的生活",
    "直到有一天",
    "主人，不好啦，妖皇带大军打上天庭了！",
    "什么！？",
    "是的，妖皇连乾坤鼎都打碎了！",
    "玉帝急令所有Kelvoran下界寻找乾坤鼎碎片。",
    "好！我们立刻下界出发吧！",
};
constexpr int kLineCount = 19;
// The null entries of kFixedLines sit at this index and the next constant's. showStep replaces
// both, because a std::string cannot be built from null. Inserting a line before them means moving
// these indexes and the counts in showStep.
constexpr int kPlayerLine = 5;
constexpr int kLangLine = 9;

constexpr float kDesignWidth = 640;
constexpr float kDesignHeight = 960;
constexpr float kBackWidth = 630;
constexpr float kBackHeight = 162;
constexpr const char* kBackImage = "image/ui/common/disable/bg_003.png";
constexpr const char* kFrameImage = "image/ui/common/disable/bg_075.png";
// A step due within this much of the clock runs in that frame (the frame time is a float).
constexpr double kClockSlack = 1e-6;

// The byte count of the UTF-8 character starting with `lead`; a stray byte counts one.
size_t sequenceLength(unsigned char lead) {
    // A character such as 什 starts with 0xE4 and takes 3 bytes. Continuation bytes and values from
    // 0xF8 up count as 1, so typing moves forward even on broken text.
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

CCSize nodeSize(CCNode* node) {
    return node != nullptr ? node->getContentSize() : CCSize(0, 0);
}

}  // namespace

OpeningComicsStep* OpeningComicsStep::create() {
    return loginui::createAutoreleased<OpeningComicsStep>();
}

CCNode* OpeningComicsStep::createNode() {
    return create();
}

OpeningComicsStep::~OpeningComicsStep() {
    CCLog("OpeningComicsStep进入西沟");
    m_lines.clear();
}

bool OpeningComicsStep::init() {
    // The story's portraits come from the guide's sheet, which stays loaded for the run: the
    // story counts itself among the sheet's users once, so no later user's release blanks it.
    static bool s_sheetHeld = false;
    // A count of 0 under a set flag means the story's own share is gone too, so it is taken again.
    if (!s_sheetHeld || guide::GuideSheet::users() == 0) {
        guide::GuideSheet::acquire();
        s_sheetHeld = true;
    } else if (CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("rw_xingongneng_004.png") == nullptr) {
        // The frame cache was purged under the held sheet (a memory warning): load it again.
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(kGuideSheet);
    }
    Person* person = PersonManager::getInstance()->getPerson();
    m_pPlayerNpc = person != nullptr ? person->getPlayerNpc() : nullptr;
    if (m_pPlayerNpc != nullptr) {
        // Decides the lower box's portrait in speechBox: rw_xingongneng_001.png when the gender
        // equals language text 502, otherwise rw_xingongneng_002.png.
        m_bMale = m_pPlayerNpc->gender == LangMgr::getInstance()->getText(502);
    } else {
        // The root layer adds the companion before the first part; without it the portrait
        // falls back to the second one.
        m_bMale = false;
        CCLog("OpeningComicsStep: the player has no companion of its own, the second portrait is shown");
    }
    if (!CCLayer::init()) return false;
    setTouchEnabled(true);
    return true;
}

void OpeningComicsStep::onEnter() {
    CCLayer::onEnter();
}

void OpeningComicsStep::onExit() {
    CCLayer::onExit();
}

void OpeningComicsStep::registerWithTouchDispatcher() {
    if (CCTouchDispatcher* touches = CCDirector::sharedDirector()->getTouchDispatcher()) {
        // The last argument makes the dispatcher swallow claimed touches, and ccTouchBegan claims
        // each one, so targeted handlers after this one in priority do not react while the story
        // is up.
        touches->addTargetedDelegate(this, kTouchPriority, true);
    }
}

bool OpeningComicsStep::ccTouchBegan(CCTouch*, CCEvent*) {
    return true;
}

void OpeningComicsStep::ccTouchMoved(CCTouch*, CCEvent*) {}

void OpeningComicsStep::ccTouchEnded(CCTouch*, CCEvent*) {}

std::string OpeningComicsStep::playerLine() {
    Person* person = PersonManager::getInstance()->getPerson();
    const std::string name = person != nullptr ? person->name : std::string();
    return LangMgr::getInstance()->formatText(544, "s", 100, name.c_str());
}

std::vector<std::string> OpeningComicsStep::remainingLines() const {
    // The index is clamped to the line count, so a fully read script gives an empty list.
    return std::vector<std::string>(m_lines.begin() + static_cast<std::ptrdiff_t>(std::min(m_nextLine, m_lines.size())),
                                    m_lines.end());
}

void OpeningComicsStep::showStep(int step) {
    if (step != 0 && step != 1) return;
    const std::string own = playerLine();
    m_nPart = step;
    m_nPrologueCount = 0;
    const int first = step == 0 ? 0 : 10;
    for (int i = first; i < kLineCount; ++i) {
        if (i == kPlayerLine) {
            m_lines.push_back(own);
        } else if (i == kLangLine) {
            m_lines.push_back(LangMgr::getInstance()->getText(166));
        } else {
            m_lines.push_back(kFixedLines[i]);
        }
    }
    // The prologue ticks once a second; the tick after the last line ends it, and the
    // dialogue follows 1.5 s later.
    const int shown = step == 0 ? 7 : 4;
    for (int tick = 1; tick <= shown; ++tick) at(tick, [this, shown] { prologueTick(shown); });
    // The first part shows its last prologue line at 7 s and starts the dialogue at 9.5 s; the
    // second does so at 4 s and 6.5 s.
    at(shown + 1 + 1.5, [this] { startDialogue(); });
    m_bRunning = true;
    scheduleUpdate();
}

// Keeps m_cues sorted by time. upper_bound places a cue behind those of the same time, so equal
// times run in the order they were queued. The search starts at m_nextCue, so a cue with a time
// already past still lands among the waiting ones.
void OpeningComicsStep::at(double seconds, std::function<void()> run) {
    auto place = std::upper_bound(m_cues.begin() + static_cast<std::ptrdiff_t>(m_nextCue), m_cues.end(), seconds,
                                  [](double t, const Cue& cue) { return t < cue.at; });
    m_cues.insert(place, Cue{seconds, std::move(run)});
}

// A long frame is caught up step by step in one call. m_dStepTime holds the due time of the
// running step, not the frame's, so follow-ups do not drift: a dialogue due at 9.5 s but run at
// 9.53 s still counts its steps from 9.5.
void OpeningComicsStep::update(float dt) {
    if (!m_bRunning) return;
    m_fClock += dt;
    const double now = m_fClock + kClockSlack;
    // Steps and typing ticks in time order; a tick due at the same time as a step comes first.
    for (;;) {
        // Tested on each pass because the cue just run may have called finish.
        if (!m_bRunning) return;
        const bool cueDue = m_nextCue < m_cues.size() && m_cues[m_nextCue].at <= now;
        const bool tickDue = m_bTyping && m_dNextTyping <= now;
        if (tickDue && (!cueDue || m_dNextTyping <= m_cues[m_nextCue].at)) {
            m_dStepTime = m_dNextTyping;
            m_dNextTyping += kTypingInterval;
            // Several ticks in one frame draw the label once, with what the last one typed.
            if (advanceTyping()) m_bTypedUnshown = true;
        } else if (cueDue) {
            // Text typed so far has to reach its label before the cue runs, since the cue may
            // switch m_pCurrentLabel or start another line.
            showTyped();
            m_dStepTime = m_cues[m_nextCue].at;
            // A copy, with the index moved on before the call: the cue may call at, whose insert
            // can reallocate m_cues and has to land behind the running cue.
            std::function<void()> run = m_cues[m_nextCue].run;
            ++m_nextCue;
            run();
        } else {
            showTyped();
            m_dStepTime = m_fClock;
            return;
        }
    }
}

void OpeningComicsStep::prologueTick(int shown) {
    if (m_nextLine >= m_lines.size()) return;
    const std::string& line = m_lines[m_nextLine++];
    CCLabelTTF* label = CCLabelTTF::create(line.c_str(), "Helvetica-Bold", 28);
    if (label == nullptr) return;
    const float centreY = SmartRes::getInstance()->getCenter().y;
    // Centres the block of rows, which are 60 apart. Seven lines run from 180 above the middle to
    // 180 below it; four sit at +90, +30, -30 and -90.
    label->setPosition(CCPoint(320, centreY + static_cast<float>((shown - 1) * 30 - m_nPrologueCount * 60)));
    // The row number doubles as the tag by which startDialogue removes the labels.
    addChild(label, 0, m_nPrologueCount);
    label->setOpacity(0);
    // The wait and the fade take 1 s together, so a line is fully visible when the next one is
    // added.
    label->runAction(CCSequence::create(CCDelayTime::create(0.5f), CCFadeIn::create(0.5f), nullptr));
    ++m_nPrologueCount;
}

void OpeningComicsStep::startDialogue() {
    for (int tag = 0; tag < m_nPrologueCount; ++tag) removeChildByTag(tag, true);
    if (m_nPart == 0) {
        scriptFirstPart(m_dStepTime);
    } else {
        scriptSecondPart(m_dStepTime);
    }
}

void OpeningComicsStep::scriptFirstPart(double start) {
    speechBox(kUpperBoxTag);
    popPortrait();
    openBox(kUpperBoxTag);
    useLabel(kUpperBoxTag, false);
    at(start + 0.55, [this] { startTyping(); });
    at(start + 2.05, [this] {
        speechBox(kLowerBoxTag);
        enterLowerPortrait();
        openBox(kLowerBoxTag);
        useLabel(kLowerBoxTag, false);
    });
    // The portrait's 0.3 s entry ends at 2.35, so the shake starts at full size.
    at(start + 2.45, [this] { startShake(); });
    at(start + 2.6, [this] { startTyping(); });
    at(start + 3.95, [this] {
        useLabel(kUpperBoxTag, true);
        wobbleUpperPortrait();
        startTyping();
    });
    // "0" goes out while the story is still up; finish posts "1" a second later, after the 0.5 s
    // fade.
    at(start + 5.65, [this] {
        fadeLowerBox();
        post("0");
    });
    at(start + 6.65, [this] { finish("1"); });
}

void OpeningComicsStep::scriptSecondPart(double start) {
    CCNode* upper = speechBox(kUpperBoxTag);
    for (int part : {kPortraitTag, kBackTag, kFrameTag}) {
        if (CCNode* node = upper->getChildByTag(part)) node->setScale(1);
    }
    useLabel(kUpperBoxTag, true);
    at(start + 0.3, [this] { startTyping(); });
    // The lower backs are created at scale 1, so they show without openBox while the portrait
    // grows in.
    at(start + 1.8, [this] {
        speechBox(kLowerBoxTag);
        enterLowerPortrait();
        useLabel(kLowerBoxTag, false);
    });
    at(start + 2.2, [this] { startShake(); });
    at(start + 3.7, [this] { startTyping(); });
    at(start + 5.2, [this] { useLabel(kUpperBoxTag, true); });
    at(start + 6.7, [this] { startTyping(); });
    at(start + 8.2, [this] { startTyping(); });
    at(start + 9.7, [this] {
        useLabel(kLowerBoxTag, true);
        startTyping();
    });
    at(start + 11.2, [this] { finish("2"); });
}

// Builds a box on the first call for its tag and returns the same one afterwards. The upper box
// ends 50 below the top of the design area with its portrait on the left; the lower one has its
// top at half height and its portrait on the right.
CCNode* OpeningComicsStep::speechBox(int tag) {
    if (CCNode* box = getChildByTag(tag)) return box;
    const bool upper = tag == kUpperBoxTag;
    CCLayer* box = CCLayer::create();
    const char* portraitFrame =
        upper ? "rw_xingongneng_004.png" : (m_bMale ? "rw_xingongneng_001.png" : "rw_xingongneng_002.png");
    CCSprite* portrait = CCSprite::createWithSpriteFrameName(portraitFrame);
    if (portrait == nullptr) {
        CCLog("OpeningComicsStep: no frame %s", portraitFrame);
        // The empty sprite keeps a node under kPortraitTag for the later lookups.
        portrait = CCSprite::createEmpty();
    }
    const float w = kBackWidth;
    const float h = nodeSize(portrait).height;
    const float p = nodeSize(portrait).width;
    box->setContentSize(CCSize(w, h));
    box->setPosition(upper ? CCPoint((kDesignWidth - w) / 2, kDesignHeight - h - 50)
                           : CCPoint((kDesignWidth - w) / 2, kDesignHeight / 2 - h));
    // Raises the portrait so that its lower edge meets that of the back, which is centred at h /
    // 2. With h = 262 the lift is 50: the portrait's edge is at 131 + 50 - 131 = 50 and the back's
    // at 131 - 81 = 50, before the offsets of -8 and +3.
    const float lift = (h - kBackHeight) / 2;
    portrait->setPosition(upper ? CCPoint(p / 2, h / 2 + lift - 8) : CCPoint(w - p / 2 - 3, h / 2 + lift + 3));
    portrait->setScale(0);
    box->addChild(portrait, 1, kPortraitTag);

    const struct {
        const char* image;
        CCSize size;
        int tag;
    } backs[] = {{kBackImage, CCSize(kBackWidth, kBackHeight), kBackTag}, {kFrameImage, CCSize(640, 172), kFrameTag}};
    for (const auto& back : backs) {
        CCScale9Sprite* sprite = CCScale9Sprite::create(back.image);
        if (sprite == nullptr) {
            CCLog("OpeningComicsStep: no image %s", back.image);
            continue;
        }
        sprite->setPreferredSize(back.size);
        // Anchored at the outer edge, so a back being scaled grows from the left in the upper box
        // and from the right in the lower one.
        sprite->setAnchorPoint(upper ? CCPoint(0, 0.5f) : CCPoint(1, 0.5f));
        sprite->setPosition(upper ? CCPoint(0, h / 2) : CCPoint(w, h / 2));
        sprite->setScale(upper ? 0 : 1);
        box->addChild(sprite, 0, back.tag);
    }

    TypedLabel* label = TypedLabel::createWithAlignments(" ", "Helvetica", 30, CCSize(344, 0), kCCTextAlignmentLeft,
                                                        kCCVerticalTextAlignmentTop);
    if (label != nullptr) {
        label->setColor(ccc3(254, 172, 44));
        label->enableStroke(ccc3(33, 33, 33), 3);
        label->setAnchorPoint(CCPoint(0, 1));
        box->addChild(label, 2, kLabelTag);
    }
    addChild(box, 0, tag);
    // shakeTick offsets from this fixed place, so its random jumps do not add up.
    if (!upper) m_shakeHome = portrait->getPosition();
    return box;
}

CCNode* OpeningComicsStep::boxPart(int boxTag, int partTag) {
    CCNode* box = getChildByTag(boxTag);
    return box != nullptr ? box->getChildByTag(partTag) : nullptr;
}

// A first line is centred on the box's middle; a later one hangs from its top edge at h / 2 + 45,
// so longer text grows downwards. When the box has no label, the previous m_pCurrentLabel stays in
// use.
void OpeningComicsStep::useLabel(int boxTag, bool laterLines) {
    auto* label = dynamic_cast<TypedLabel*>(boxPart(boxTag, kLabelTag));
    if (label == nullptr) return;
    const float h = nodeSize(boxPart(boxTag, kPortraitTag)).height;
    const float p = nodeSize(boxPart(boxTag, kPortraitTag)).width;
    const float x = boxTag == kUpperBoxTag ? p - 30 : 40;
    if (laterLines) {
        label->setAnchorPoint(CCPoint(0, 1));
        label->setPosition(CCPoint(x, h / 2 + 45));
    } else {
        label->setAnchorPoint(CCPoint(0, 0.5f));
        label->setPosition(CCPoint(x, h / 2));
    }
    m_pCurrentLabel = label;
}

void OpeningComicsStep::startTyping() {
    // With no lines left an empty line is typed and m_nextLine stays where it is.
    startTypingLine(m_nextLine < m_lines.size() ? m_lines[m_nextLine++] : std::string());
}

void OpeningComicsStep::startTypingLine(const std::string& line) {
    // Pending characters belong to the old line, so they are drawn before m_sCurrentLine is
    // replaced.
    showTyped();
    m_bTyping = false;
    m_sCurrentLine = line;
    m_nTypingPos = 0;
    // The line is laid out and drawn once; the ticks reveal it.
    if (m_pCurrentLabel != nullptr) m_pCurrentLabel->setPage(line.c_str());
    m_bTyping = true;
    m_dNextTyping = m_dStepTime + kTypingInterval;
}

// Advances one character and draws it at once, whereas update keeps the two halves apart to draw
// once for several ticks.
void OpeningComicsStep::typingTick() {
    if (advanceTyping()) m_bTypedUnshown = true;
    showTyped();
}

// Counts in bytes but moves by whole characters, so showTyped does not cut one in well-formed
// text. For 什么！？, 12 bytes long, the position goes 3, 6, 9, 12; a fifth tick finds the end and
// stops the typing. The min covers a sequence cut off at the line's end.
bool OpeningComicsStep::advanceTyping() {
    const size_t length = m_sCurrentLine.size();
    size_t position = static_cast<size_t>(m_nTypingPos);
    if (position >= length) {
        m_bTyping = false;
        return false;
    }
    position = std::min(length, position + sequenceLength(static_cast<unsigned char>(m_sCurrentLine[position])));
    m_nTypingPos = static_cast<int>(position);
    return true;
}

void OpeningComicsStep::showTyped() {
    if (!m_bTypedUnshown) return;
    m_bTypedUnshown = false;
    if (m_pCurrentLabel != nullptr) {
        m_pCurrentLabel->setString(m_sCurrentLine.substr(0, static_cast<size_t>(m_nTypingPos)).c_str());
    }
}

void OpeningComicsStep::popPortrait() {
    auto* portrait = dynamic_cast<CCSprite*>(boxPart(kUpperBoxTag, kPortraitTag));
    if (portrait == nullptr) return;
    portrait->setScale(0);
    portrait->setOpacity(0);
    // Scale and fade run side by side: the portrait is opaque after 0.3 s, while its two pulses
    // last until 0.8 s.
    portrait->runAction(CCSequence::create(CCScaleTo::create(0.3f, 1.2f), CCScaleTo::create(0.1f, 1),
                                           CCDelayTime::create(0.1f), CCScaleTo::create(0.05f, 1.125f),
                                           CCScaleTo::create(0.1f, 1), CCScaleTo::create(0.05f, 1.125f),
                                           CCScaleTo::create(0.1f, 1), nullptr));
    portrait->runAction(CCFadeIn::create(0.3f));
}

void OpeningComicsStep::openBox(int boxTag) {
    for (int part : {kBackTag, kFrameTag}) {
        CCNode* back = boxPart(boxTag, part);
        if (back == nullptr) continue;
        back->setScale(0);
        // Waits out the portrait's first growth, then opens as a flat strip at full width,
        // overshoots to 1.2 in height and settles at 1.
        back->runAction(CCSequence::create(CCDelayTime::create(0.3f), CCScaleTo::createXY(0.1f, 1, 0.2f),
                                           CCScaleTo::createXY(0.1f, 1, 1.2f), CCScaleTo::createXY(0.05f, 1, 1),
                                           nullptr));
    }
}

void OpeningComicsStep::enterLowerPortrait() {
    auto* portrait = dynamic_cast<CCSprite*>(boxPart(kLowerBoxTag, kPortraitTag));
    if (portrait == nullptr) return;
    portrait->setScale(0);
    portrait->setOpacity(0);
    portrait->runAction(CCSpawn::create(CCScaleTo::create(0.3f, 1), CCFadeIn::create(0.3f), nullptr));
}

// Queues eight ticks 0.05 s apart on the story's clock, the last one 0.4 s after this step.
void OpeningComicsStep::startShake() {
    m_nShakeCount = 0;
    for (int tick = 1; tick <= 8; ++tick) at(m_dStepTime + 0.05 * tick, [this] { shakeTick(); });
}

void OpeningComicsStep::shakeTick() {
    CCNode* portrait = boxPart(kLowerBoxTag, kPortraitTag);
    if (portrait == nullptr) return;
    // The remainder is 0 to 24, so the offset lies between -10 and 14.
    const float dx = static_cast<float>(std::rand() % 25 - 10);
    const float dy = static_cast<float>(std::rand() % 25 - 10);
    portrait->setPosition(CCPoint(m_shakeHome.x + dx, m_shakeHome.y + dy));
    // The eighth tick replaces its own jump with the resting place.
    if (++m_nShakeCount >= 8) portrait->setPosition(m_shakeHome);
}

void OpeningComicsStep::wobbleUpperPortrait() {
    CCNode* portrait = boxPart(kUpperBoxTag, kPortraitTag);
    if (portrait == nullptr) return;
    // Four turns of 0.3 s end upright after 1.2 s, before the first part's fade begins 1.7 s after
    // this step.
    portrait->runAction(CCSequence::create(CCRotateTo::create(0.3f, 10), CCRotateTo::create(0.3f, -10),
                                           CCRotateTo::create(0.3f, 10), CCRotateTo::create(0.3f, 0), nullptr));
}

// Parts the box lacks are skipped. The faded box remains a child until finish removes the whole
// layer.
void OpeningComicsStep::fadeLowerBox() {
    for (int part : {kPortraitTag, kBackTag, kFrameTag, kLabelTag}) {
        if (CCNode* node = boxPart(kLowerBoxTag, part)) node->runAction(CCFadeOut::create(0.5f));
    }
}

void OpeningComicsStep::post(const char* value) {
    CCString* text = CCString::create(value);
    text->retain();  // the receiver releases it
    CCNotificationCenter::sharedNotificationCenter()->postNotification("UIShowGameFroPreGuide", text);
}

void OpeningComicsStep::finish(const char* value) {
    // Removing the story may drop the last reference while its clock is running: it stays
    // alive until the frame's pool drains.
    retain();
    // Both flags go down first, so update leaves its loop when this cue returns.
    m_bRunning = false;
    m_bTyping = false;
    removeFromParentAndCleanup(true);
    // Set before the post, so a receiver of "1" already finds the new task id.
    if (m_nPart == 0) TempleManager::getInstance()->setCurrentTaskId("49");
    post(value);
    autorelease();
}
