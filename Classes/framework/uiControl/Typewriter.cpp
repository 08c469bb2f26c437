/*
 * Shows a speech bubble that types its text a character at a time, then closes after a delay and
 * posts a notification. showTypewriterSpeak finds or makes the bubble under the parent, sets the
 * text and only then the side, because placing it needs the size the text gave. A scheduled
 * selector drives the typing; a tap completes the text, and a further tap closes the bubble early.
 * Closing removes the bubble from its parent, so a pointer kept by a caller may be dead
 * afterwards.
 */
#include "Classes/framework/uiControl/Typewriter.h"

#include <algorithm>

#include "Classes/framework/uiControl/TouchPriorities.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/text_input/CCTextFieldTTF.h"
#include "extensions/controls/CCScale9Sprite.h"

using engine::CCPoint;
using engine::CCSize;
using engine::extension::CCScale9Sprite;

namespace {

const char kLeftImage[] = "image/ui/fight/disable/bg_zhandou_001.png";
const char kRightImage[] = "image/ui/fight/disable/bg_zhandou_004.png";

// 15 left and right, 30 above and below.
engine::CCRect bubbleInsets(const CCSize& natural) {
    // A 100 by 90 image gives a stretchable centre of 70 by 30 at (15, 30).
    return engine::CCRect(15, 30, natural.width - 30, natural.height - 60);
}

// Re-reads the background from `image`, keeping its preferred size.
void reloadBackground(CCScale9Sprite* background, const char* image) {
    // Read before the load and set again even when it fails, so changing the image leaves the
    // bubble at the size its text gave it.
    const CCSize preferred = background->getPreferredSize();
    if (background->initWithFile(image)) {
        background->setCapInsets(bubbleInsets(background->getNaturalSize()));
    } else {
        CCLog("Typewriter: no bubble image %s", image);
    }
    background->setPreferredSize(preferred);
}

}  // namespace

Typewriter* Typewriter::create() {
    auto* bubble = new Typewriter();
    if (!bubble->init()) {
        delete bubble;
        return nullptr;
    }
    bubble->autorelease();
    return bubble;
}

Typewriter::~Typewriter() { CCLog("打字机进入析构"); }

bool Typewriter::init() {
    if (!engine::CCLayer::init()) return false;
    m_label = engine::CCLabelTTF::createWithDimensions(" ", "Helvetica-Bold", 20, CCSize(280, 0),
                                                      engine::kCCTextAlignmentLeft);
    if (m_label == nullptr) return false;
    m_label->setColor(engine::ccc3(255, 255, 255));
    addChild(m_label);
    m_frameNode = engine::CCNode::create();
    // Below the label's default order of 0, so the background is drawn behind the text.
    addChild(m_frameNode, -1);
    CCScale9Sprite* background = CCScale9Sprite::create(kLeftImage);
    if (background != nullptr) {
        background->setCapInsets(bubbleInsets(background->getNaturalSize()));
        background->ignoreAnchorPointForPosition(false);
        m_frameNode->addChild(background, 1, kBackgroundTag);
    } else {
        CCLog("Typewriter: no bubble image %s", kLeftImage);
    }
    setVisible(false);
    return true;
}

void Typewriter::onEnter() {
    engine::CCLayer::onEnter();
    setTouchEnabled(true);
    setTouchPriority(touchprio::kSpeechBubble);
    setTouchMode(engine::kCCTouchesOneByOne);
}

void Typewriter::onExit() {
    setTouchEnabled(false);
    engine::CCLayer::onExit();
}

// There is no position test: a touch anywhere that reaches the bubble counts as a tap and is
// claimed.
bool Typewriter::ccTouchBegan(engine::CCTouch*, engine::CCEvent*) {
    onTap();
    return true;
}

void Typewriter::setText(const char* text) {
    const std::string whole = text != nullptr ? text : "";
    setVisible(true);
    // Measured with a field that is made and dropped here: never in the scene, never holding
    // the keyboard.
    CCSize measured(0, 0);
    if (engine::CCTextFieldTTF* field = engine::CCTextFieldTTF::createWithPlaceHolder(
            whole.c_str(), CCSize(281, 0), engine::kCCTextAlignmentLeft, "Helvetica", 24)) {
        measured = field->getContentSize();
    }
    m_textHeight = measured.height;
    // Room around the text: a measured 200 by 50 gives a bubble of 230 by 110.
    const CCSize size(measured.width + 30, measured.height + 60);
    // Null when the image could not be loaded in init; the text is then typed without a
    // background.
    if (auto* background = static_cast<CCScale9Sprite*>(m_frameNode->getChildByTag(kBackgroundTag))) {
        background->setPreferredSize(size);
    }
    setContentSize(size);
    m_label->setAnchorPoint(CCPoint(0, 1));
    // Also drops a closeLater still pending from an earlier text, which would otherwise close a
    // reused bubble while the new text is being typed.
    unscheduleAllSelectors();
    m_typed = 0;
    m_label->setString("");
    scheduleWithInterval(schedule_selector(Typewriter::typeNextChar), 0.01f);
    m_typing = true;
    m_text = whole;
    CCLog("%lu", static_cast<unsigned long>(m_text.size()));
}

// Counts the leading one bits of a UTF-8 lead byte: 0xE6 is 1110 0110, so 3 bytes. ASCII, a stray
// continuation byte and 0xF8 or above count as 1, so typing always advances. The result is cut to
// the bytes left, and index must lie inside the text.
size_t Typewriter::characterLength(const std::string& text, size_t index) {
    const auto lead = static_cast<unsigned char>(text[index]);
    size_t n = 1;
    if (lead >= 0xC0 && lead < 0xF8) {
        n = 0;
        for (unsigned char bit = 0x80; (lead & bit) != 0; bit >>= 1) ++n;
    }
    return std::min(n, text.size() - index);
}

void Typewriter::typeNextChar(float) {
    // The tick after the last character acts as a tap. As m_typing is still set, that starts the
    // closing delay instead of closing at once; an empty text gets there on its first tick.
    if (m_typed >= m_text.size()) {
        onTap();
        return;
    }
    m_typed += characterLength(m_text, m_typed);
    m_label->setString(m_text.substr(0, m_typed).c_str());
}

void Typewriter::onTap() {
    // Stops the typing or the pending delayed close, whichever is running, before the state is
    // decided.
    unscheduleAllSelectors();
    if (m_typing) {
        m_typing = false;
        m_typed = m_text.size();
        m_label->setString(m_text.c_str());
        scheduleOnce(schedule_selector(Typewriter::closeLater), kCloseDelay);
    } else {
        close();
    }
}

void Typewriter::closeLater(float) { close(); }

// Retained because leaving the parent may drop the last reference while this method still runs.
void Typewriter::close() {
    // The notification's observers may look at the parent; the bubble is gone by then.
    retain();
    removeFromParentAndCleanup(true);
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("Typewriter");
    release();
}

// Call after setText, whose sizes it uses. For a text height of 50 the content height is 110 and
// the frame sits at y 135, so the background spans 80 to 190 and the text starts at 170, 20 below
// its top. The answer is the shift the caller must add to the position; a side other than -1 or 1
// changes nothing and gives no shift.
CCPoint Typewriter::setSpeakerSide(int side) {
    if (side != -1 && side != 1) return CCPoint(0, 0);
    const CCSize size = getContentSize();
    auto* background = static_cast<CCScale9Sprite*>(m_frameNode->getChildByTag(kBackgroundTag));
    m_label->setPosition(CCPoint(15, m_textHeight + 120));
    if (side == -1) {
        setAnchorPoint(CCPoint(0, 0.5f));
        if (background != nullptr) {
            // Only a reused bubble that stood on the right has another image.
            if (m_rightImage) reloadBackground(background, kLeftImage);
            m_rightImage = false;
            background->setAnchorPoint(CCPoint(0, 0.5f));
        }
        m_frameNode->setPosition(CCPoint(0, size.height / 2 + 80));
        return CCPoint(50, -30);
    }
    // The mirror of the left case: the right edge is the anchor, so the bubble grows leftwards
    // from the speaker.
    setAnchorPoint(CCPoint(1, 0.5f));
    if (background != nullptr) {
        reloadBackground(background, kRightImage);
        m_rightImage = true;
        background->setAnchorPoint(CCPoint(1, 0.5f));
    }
    m_frameNode->setPosition(CCPoint(size.width, size.height / 2 + 80));
    return CCPoint(-50, -30);
}

Typewriter* showTypewriterSpeak(engine::CCNode* parent, engine::CCNode* speaker, int side, const char* text) {
    if (parent == nullptr || speaker == nullptr) {
        CCLog("Typewriter: no parent or speaker for a talk");
        return nullptr;
    }
    const CCPoint origin = parent->convertToNodeSpace(speaker->convertToWorldSpace(CCPoint(0, 0)));
    // One bubble per parent is reused by its tag; a tagged child of another class casts to null,
    // and a new bubble is added.
    auto* bubble = dynamic_cast<Typewriter*>(parent->getChildByTag(Typewriter::kBubbleTag));
    if (bubble == nullptr) {
        bubble = Typewriter::create();
        if (bubble == nullptr) return nullptr;
        parent->addChild(bubble, Typewriter::kBubbleZOrder, Typewriter::kBubbleTag);
    }
    // A reused bubble starts afresh from this speaker, as a new one would.
    bubble->setPosition(origin);
    bubble->setText(text);
    bubble->ignoreAnchorPointForPosition(false);
    const CCPoint offset = bubble->setSpeakerSide(side);
    // With the speaker's origin at (300, 200), side -1 ends at (350, 170) and side 1 at (250,
    // 170).
    bubble->setPosition(CCPoint(bubble->getPosition().x + offset.x, bubble->getPosition().y + offset.y));
    return bubble;
}
