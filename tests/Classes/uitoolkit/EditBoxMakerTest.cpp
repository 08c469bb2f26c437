// The edit-box factory, GL-free under a running scene with the recording editor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Classes/framework/uiControl/EditBoxMaker.h"
#include "extensions/editbox/CCEditBox.h"
#include "tests/support/RunningScene.h"
#include "tests/support/controls/EditBoxTestSupport.h"

using engine::CCPoint;
using engine::CCSize;

namespace {

// The corner is read through the bounding box, which takes the anchor into account. With the
// anchor at (0, 0) the box grows right and up from the given position, so it covers 100 to 380
// across and 200 to 250 up.
TEST(EditBoxMakerTest, MakesTheGamesBoxWithItsLowerLeftCornerAtThePosition) {
    enginetest::RunningScene running;
    std::vector<std::string> journal;
    controlstest::ScopedRecordingEditBoxes editors(&journal);
    EditBoxMaker maker;
    engine::extension::CCEditBox* box = maker.createEditBox("账号", CCPoint(100, 200), CCSize(280, 50), 20);
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->boundingBox().origin.x, 100);
    EXPECT_FLOAT_EQ(box->boundingBox().origin.y, 200);
    EXPECT_FLOAT_EQ(box->getContentSize().width, 280);
    EXPECT_FLOAT_EQ(box->getContentSize().height, 50);
    EXPECT_EQ(box->getMaxLength(), 20);
    // The recording editor writes each setting it receives as one line. The lines are searched for
    // one by one, so their order does not matter.
    for (const char* line : {"setPlaceHolder 账号", "setMaxLength 20", "setReturnType 1", "setAnchorPoint 0,0"}) {
        EXPECT_NE(std::find(journal.begin(), journal.end(), line), journal.end()) << line;
    }
    // Nothing else set: no font, colour or input flag.
    for (const std::string& line : journal) {
        // A reverse search that starts at 0 can match only at the beginning, so the result is 0
        // exactly when the line starts with that setter's name.
        EXPECT_NE(line.rfind("setFont", 0), 0u) << line;
        EXPECT_NE(line.rfind("setInputFlag", 0), 0u) << line;
    }
}

}  // namespace
