// The extended box's value piece with the currency icon, on the real common sheet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/ui/panel/messagebox/DT_MessageEx.h"
#include "Classes/ui/panel/messagebox/MessageBoxEx.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDictionary.h"
#include "engine/labels/CCLabelTTF.h"
#include "tests/support/uitoolkit/ToolkitStage.h"

namespace {

class PromptPieces : public uitoolkittest::ToolkitStage {};

TEST_F(PromptPieces, AValueWithTheIconExtendsPastTheIconTenPointsAfterTheLabel) {
    // Same text without the icon, as the baseline: one child, and a width equal to the label's
    // alone.
    engine::CCNode* plain = MessageBoxEx::createValueLabel("20", false);
    engine::CCNode* value = MessageBoxEx::createValueLabel("20", true);
    ASSERT_EQ(plain->getChildrenCount(), 1u);
    ASSERT_EQ(value->getChildrenCount(), 2u);
    auto* label = static_cast<engine::CCLabelTTF*>(value->getChildren()->objectAtIndex(0));
    auto* icon = static_cast<engine::CCNode*>(value->getChildren()->objectAtIndex(1));
    const float width = label->getContentSize().width;
    // With the anchor at (0, 0.5) the position is the icon's left edge and vertical middle. A
    // label 24 wide and an icon 30 wide put the icon at 34 and make the piece 64 wide.
    EXPECT_FLOAT_EQ(icon->getPositionX(), width + 10);
    EXPECT_FLOAT_EQ(icon->getPositionY(), 0);
    EXPECT_FLOAT_EQ(icon->getAnchorPoint().x, 0);
    EXPECT_FLOAT_EQ(icon->getAnchorPoint().y, 0.5f);
    // An icon whose frame was not found would have no width, and the width sum below would still
    // hold, so this is checked first.
    EXPECT_GT(icon->getContentSize().width, 0);
    EXPECT_FLOAT_EQ(value->getContentSize().width, width + 10 + icon->getContentSize().width);
    EXPECT_FLOAT_EQ(value->getContentSize().height, label->getContentSize().height);
    EXPECT_FLOAT_EQ(plain->getContentSize().width, width);
}

// The values a prompt shows with the currency icon after them: its price, and the revive's
// fixed 50; the VIP prompt has none.
TEST_F(PromptPieces, EachPromptsPricedValuesCarryTheIcon) {
    struct Row {
        int type;
        std::vector<std::string> priced;
    };
    // Types 1 and 7 show the 20 from the data, type 8 shows 50 although its data also says 20, and
    // type 5 expects no priced value.
    for (const Row& row : {Row{1, {"20"}}, Row{5, {}}, Row{7, {"20"}}, Row{8, {"50"}}}) {
        SCOPED_TRACE(row.type);
        MessageBoxEx* box = MessageBoxEx::create();
        ASSERT_NE(box, nullptr);
        scene_->addChild(box);
        box->setType(row.type);
        DT_MessageEx* record = DT_MessageEx::create();
        record->setType(row.type);
        engine::CCDictionary* data = engine::CCDictionary::create();
        // The price goes in under key 9, the same for every type, so only the type can change the
        // outcome.
        data->setObject(engine::CCInteger::create(20), 9);
        record->setData(data);
        box->setMsg(record, row.type, nullptr, false, false);
        std::vector<std::string> priced;
        // The child array may be null when the content node has no children, hence the null test
        // in the loop.
        engine::CCArray* pieces = box->getContentNode()->getChildren();
        for (unsigned i = 0; pieces != nullptr && i < pieces->count(); ++i) {
            auto* piece = static_cast<engine::CCNode*>(pieces->objectAtIndex(i));
            // A priced piece is recognised by its second child, the icon. The label comes first,
            // as the test above establishes, so the cast below relies on that order.
            if (piece->getChildrenCount() < 2) continue;
            priced.push_back(static_cast<engine::CCLabelTTF*>(piece->getChildren()->objectAtIndex(0))->getString());
        }
        EXPECT_EQ(priced, row.priced);
        // Each row builds its own box, so the old one leaves the scene before the next is added.
        box->removeFromParent();
    }
}

}  // namespace
