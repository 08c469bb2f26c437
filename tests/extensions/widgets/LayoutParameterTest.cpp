// Layout parameters: clones keep their class and values (never the placed mark) and are new
// objects; copying across kinds copies only the margin.
#include <gtest/gtest.h>

#include "extensions/widgets/LayoutParameter.h"
#include "tests/scene/SceneFixture.h"

using namespace engine::ui;

namespace {

// Adds nothing to the scene set-up it inherits. The tests hold what create() and clone() return as
// plain pointers and never delete it.
class LayoutParameterTest : public scenetest::SceneTest {};

TEST_F(LayoutParameterTest, ClonesKeepTheirClassAndValuesButNotThePlacedMark) {
    LayoutParameter* plain = LayoutParameter::create();
    LinearLayoutParameter* linear = LinearLayoutParameter::create();
    linear->setGravity(kLinearGravityCenterVertical);
    RelativeLayoutParameter* relative = RelativeLayoutParameter::create();
    relative->setAlign(kRelativeAlignBelowCenter);
    relative->setRelativeName("me");
    relative->setRelativeToWidgetName("other");
    relative->setPut(true);
    // The model is held by its base class, so clone() is called through LayoutParameter and must
    // still yield the derived kind.
    struct Row {
        LayoutParameter* model;
        LayoutParameterType type;
    };
    const Row rows[] = {{plain, kLayoutParameterNone},
                        {linear, kLayoutParameterLinear},
                        {relative, kLayoutParameterRelative}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        // The margin is set here, after gravity, align and names, so one check serves all three
        // kinds. Its four values differ, so a swapped pair of sides would show.
        row.model->setMargin(Margin(1, 2, 3, 4));
        LayoutParameter* copy = row.model->clone();
        ASSERT_NE(copy, nullptr);
        EXPECT_NE(copy, row.model);
        EXPECT_EQ(copy->getLayoutType(), row.type);
        EXPECT_TRUE(copy->getMargin().equals(Margin(1, 2, 3, 4)));
        // The row's type picks the cast, not the copy's real class; the dynamic_casts after the
        // loop check that class.
        if (row.type == kLayoutParameterLinear) {
            EXPECT_EQ(static_cast<LinearLayoutParameter*>(copy)->getGravity(), kLinearGravityCenterVertical);
        }
        if (row.type == kLayoutParameterRelative) {
            auto* r = static_cast<RelativeLayoutParameter*>(copy);
            EXPECT_EQ(r->getAlign(), kRelativeAlignBelowCenter);
            EXPECT_STREQ(r->getRelativeName(), "me");
            EXPECT_STREQ(r->getRelativeToWidgetName(), "other");
            // The model was marked with setPut(true) above, so false here means that clone()
            // leaves the mark behind.
            EXPECT_FALSE(r->isPut());
        }
    }
    // getLayoutType() reports a stored kind, which a wrong class could also carry; the cast proves
    // the object itself.
    EXPECT_EQ(dynamic_cast<LinearLayoutParameter*>(linear->clone()) != nullptr, true);
    EXPECT_EQ(dynamic_cast<RelativeLayoutParameter*>(relative->clone()) != nullptr, true);
}

TEST_F(LayoutParameterTest, CopyingAcrossKindsCopiesOnlyTheMargin) {
    LayoutParameter* plain = LayoutParameter::create();
    plain->setMargin(Margin(5, 6, 7, 8));
    LinearLayoutParameter* linear = LinearLayoutParameter::create();
    // A gravity set before the copy would be lost if copyProperties() reset the fields that the
    // source kind lacks.
    linear->setGravity(kLinearGravityRight);
    linear->copyProperties(plain);
    EXPECT_TRUE(linear->getMargin().equals(Margin(5, 6, 7, 8)));
    EXPECT_EQ(linear->getGravity(), kLinearGravityRight);

    RelativeLayoutParameter* relative = RelativeLayoutParameter::create();
    relative->setAlign(kRelativeAlignParentCenter);
    relative->setRelativeName("keep");
    // The margin changes from the (5, 6, 7, 8) copied above, so the next check sees a value that
    // came from this call.
    linear->setMargin(Margin(1, 1, 1, 1));
    relative->copyProperties(linear);
    EXPECT_TRUE(relative->getMargin().equals(Margin(1, 1, 1, 1)));
    EXPECT_EQ(relative->getAlign(), kRelativeAlignParentCenter);
    EXPECT_STREQ(relative->getRelativeName(), "keep");

    // The opposite direction, from relative to linear: the gravity set at the start must still be
    // there after two foreign copies.
    relative->setMargin(Margin(9, 9, 9, 9));
    linear->copyProperties(relative);
    EXPECT_TRUE(linear->getMargin().equals(Margin(9, 9, 9, 9)));
    EXPECT_EQ(linear->getGravity(), kLinearGravityRight);
}

TEST_F(LayoutParameterTest, NamesAreCopiesAndNullIsEmpty) {
    RelativeLayoutParameter* relative = RelativeLayoutParameter::create();
    EXPECT_STREQ(relative->getRelativeName(), "");
    EXPECT_STREQ(relative->getRelativeToWidgetName(), "");
    // A writable array, changed after the call: a parameter that kept the pointer would read "xbc"
    // instead of "abc".
    char name[] = "abc";
    relative->setRelativeName(name);
    name[0] = 'x';
    EXPECT_STREQ(relative->getRelativeName(), "abc");
    // Null follows a real name, so the empty result shows that the old name is cleared and not
    // merely that none was set.
    relative->setRelativeName(nullptr);
    EXPECT_STREQ(relative->getRelativeName(), "");
}

}  // namespace
