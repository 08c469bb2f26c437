// The small view helpers without GL: digit labels, frame fallback chains and the look of a
// button that can or cannot act.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/main/helper/nodes/SpriteGrey.h"
#include "Classes/ui/kit/Views.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/shaders/CCGLProgram.h"
#include "engine/shaders/CCShaderCache.h"
#include "tests/Classes/screenkit/KitFrames.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"

using engine::CCNode;
using engine::CCSprite;
using screenkittest::KitFrames;

namespace {

// Checks the view helpers by the state they leave on nodes: which frame a sprite shows, which
// shader program it holds, and what it has for children. No pixels are needed, because a grey
// caption can be told by its program in the shared cache. Each test fills a KitFrames with the
// frame names it wants present, lets a helper act on a label, sprite or button, and then compares
// the node with those frames. Names left out of the KitFrames stand for missing art.
class ViewsTest : public ::testing::Test {
protected:
    // Only looks the program up, so a key that nothing has stored yet gives null.
    static engine::CCGLProgram* program(const char* key) {
        return engine::CCShaderCache::sharedShaderCache()->programForKey(key);
    }
    // Both images start with the same frame, so a helper that changes the wrong one, or only one
    // of them, can be noticed.
    static engine::CCMenuItemImage* button(KitFrames& frames, const std::string& normal) {
        engine::CCMenuItemImage* item = engine::CCMenuItemImage::create();
        item->setNormalSpriteFrame(frames[normal]);
        item->setSelectedSpriteFrame(frames[normal]);
        return item;
    }

    enginetest::RunningScene running;
};

TEST_F(ViewsTest, SetDigitsLeavesOneDigitNodeAtTheLeftMiddle) {
    // Holds just the digits used below: 0, 1, 2 and 5 for "1520", then 5 and 7 for "75".
    KitFrames frames{"ft_0_1.png", "ft_1_1.png", "ft_2_1.png", "ft_5_1.png", "ft_7_1.png"};
    engine::CCLabelTTF* holder = engine::CCLabelTTF::create("剩余", "Helvetica", 20);
    holder->addChild(CCNode::create(), 0, 9);  // what the scene file put there goes too

    CCNode* first = screenkit::setDigits(holder, "1520", 1);
    ASSERT_NE(first, nullptr);
    // The second call has to replace the node of the first. Afterwards `first` must not be
    // followed, since its node may be gone. Only `second` is looked at from here on.
    CCNode* second = screenkit::setDigits(holder, "75", 1);
    ASSERT_NE(second, nullptr);
    // The label's own text gives way to a single blank, so that it does not show together with the
    // digits.
    EXPECT_STREQ(holder->getString(), " ");
    ASSERT_EQ(holder->getChildrenCount(), 1u);
    EXPECT_EQ(holder->getChildByTag(screenkit::kDigitNodeTag), second);
    EXPECT_EQ(second->getChildrenCount(), 2u) << "one sprite per digit of 75";
    // An anchor at the left middle, placed at half the label's height, centres the digits
    // vertically however tall their frames are.
    EXPECT_TRUE(second->getAnchorPoint().equals(engine::CCPoint(0, 0.5f)));
    EXPECT_FLOAT_EQ(second->getPositionY(), holder->getContentSize().height / 2);

    enginetest::LogCapture log;
    EXPECT_EQ(screenkit::setDigits(nullptr, "3", 1), nullptr);
    EXPECT_TRUE(log.contains("screen kit: no label to hold the digits 3"));
}

TEST_F(ViewsTest, FrameChainsTakeTheFirstSafeFramePresentOrKeepTheImage) {
    // The unsafe names are in the cache too: only the check keeps them from being shown.
    KitFrames frames{"old.png", "hero_b.png", "friend001_b.png", "../hero_b.png", "hero..png", "a\\hero_b.png",
                     "hero_b.png\n"};
    // `names` is tried in order, `found` is the expected answer, and `shown` is the frame on view
    // afterwards. When nothing is found, that is still old.png.
    struct Row {
        const char* what;
        std::vector<std::string> names;
        bool found;
        const char* shown;
    };
    // Take the "../hero_b.png" row: that name is in the cache, but the slash rules it out, so the
    // chain moves on to friend001_b.png and still answers true. A refused name counts as absent
    // and does not end the search.
    const Row rows[] = {
        {"first present", {"hero_b.png", "friend001_b.png"}, true, "hero_b.png"},
        {"second present", {"ghost_b.png", "friend001_b.png"}, true, "friend001_b.png"},
        {"none present", {"ghost_b.png", "shade_b.png"}, false, "old.png"},
        {"a code with a slash", {"../hero_b.png", "friend001_b.png"}, true, "friend001_b.png"},
        {"a code with dots", {"hero..png", "friend001_b.png"}, true, "friend001_b.png"},
        {"a code with a backslash", {"a\\hero_b.png", "friend001_b.png"}, true, "friend001_b.png"},
        {"a code with a line feed", {"hero_b.png\n", "friend001_b.png"}, true, "friend001_b.png"},
        {"an empty code", {"", "friend001_b.png"}, true, "friend001_b.png"},
    };
    for (const Row& row : rows) {
        // A new sprite and a new button for each row, so an image that is kept shows as old.png
        // and not as the previous row's result.
        CCSprite* sprite = CCSprite::createWithSpriteFrame(frames["old.png"]);
        EXPECT_EQ(screenkit::setFrameFirstOf(sprite, row.names), row.found) << row.what;
        EXPECT_TRUE(frames.shows(sprite, row.shown)) << row.what;

        engine::CCMenuItemImage* item = button(frames, "old.png");
        EXPECT_EQ(screenkit::setNormalFrameFirstOf(item, row.names), row.found) << row.what;
        EXPECT_TRUE(frames.shows(item->getNormalImageNode(), row.shown)) << row.what;
        EXPECT_TRUE(frames.shows(item->getSelectedImageNode(), "old.png")) << row.what << ": only the normal image";
    }
    // Hostile bytes are never printed.
    enginetest::LogCapture log;
    // The name fails for its slash and also carries an escape byte, so whatever is logged about it
    // has to leave that byte out.
    screenkit::setFrameFirstOf(CCSprite::createEmpty(), {"x/\x1b[2J.png"});
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("\x1b"), std::string::npos) << line;
    // This frame is present, so false can only come from the missing target.
    EXPECT_FALSE(screenkit::setFrameFirstOf(nullptr, {"hero_b.png"}));
    EXPECT_FALSE(screenkit::setNormalFrameFirstOf(nullptr, {"hero_b.png"}));
}

TEST_F(ViewsTest, SetActionableSwapsTheFramesAndGreysTheCaptionOnlyWhileOff) {
    KitFrames frames{"bt_normal_001.png", "bt_down_001.png", "bt_disable_001.png", "ft_caption.png"};
    engine::CCMenuItemImage* item = button(frames, "bt_normal_001.png");
    CCSprite* caption = CCSprite::createWithSpriteFrame(frames["ft_caption.png"]);
    // An anchor and a colour unlike the defaults. Taking the grey away must not reset them, and
    // they are compared again once the button is back on.
    caption->setAnchorPoint(engine::CCPoint(0, 1));
    caption->setColor(engine::ccColor3B{255, 238, 215});
    engine::CCGLProgram* ordinary = caption->getShaderProgram();

    EXPECT_TRUE(screenkit::setActionable(item, caption, true));
    EXPECT_TRUE(frames.shows(item->getNormalImageNode(), "bt_normal_001.png"));
    EXPECT_TRUE(frames.shows(item->getSelectedImageNode(), "bt_down_001.png"));
    EXPECT_EQ(caption->getShaderProgram(), ordinary);

    // While off, both images use the disabled frame, so pressing the button does not change its
    // look.
    EXPECT_TRUE(screenkit::setActionable(item, caption, false));
    EXPECT_TRUE(frames.shows(item->getNormalImageNode(), "bt_disable_001.png"));
    EXPECT_TRUE(frames.shows(item->getSelectedImageNode(), "bt_disable_001.png"));
    EXPECT_EQ(caption->getShaderProgram(), program(kShaderSpriteGrey));
    EXPECT_TRUE(item->isEnabled()) << "a button that cannot act still answers its press";

    EXPECT_TRUE(screenkit::setActionable(item, caption, true));
    EXPECT_TRUE(frames.shows(item->getNormalImageNode(), "bt_normal_001.png"));
    EXPECT_TRUE(frames.shows(item->getSelectedImageNode(), "bt_down_001.png"));
    // Switching back on has to undo the grey program as well as the frames, or the caption would
    // stay grey for good.
    EXPECT_EQ(caption->getShaderProgram(), program(engine::kCCShader_PositionTextureColor));
    EXPECT_TRUE(caption->getAnchorPoint().equals(engine::CCPoint(0, 1))) << "the caption keeps its layout";
    EXPECT_EQ(caption->getColor().g, 238);

    // A caption that is not a sprite is left alone; the button still changes.
    CCNode* plain = CCNode::create();
    // True here although the caption could not be greyed: the answer is about the button's frames.
    EXPECT_TRUE(screenkit::setActionable(item, plain, false));
    EXPECT_TRUE(frames.shows(item->getNormalImageNode(), "bt_disable_001.png"));
    // Without a button the caption is still handled. It was in colour before this call, so the
    // grey found below comes from here.
    EXPECT_TRUE(screenkit::setActionable(nullptr, caption, false));
    EXPECT_EQ(caption->getShaderProgram(), program(kShaderSpriteGrey));
}

TEST_F(ViewsTest, AMissingLookFrameKeepsTheImageAndAnswersFalse) {
    KitFrames frames{"bt_normal_005.png", "bt_down_005.png"};  // no bt_disable_005.png
    // Only the number is given, and the three frame names are built around it. The test above
    // passes no look and gets the 001 frames.
    const screenkit::ButtonLook look = screenkit::ButtonLook::numbered("005");
    EXPECT_EQ(look.normal, "bt_normal_005.png");
    EXPECT_EQ(look.pressed, "bt_down_005.png");
    EXPECT_EQ(look.disabled, "bt_disable_005.png");
    engine::CCMenuItemImage* item = button(frames, "bt_normal_005.png");
    CCSprite* caption = CCSprite::createEmpty();

    enginetest::LogCapture log;
    // False reports the missing frame, but the call does not stop there: the button keeps its
    // image and the caption is greyed all the same.
    EXPECT_FALSE(screenkit::setActionable(item, caption, false, look));
    EXPECT_TRUE(frames.shows(item->getNormalImageNode(), "bt_normal_005.png"));
    EXPECT_TRUE(log.contains("screen kit: no button frame bt_disable_005.png"));
    EXPECT_EQ(caption->getShaderProgram(), program(kShaderSpriteGrey)) << "the caption still says it cannot act";
    // Switching on needs only the normal and pressed frames. Both exist, so the missing disabled
    // frame no longer matters.
    EXPECT_TRUE(screenkit::setActionable(item, caption, true, look));
    EXPECT_TRUE(frames.shows(item->getSelectedImageNode(), "bt_down_005.png"));
}

}  // namespace
