// The extended box's value piece with the currency icon, on the real common sheet.
#include <gtest/gtest.h>

#include "Classes/ui/panel/messagebox/MessageBoxEx.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "tests/support/uitoolkit/ToolkitStage.h"

namespace {

class PromptPieces : public uitoolkittest::ToolkitStage {};

TEST_F(PromptPieces, AValueWithTheIconExtendsPastTheIconTenPointsAfterTheLabel) {
    engine::CCNode* plain = MessageBoxEx::createValueLabel("20", false);
    engine::CCNode* value = MessageBoxEx::createValueLabel("20", true);
    ASSERT_EQ(plain->getChildrenCount(), 1u);
    ASSERT_EQ(value->getChildrenCount(), 2u);
    auto* label = static_cast<engine::CCLabelTTF*>(value->getChildren()->objectAtIndex(0));
    auto* icon = static_cast<engine::CCNode*>(value->getChildren()->objectAtIndex(1));
    const float width = label->getContentSize().width;
    EXPECT_FLOAT_EQ(icon->getPositionX(), width + 10);
    EXPECT_FLOAT_EQ(icon->getPositionY(), 0);
    EXPECT_FLOAT_EQ(icon->getAnchorPoint().x, 0);
    EXPECT_FLOAT_EQ(icon->getAnchorPoint().y, 0.5f);
    EXPECT_GT(icon->getContentSize().width, 0);
    EXPECT_FLOAT_EQ(value->getContentSize().width, width + 10 + icon->getContentSize().width);
    EXPECT_FLOAT_EQ(value->getContentSize().height, label->getContentSize().height);
    EXPECT_FLOAT_EQ(plain->getContentSize().width, width);
}

}  // namespace
