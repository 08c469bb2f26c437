// The GameHelper operations that build or arrange nodes: the shared shadow and selection mark,
// digit nodes, strip digits, label helpers, placement, the glow switch and the talent plate.
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/helper/nodes/SharedNodes.h"
#include "Classes/main/manager/TalentManager.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/math/CCGeometry.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"
#include "engine/textures/CCTexture2D.h"
#include "extensions/controls/CCScale9Sprite.h"

namespace {

// Builds number displays out of digit sprites and arranges marks, labels and plates on nodes given
// by the caller. Frame-based pieces come through one cache lookup that gives null for a missing
// frame, and the callers then leave that piece out. The shadow and the exclusive mark are single
// retained sprites that move between cells until they are dropped with the director. Label text is
// formatted or cut by the model operations before it is set. The glow switch works only after a
// player function has been installed.
constexpr int kMarkTag = 100;
constexpr int kMarkZ = 100;

// A sprite of a frame of the shared cache, or null (logged once per frame name) when the
// cache has none.
engine::CCSprite* frameSprite(const std::string& name) {
    if (engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str())) {
        return engine::CCSprite::createWithSpriteFrameName(name.c_str());
    }
    static std::set<std::string> reported;
    if (reported.insert(name).second) CCLog("missing sprite frame: %s", name.c_str());
    return nullptr;
}

std::string digitFrame(char c, int font) { return std::string("ft_") + c + "_" + std::to_string(font) + ".png"; }
// The kinds used here are 10, 12 and 14; having two digits, they can't collide with the
// one-character names from digitFrame.
std::string fontFrame(int kind, int font) { return "ft_" + std::to_string(kind) + "_" + std::to_string(font) + ".png"; }

// The shadow and the exclusive selection mark: one sprite each, moved to the cell that shows
// it.  They go with the director whose texture and program they hold.
engine::CCSprite* s_shadow = nullptr;
engine::CCSprite* s_mark = nullptr;

void dropSharedSprites() {
    // Each slot is cleared before its sprite is released, so nothing can reach a released sprite
    // through it. Empty slots are skipped, which makes a repeated call harmless.
    for (engine::CCSprite** slot : {&s_shadow, &s_mark}) {
        engine::CCSprite* sprite = *slot;
        *slot = nullptr;
        if (sprite) sprite->release();
    }
}

// Creates the sprite on first use. A missing frame leaves the slot null, so a later call tries
// again once the frame may be loaded.
engine::CCSprite*& sharedSprite(const char* frame, engine::CCSprite*& slot) {
    if (!slot) {
        slot = frameSprite(frame);
        if (slot) {
            // This reference keeps the sprite alive while it has no parent, between leaving one
            // cell and joining the next.
            slot->retain();
            dropWithDirector(&dropSharedSprites);
        }
    }
    return slot;
}

std::function<void(engine::CCNode*)>& glowPlayer() {
    static std::function<void(engine::CCNode*)> player;
    return player;
}

}  // namespace

void GameHelper::addShadowBg(engine::CCSprite* sprite) {
    if (!sprite) return;
    engine::CCSprite* shadow = sharedSprite("bg_086.png", s_shadow);
    if (!shadow) return;
    // A node can have only one parent, so the shadow must leave its old cell before it is added
    // again. That cell loses its shadow.
    shadow->removeFromParentAndCleanup(false);
    const engine::CCSize size = sprite->getContentSize();
    shadow->setPosition(engine::CCPoint(size.width / 2, size.height / 2));
    const float scale = sprite->getScale();
    // Undoes the scale inherited from the parent: a sprite at 0.5 gives the shadow 2, so it keeps
    // its own size. Scale 0 has no inverse and falls back to 1.
    shadow->setScale(scale != 0 ? 1 / scale : 1);
    // The negative order draws the shadow behind the sprite's own picture.
    sprite->addChild(shadow, -1);
}

// Exclusive mode moves the one shared mark to this cell, away from any other. Otherwise the call
// is a toggle: the first adds a mark owned by the cell, the next removes it.
void GameHelper::setSelectedMark(engine::CCNode* cell, const engine::CCPoint& position, bool exclusive) {
    if (!cell) return;
    if (exclusive) {
        engine::CCSprite* mark = sharedSprite("bg_0010.png", s_mark);
        if (!mark) return;
        mark->removeFromParentAndCleanup(false);
        mark->setPosition(position);
        // Added without kMarkTag, so the toggle below does not find the shared mark.
        cell->addChild(mark, kMarkZ);
        return;
    }
    if (cell->getChildByTag(kMarkTag)) {
        cell->removeChildByTag(kMarkTag, true);
        return;
    }
    if (engine::CCSprite* own = frameSprite("bg_0010.png")) {
        own->setPosition(position);
        cell->addChild(own, kMarkZ, kMarkTag);
    }
}

// Lays the digits out from left to right, then adds the unit sign if the value was shortened. With
// tenThousands set, "123456" draws 12 and the sign, while "9999" is drawn in full.
engine::CCNode* GameHelper::createNumberNode(const std::string& number, int font, int alignMode, bool tenThousands,
                                             float spacing) {
    const int64_t value = engine::c_atol(number.c_str());
    // The text itself is drawn, not the parsed value, so leading zeros stay and every character is
    // looked up as a frame.
    std::string text = value < 0 ? std::string("0") : number;
    const bool unit = tenThousands && value > 9999;
    if (unit) text = std::to_string(value / 10000);

    engine::CCNode* node = engine::CCNode::create();
    float width = 0, height = 0, firstWidth = 0;
    int64_t shift = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        engine::CCSprite* digit = frameSprite(digitFrame(text[i], font));
        if (!digit) continue;
        const float w = digit->getContentSize().width;
        node->addChild(digit);
        width += w + spacing;
        if (i == 0) {
            height = digit->getContentSize().height;
            firstWidth = w;
        }
        // Places digit centres: with 20 wide digits and no spacing they sit at 10, 30 and 50. The
        // position follows the index, so a skipped digit leaves a gap.
        digit->setPosition(engine::CCPoint(firstWidth / 2 + static_cast<float>(i) * (w + spacing), height / 2));
        // Adds half a width for each digit after the first and cuts to a whole number each time:
        // three digits 15 wide give 7, then 14.
        if (i > 0) shift = static_cast<int64_t>(static_cast<double>(shift) + w / 2);
    }
    if (unit) {
        if (engine::CCSprite* sign = frameSprite(fontFrame(10, font))) {
            const float w = sign->getContentSize().width;
            // Starts after all digit slots plus a gap of 2: two digits 20 wide and a sign 24 wide,
            // without spacing, put its centre at 54.
            sign->setPosition(
                engine::CCPoint(w / 2 + static_cast<float>(text.size()) * (firstWidth + spacing) + 2, height / 2));
            node->addChild(sign);
            width += w + spacing;
            shift = static_cast<int64_t>(static_cast<double>(shift) + w / 2);
        }
    }
    node->setContentSize(engine::CCSize(width, height));
    // The shift is stored in the node's own x, so a caller that sets the position afterwards loses
    // it.
    if (alignMode == 1) node->setPositionX(node->getPositionX() - static_cast<float>(shift));
    return node;
}

// The sign is centred on the node's origin and the digits follow from slot 1. No content size is
// set, so callers can't measure the result.
engine::CCNode* GameHelper::createPrefixedNumber(const std::string& number, int font, float spacing) {
    const std::string text = engine::c_atoi(number.c_str()) < 0 ? std::string("0") : number;
    engine::CCNode* node = engine::CCNode::create();
    if (engine::CCSprite* sign = frameSprite(fontFrame(12, font))) {
        sign->setPosition(engine::CCPoint(0, 0));
        node->addChild(sign);
    }
    for (size_t i = 0; i < text.size(); ++i) {
        engine::CCSprite* digit = frameSprite(digitFrame(text[i], font));
        if (!digit) continue;
        digit->setPosition(engine::CCPoint(static_cast<float>(i + 1) * (digit->getContentSize().width + spacing), 0));
        node->addChild(digit);
    }
    return node;
}

// Draws first, separator, second in one row. With digits 20 wide and no spacing, "12" and "5" put
// digits at 0 and 20, the separator at 40 and the last digit at 60.
engine::CCNode* GameHelper::createFractionNode(const std::string& first, const std::string& second, int font,
                                               bool centreOnSeparator, float spacing) {
    const std::string a = engine::c_atoi(first.c_str()) < 0 ? std::string("0") : first;
    const std::string b = engine::c_atoi(second.c_str()) < 0 ? std::string("0") : second;
    engine::CCNode* node = engine::CCNode::create();
    int64_t rememberedWidth = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        engine::CCSprite* digit = frameSprite(digitFrame(a[i], font));
        if (!digit) continue;
        const float w = digit->getContentSize().width;
        digit->setPosition(engine::CCPoint(static_cast<float>(i) * (w + spacing), 0));
        node->addChild(digit);
        rememberedWidth = static_cast<int64_t>(w);
    }
    const float separatorX = static_cast<float>(static_cast<int64_t>(a.size()) * rememberedWidth);
    if (engine::CCSprite* separator = frameSprite(fontFrame(14, font))) {
        separator->setPosition(engine::CCPoint(separatorX, 0));
        node->addChild(separator);
    }
    // Moves the whole node left so that the separator lands on the parent's origin; setting x
    // later undoes this.
    if (centreOnSeparator) node->setPositionX(-separatorX);
    for (size_t j = 0; j < b.size(); ++j) {
        engine::CCSprite* digit = frameSprite(digitFrame(b[j], font));
        if (!digit) continue;
        const float w = digit->getContentSize().width;
        // The extra 1 skips the slot taken by the separator.
        digit->setPosition(engine::CCPoint(static_cast<float>(j + a.size() + 1) * (w + spacing), 0));
        node->addChild(digit);
    }
    return node;
}

// Appends a sign and the digits to the right of the parent's present width. The strip is read as
// 11 equal cells, with the sign in cell 0.
void GameHelper::createDigitsFromTexture(engine::CCNode* parent, engine::CCTexture2D* strip, int number,
                                         int glyphOffset) {
    if (!parent || !strip) return;
    const engine::CCSize stripSize = strip->getContentSize();
    const float w = stripSize.width / 11;
    const float h = stripSize.height;
    const engine::CCSize parentSize = parent->getContentSize();
    const engine::CCPoint start(parentSize.width + w / 2, parentSize.height / 2);

    // Digits from the last one; a negative number draws 0.
    int64_t rest = number < 0 ? 0 : number;
    // Holds digit values from 0 to 9, not characters, so they can be used directly in the cell
    // index. The do loop makes 0 still yield one digit.
    std::string glyphs;
    do {
        glyphs.insert(glyphs.begin(), static_cast<char>(rest % 10));
        rest /= 10;
    } while (rest > 0);

    engine::CCSprite* sign = engine::CCSprite::createWithTextureRect(strip, engine::CCRect(0, 0, w, h));
    sign->setPosition(start);
    parent->addChild(sign);
    for (size_t k = 0; k < glyphs.size(); ++k) {
        int64_t index = static_cast<int64_t>(glyphs[k]) + glyphOffset;
        // Cell 0 is the sign, so a digit landing there is taken from cell 10. With offset 0, digit
        // 7 uses cell 7 and digit 0 uses cell 10; with offset 1 they use cells 8 and 1.
        if (index == 0) index = 10;
        engine::CCSprite* digit =
            engine::CCSprite::createWithTextureRect(strip, engine::CCRect(static_cast<float>(index) * w, 0, w, h));
        digit->setPosition(engine::CCPoint(start.x + static_cast<float>(k + 1) * w, start.y));
        parent->addChild(digit);
    }
    // Growing the parent makes a further call continue after these digits. A width of 100 with
    // cells 10 wide and number 42 becomes 130.
    parent->setContentSize(engine::CCSize(parentSize.width + static_cast<float>(glyphs.size() + 1) * w, h));
}

void GameHelper::setBigNumberText(engine::CCLabelTTF* label, const std::string& number, int mode) {
    if (!label) return;
    label->setString(formatBigNumber(number, mode).c_str());
}

// Cuts the text to what the label's font size and box can show before it is set, so an overlong
// text is not laid out in full. A box side of 0 counts as unbounded and is judged by the screen
// side.
void GameHelper::setServerText(engine::CCLabelTTF* label, const std::string& text) {
    if (!label) return;
    const engine::CCSize& box = label->getDimensions();
    label->setString(cutToLabel(text, label->getFontSize(), box.width, box.height).c_str());
}

void GameHelper::setStatLabels(engine::CCLabelTTF* stat, engine::CCLabelTTF* bonus, const std::string& statText,
                               const std::string& bonusText) {
    if (!stat || !bonus) return;
    stat->setString(statText.c_str());
    // A bonus that parses to 0 is hidden and keeps its old text and position.
    const bool shown = engine::c_atoi(bonusText.c_str()) != 0;
    bonus->setVisible(shown);
    if (!shown) return;
    bonus->setString(("+" + bonusText).c_str());
    // Must follow the stat's setString, because the content width read here is that of the new
    // text.
    bonus->setPosition(engine::CCPoint(stat->getPositionX() + stat->getContentSize().width + 2, stat->getPositionY()));
}

// Only the anchor and y change; x stays with the caller. The node is returned, even when null, so
// that calls can be chained.
engine::CCNode* GameHelper::placeLeftMiddle(engine::CCNode* parent, engine::CCNode* node) {
    if (!node) return node;
    node->setAnchorPoint(engine::CCPoint(0, 0.5f));
    if (parent) node->setPositionY(parent->getContentSize().height / 2);
    return node;
}

// Having children is what counts as being on, and switching off removes them all. The node must
// therefore be kept for the effect alone.
void GameHelper::setGlowEffect(engine::CCNode* node, bool on) {
    if (!node) return;
    if (!on) {
        if (node->getChildrenCount() > 0) node->removeAllChildren();
        return;
    }
    // A repeated switch-on stops here, so effects don't pile up.
    if (node->getChildrenCount() > 0) return;
    const std::function<void(engine::CCNode*)>& player = glowPlayer();
    if (!player) {
        static bool reported = false;
        if (!reported) {
            reported = true;
            CCLog("glow effect: no player installed");
        }
        return;
    }
    player(node);
}

// Returns the former player so that a caller can put it back; passing an empty function uninstalls
// the present one.
std::function<void(engine::CCNode*)> GameHelper::setGlowEffectPlayer(std::function<void(engine::CCNode*)> player) {
    return std::exchange(glowPlayer(), std::move(player));
}

// An unknown id changes nothing. Otherwise the talent's quality picks both text colour and
// background: "3" gives the fourth colour of the table and "bg_044.png". Each of the three targets
// may be null.
void GameHelper::showTalentInfo(const std::string& talentId, engine::CCLabelTTF* label, engine::CCSprite* background,
                                engine::extension::CCScale9Sprite* plate) {
    const Talent* talent = TalentManager::getInstance()->getTalentData(talentId);
    if (!talent) {
        CCLog("该天赋id不存在");
        return;
    }
    if (label) {
        label->setString(talent->description.c_str());
        label->setColor(getQualityColor(talent->quality));
    }
    // A missing frame leaves the background as it was (the sprite refuses to re-initialise).
    if (background) background->initWithSpriteFrameName(getStrengthenBg(talent->quality).c_str());
    if (label && plate) {
        // The width is read after the new text is set, so the plate fits the text shown.
        plate->setPreferredSize(engine::CCSize(label->getContentSize().width + 62, 38));
        // Anchored at its lower left corner, the plate grows to the right as the text gets longer.
        plate->setAnchorPoint(engine::CCPoint(0, 0));
    }
}
