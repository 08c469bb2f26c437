// The header's bindings and dots stop the program on a fault of our own scene file or call.
#include <gtest/gtest.h>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/ui/panel/ListHeadLayer/ListHeadLayer.h"
#include "tests/support/RunningScene.h"

namespace {

// The count passed to setTabs has to match this array: four names, four tabs.
const char* const kTabImages[] = {"a.png", "b.png", "c.png", "d.png"};

TEST(ListHeadDeathTest, DotsNeedATabFormAndAnExistingDot) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // A head made without its scene file and without tabs has no node to hold the dots, so the
    // first check stops it before index 0 is even looked up.
    EXPECT_DEATH(
        {
            enginetest::RunningScene running;
            ListHeadLayer::create()->setNoticeIconVisible(0, true);
        },
        "Assert failed: m_checkNode != NULL");
    // Here the tabs exist, so the first check passes. Index 9 lies beyond the four tabs, and the
    // stop comes from the lookup of the dot itself.
    EXPECT_DEATH(
        {
            enginetest::RunningScene running;
            auto* head = dynamic_cast<ListHeadLayer*>(GameHelper::createNodeFromCCB(
                "ccb/", "ListHeadLayer", ListHeadLayerLoader::loader(), nullptr));
            head->setTabs(kTabImages, 4, nullptr, nullptr);
            head->setNoticeIconVisible(9, true);
        },
        "Assert failed: node != NULL");
    // A plain node is not what fourMenu needs, and the message names the member.
    EXPECT_DEATH(
        {
            enginetest::RunningScene running;
            ListHeadLayer* head = ListHeadLayer::create();
            head->onAssignCCBMemberVariable(head, "fourMenu", engine::CCNode::create());
        },
        "Assert failed: fourMenu");
}

}  // namespace
