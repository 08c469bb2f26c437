// Tagged children under a bound member: present, absent and of another class.
#include <gtest/gtest.h>

#include "Classes/ui/kit/ChildByTag.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "tests/support/TestSupport.h"

namespace {

TEST(ChildByTagTest, AnswersTheChildOfTheTagAndClassOrNullWithItsLine) {
    engine::CCNode* parent = engine::CCNode::create();
    engine::CCSprite* sprite = engine::CCSprite::createEmpty();
    parent->addChild(sprite, 0, 300);
    parent->addChild(engine::CCNode::create(), 0, 301);

    struct Row {
        int tag;
        bool found;
        const char* line;
    };
    // One row per outcome: tag 300 is a sprite, tag 302 is absent, and tag 301 exists but is a
    // plain CCNode, so the lookup for a CCSprite refuses it with a line of its own.
    const Row rows[] = {
        {300, true, nullptr},
        {302, false, "screen kit: m_pScrollNode has no child of tag 302"},
        {301, false, "screen kit: m_pScrollNode has no child of tag 301 of the expected class"},
    };
    for (const Row& row : rows) {
        // A new capture for each row keeps a line logged by an earlier row from satisfying this
        // one, and lets the found row demand an empty log.
        enginetest::LogCapture log;
        engine::CCSprite* child = screenkit::childByTag<engine::CCSprite>(parent, row.tag, "m_pScrollNode");
        EXPECT_EQ(child != nullptr, row.found) << row.tag;
        if (row.found) {
            EXPECT_EQ(child, sprite);
            EXPECT_TRUE(log.lines().empty());
        } else {
            EXPECT_TRUE(log.contains(row.line)) << row.tag;
        }
    }
    enginetest::LogCapture log;
    // A null parent is reported with the same line as a missing child, so callers need no check of
    // their own before the lookup.
    EXPECT_EQ(screenkit::childByTag<engine::CCSprite>(nullptr, 300, "m_pNode"), nullptr);
    EXPECT_TRUE(log.contains("screen kit: m_pNode has no child of tag 300"));
}

}  // namespace
