// The detail page's relation and talent blocks under its body, and the layout of the scrolling
// area that holds the three.
#include <cstdlib>
#include <string>
#include <vector>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/TalentManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/MagicWeapon.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/character/NPCInfo.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayer.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "extensions/scrollview/CCScrollView.h"

using namespace engine;

namespace {

// Both line setters choose between these two colours, so an active relation and an active talent
// look alike.
const ccColor3B kActive = {252, 90, 54};
const ccColor3B kInactive = {110, 65, 44};
const char* const kSeparatorFile = "image/ui/common/disable/bg_066.png";
const char* const kBackgroundFile = "image/ui/common/disable/bg_011.png";

// Falls back to an empty sprite when the sheet has no such frame, so callers can add, measure and
// place the result without a null test.
CCSprite* frameSprite(const char* name) {
    CCSpriteFrame* frame = screenkit::firstFrameOf({std::string(name)});
    return frame != nullptr ? CCSprite::createWithSpriteFrame(frame) : CCSprite::createEmpty();
}

// Height 0 lets the label grow with its wrapped text, so its content size gives the real height
// once the final string is set. The top-left anchor makes a line's y its upper edge, which lets
// the builders walk down the block line by line. The sample text only stands until a line setter
// replaces it.
CCLabelTTF* lineLabel(float width) {
    CCLabelTTF* label = CCLabelTTF::create("天命aaaaaa", "Helvetica", 22);
    label->setAnchorPoint(CCPoint(0, 1));
    label->setDimensions(CCSize(width, 0));
    label->setHorizontalAlignment(kCCTextAlignmentLeft);
    label->setVerticalAlignment(kCCVerticalTextAlignmentTop);
    return label;
}

// Heights add up as integers: each float size added is truncated.
int add(int height, float size) { return static_cast<int>(static_cast<float>(height) + size); }

// A block's title between its two ornaments over the separator; answers the height they take.
struct Head {
    CCSprite* title;
    CCSprite* left;
    CCSprite* right;
    CCSprite* separator;
};

// Creates the head's sprites and adds them without positions, because the block's height is known
// only after its lines are measured. Each pointer in the result is usable: a missing picture
// leaves an empty sprite in its place.
Head makeHead(CCLayer* block, const char* titleFrame) {
    Head head{frameSprite(titleFrame), frameSprite("bg_062.png"), frameSprite("bg_062.png"), CCSprite::createEmpty()};
    if (CCSprite* separator = CCSprite::create(kSeparatorFile)) head.separator = separator;
    // Both ornaments use the same frame; the left one is its mirror image.
    head.left->setFlipX(true);
    block->addChild(head.left);
    block->addChild(head.right);
    block->addChild(head.title);
    block->addChild(head.separator);
    return head;
}

// Places the head from the block's final height, since y counts up from the bottom. With a title
// 40 high in a block of 108, the title's centre is at 108 - 20 - 10 = 78 and the separator at 60.
// The x of 298 is half of kBlockWidth, with the ornaments 50 to either side.
void placeHead(const Head& head, int height) {
    const float y = static_cast<float>(height) - head.title->getContentSize().height / 2 - 10;
    head.title->setPosition(CCPoint(298, y));
    head.left->setPosition(CCPoint(248, y));
    head.right->setPosition(CCPoint(348, y));
    head.separator->setPosition(CCPoint(298, y - 18));
}

CCNode* container(extension::CCScrollView* scroll) { return scroll != nullptr ? scroll->getContainer() : nullptr; }

}  // namespace

// An empty or "0" name hides the label, and buildRelationBlock reads that visibility to leave the
// line out of both height and placement. Nothing here shows a hidden label again; the builder
// passes fresh ones.
void NPCInfo::setRelationLine(CCLabelTTF* label, const std::string& name, const std::string& description, bool active) {
    if (label == nullptr) return;
    if (name == "0" || name.empty()) {
        label->setVisible(false);
        return;
    }
    label->setString(("[" + name + "]" + description).c_str());
    label->setColor(active ? kActive : kInactive);
}

void NPCInfo::setTalentLine(CCLabelTTF* label, const std::string& name, const std::string& description, bool active,
                            int rank) {
    if (label == nullptr) return;
    std::string text = "[" + name + "]" + description;
    if (active) {
        label->setColor(kActive);
    } else {
        label->setColor(kInactive);
        // The appended text can wrap onto another line, so a talent's height may be read only
        // after this method has run.
        text += LangMgr::getInstance()->formatText(272, "d", 100, rank);
    }
    label->setString(text.c_str());
}

// Adds a new block to the scroll container and removes none. The steps depend on each other: fill
// the labels, measure them, fix the block's height, then place head and lines downward from that
// height. The result is left in m_nRelationHeight and under kRelationBlockTag for
// layoutScrollContent.
void NPCInfo::buildRelationBlock(Character* record) {
    CCNode* holder = container(getScrollView());
    if (holder == nullptr || record == nullptr) return;
    CCLayer* block = CCLayer::create();
    block->setAnchorPoint(CCPoint(0, 1));
    block->setTag(kRelationBlockTag);
    const Head head = makeHead(block, "ft_061.png");
    // The head's share of the height, truncated at each step: a title 40.5 high gives 30, and an
    // ornament 20 high brings it to 50.
    int h = add(0, head.title->getContentSize().height - 10);
    h = add(h, head.left->getContentSize().height);
    CCLabelTTF* lines[6] = {};
    for (int i = 0; i < 6; ++i) {
        lines[i] = lineLabel(m_fLineWidth);
        block->addChild(lines[i], 0, i);
    }
    holder->addChild(block, 1);
    const std::string names[6] = {record->relationName1, record->relationName2, record->relationName3,
                                  record->relationName4, record->relationName5, record->relationName6};
    const std::string texts[6] = {record->relationDescription1, record->relationDescription2,
                                  record->relationDescription3, record->relationDescription4,
                                  record->relationDescription5, record->relationDescription6};
    // Index i ties together the name, the description and the flag asked of record->relation, so
    // the two arrays must keep the same order as those flags.
    for (int i = 0; i < 6; ++i) setRelationLine(lines[i], names[i], texts[i], GameHelper::isBitSet(record->relation, i));
    for (CCLabelTTF* line : lines) {
        if (line->isVisible()) h = add(h, line->getContentSize().height + 5);
    }
    h += 25;
    setRelationHeight(h);
    block->setContentSize(CCSize(kBlockWidth, static_cast<float>(h)));
    placeHead(head, h);
    // Steps from the block's top past the title to the first line's upper edge. With a title of
    // 40, ornaments of 20 and one line of 28, h is 30 + 20 + 33 + 25 = 108 and the line starts at
    // 108 - 30 - 30 = 48, leaving 15 below it.
    float y = static_cast<float>(h) - head.title->getContentSize().height / 2 - 10;
    y = y - head.title->getContentSize().height / 2 - 10;
    for (CCLabelTTF* line : lines) {
        if (!line->isVisible()) continue;
        line->setPosition(CCPoint(46, y));
        y = y - line->getContentSize().height - 5;
    }
}

// Works like buildRelationBlock, but creates a label only for a talent that is found, so no hidden
// lines arise. Leaves its height in m_nTalentHeight and the block under kTalentBlockTag.
void NPCInfo::buildTalentBlock(Character* record) {
    CCNode* holder = container(getScrollView());
    if (holder == nullptr || record == nullptr) return;
    CCLayer* block = CCLayer::create();
    block->setAnchorPoint(CCPoint(0, 1));
    block->setTag(kTalentBlockTag);
    const int potential = engine::c_atoi(record->potential.c_str());
    const Head head = makeHead(block, "ft_062.png");
    int h = add(0, head.title->getContentSize().height - 10);
    h = add(h, head.left->getContentSize().height);
    const std::string ids[7] = {record->arcaneTalentId1, record->arcaneTalentId2, record->arcaneTalentId3,
                                record->arcaneTalentId4, record->arcaneTalentId5, record->arcaneTalentId6,
                                record->arcaneTalentId7};
    // The list a created record carries, or the template's columns (empty and "0" are no talent).
    std::vector<std::string> talents;
    if (CCArray* list = record->getArcaneTalentList(); list != nullptr && list->count() > 0) {
        for (unsigned i = 0; i < list->count(); ++i) {
            if (auto* id = dynamic_cast<CCString*>(list->objectAtIndex(i))) talents.push_back(id->getCString());
        }
    } else {
        // Blank columns are dropped before ranks are given: columns holding 12, 0 and 15 yield two
        // talents with ranks 1 and 2.
        for (const std::string& id : ids) {
            if (engine::c_atoi(id.c_str()) > 0) talents.push_back(id);
        }
    }
    std::vector<CCLabelTTF*> lines;
    for (size_t i = 0; i < talents.size(); ++i) {
        const int id = engine::c_atoi(talents[i].c_str());
        std::string name;
        std::string description;
        bool known = false;
        // The id alone picks the table: 7999 is looked up as a Talent, 8000 as a Mifa. A miss in
        // one table is not retried in the other.
        if (id < 8000) {
            if (Talent* talent = TalentManager::getInstance()->getTalentData(talents[i])) {
                name = talent->inbornName;
                description = talent->description;
                known = true;
            }
        } else if (Mifa* skill = ItemManager::getInstance()->getSkillData(talents[i])) {
            name = skill->name;
            description = skill->description;
            known = true;
        }
        // A talent neither table holds shows no line; the later ones keep their rank.
        if (!known) {
            CCLog("NPCInfo: talent %s is in no table", talents[i].c_str());
            continue;
        }
        const int rank = static_cast<int>(i) + 1;
        CCLabelTTF* line = lineLabel(m_fLineWidth);
        block->addChild(line, 0, static_cast<int>(i));
        // A potential of 3 makes ranks 1 to 3 active; rank 4 gets the inactive colour and the
        // added text.
        setTalentLine(line, name, description, potential >= rank, rank);
        lines.push_back(line);
        h = add(h, line->getContentSize().height + 5);
    }
    h += 10;
    holder->addChild(block, 1);
    setTalentHeight(h);
    block->setContentSize(CCSize(kBlockWidth, static_cast<float>(h)));
    placeHead(head, h);
    // With no lines the head still stands and its height is already recorded, so the layout keeps
    // room for it.
    if (lines.empty()) return;
    float y = static_cast<float>(h) - head.title->getContentSize().height / 2 - 10;
    y = y - head.title->getContentSize().height / 2 - 10;
    for (CCLabelTTF* line : lines) {
        line->setPosition(CCPoint(46, y));
        y = y - line->getContentSize().height - 5;
    }
}

// Call it after both builders, as it uses the heights they stored and finds their blocks by tag.
// It stacks body, relations and talents from the top down. With heights 500, 108 and 90, total is
// 698 and the body sits at 198, the relations at 110 and the talents at 20.
void NPCInfo::layoutScrollContent() {
    extension::CCScrollView* scroll = getScrollView();
    CCNode* holder = container(scroll);
    if (holder == nullptr) return;
    CCNode* body = holder->getChildByTag(kBodyTag);
    CCNode* relations = holder->getChildByTag(kRelationBlockTag);
    CCNode* talents = holder->getChildByTag(kTalentBlockTag);
    extension::CCScale9Sprite* background = extension::CCScale9Sprite::create(kBackgroundFile);
    if (background != nullptr) {
        // Anchored at its top centre and added at order 0, under the blocks at order 1. In the
        // same example it reaches from 218 down to 20, behind both blocks.
        background->setAnchorPoint(CCPoint(0.5f, 1));
        holder->addChild(background, 0);
    }
    const int total = m_nContentHeight + m_nRelationHeight + m_nTalentHeight;
    holder->setContentSize(CCSize(600, static_cast<float>(total)));
    const int top = total - m_nContentHeight;
    if (body != nullptr) body->setPosition(CCPoint(0, static_cast<float>(top)));
    if (background != nullptr) background->setPosition(CCPoint(298, static_cast<float>(top + 20)));
    int y = top - m_nRelationHeight;
    if (relations != nullptr) relations->setPosition(CCPoint(0, static_cast<float>(y + 20)));
    if (talents != nullptr) {
        y -= m_nTalentHeight;
        talents->setPosition(CCPoint(0, static_cast<float>(y + 20)));
    }
    if (background != nullptr) {
        background->setPreferredSize(CCSize(556, static_cast<float>(m_nRelationHeight + m_nTalentHeight)));
    }
    // Lines up the container's top with the top of the view, so the page opens on the body: a
    // total of 698 gives an offset of -48. The scroll view cannot be null here, because holder
    // came from it.
    scroll->setContentOffset(CCPoint(0, kViewHeight - static_cast<float>(total)), false);
}
