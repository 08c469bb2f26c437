// The toolkit registry: cell kinds and shared pop-ups registered by the screens above the
// toolkit, their refusals, builds read from the test scenes, and the scoped registry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Classes/framework/uiControl/CellKinds.h"
#include "Classes/framework/uiControl/PubilcLoader.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "engine/base/CCArray.h"
#include "tests/support/RunningScene.h"
#include "tests/support/TestSupport.h"
#include "tests/support/uitoolkit/TestCells.h"
#include "tests/support/uitoolkit/UIToolkitTestSupport.h"

using namespace uitoolkittest;

namespace {

// The members are built before SetUp() runs, so the common sheet loads with the scene and the test
// scenes already in place. The scoped registry starts each test with nothing registered.
class Registry : public ::testing::Test {
protected:
    void SetUp() override { loadCommonSheet(); }
    enginetest::RunningScene running;
    ScopedTestScenes scenes;
    ScopedToolkitRegistry registry;
    enginetest::LogCapture log;
};

// A maker that is itself not null passes the check at registration, so its failure shows later,
// when the pop-up is read.
engine::CCNodeLoader* noLoader() {
    return nullptr;
}

TEST_F(Registry, CellKindRefusals) {
    struct Row {
        int kind;
        bool withLoader;
        bool withTest;
        bool accepted;
        const char* line;
    };
    // The order matters: kind 1 has to be accepted first for its second row to be refused as a
    // duplicate. 0 and 51 lie just outside the accepted ends 1 and 50, while 4, 10, 12, 32 and 34
    // are gaps inside that range.
    const Row rows[] = {
        {1, true, true, true, nullptr},
        {35, true, true, true, nullptr},
        {50, true, true, true, nullptr},
        {1, true, true, false, "cell kind 1 registered already"},
        {4, true, true, false, "cell kind 4 is not defined"},
        {10, true, true, false, "cell kind 10 is not defined"},
        {12, true, true, false, "cell kind 12 is not defined"},
        {32, true, true, false, "cell kind 32 is not defined"},
        {34, true, true, false, "cell kind 34 is not defined"},
        {0, true, true, false, "cell kind 0 is not defined"},
        {51, true, true, false, "cell kind 51 is not defined"},
        {-1, true, true, false, "cell kind -1 is not defined"},
        {7, false, true, false, "cell kind 7 without a loader or class test"},
        {7, true, false, false, "cell kind 7 without a loader or class test"},
    };
    for (const Row& row : rows) {
        // Both rows for kind 7 expect the same text, so without clearing the log the second would
        // count two.
        log.clear();
        EXPECT_EQ(ToolkitRegistry::registerCellKind(row.kind,
                                                    row.withLoader ? toolkit::loaderOf<TestCellLoader> : nullptr,
                                                    row.withTest ? toolkit::isA<TestCell> : nullptr),
                  row.accepted)
            << row.kind;
        if (row.line != nullptr) {
            EXPECT_EQ(log.count(row.line), 1u) << row.line;
        }
    }
    EXPECT_TRUE(ToolkitRegistry::hasCellKind(1));
    // A refused registration leaves nothing behind: kind 7 failed twice, once for each missing
    // part.
    EXPECT_FALSE(ToolkitRegistry::hasCellKind(7));
}

TEST_F(Registry, KindTableNamesDefinedKindsAndTheSharedFiles) {
    // Gaps, values outside the range and negative numbers all answer null, so a caller has to test
    // the row before reading it.
    for (int kind : {4, 10, 12, 32, 33, 34, 0, 51, -7}) EXPECT_EQ(cellkinds::row(kind), nullptr) << kind;
    ASSERT_NE(cellkinds::row(24), nullptr);
    EXPECT_STREQ(cellkinds::row(24)->cellClass, "FriendSearchCell");
    EXPECT_STREQ(cellkinds::row(24)->sceneFile, "FriendsCell");
    EXPECT_STREQ(cellkinds::row(26)->cellClass, "RankAwardCell");
    EXPECT_STREQ(cellkinds::row(26)->sceneFile, "LingJiangLayer");
    EXPECT_STREQ(cellkinds::row(49)->sceneFile, "ServiceNewCell");
    int defined = 0;
    for (int kind = cellkinds::kFirst; kind <= cellkinds::kLast; ++kind) {
        const cellkinds::Row* row = cellkinds::row(kind);
        if (row == nullptr) continue;
        ++defined;
        // 24 and 26 are the two kinds read from a file not named after their class; everywhere
        // else the names must match.
        if (kind != 24 && kind != 26) {
            EXPECT_STREQ(row->cellClass, row->sceneFile) << kind;
        }
    }
    // Kinds 1 to 50 less the six gaps 4, 10, 12, 32, 33 and 34 make 44. Defining another kind
    // means changing this number.
    EXPECT_EQ(defined, 44);
}

TEST_F(Registry, BuildsTheRegisteredClassFromTheKindsFileAndCountsIt) {
    ASSERT_TRUE(registerTestCell(7));
    EXPECT_EQ(ToolkitRegistry::buildCount(7), 0);
    TableCell* cell = ToolkitRegistry::buildCell(7);
    ASSERT_NE(dynamic_cast<TestCell*>(cell), nullptr);
    EXPECT_FLOAT_EQ(cell->getContentSize().width, 600);
    // The cast is safe to write as static because the assertion above has already proved the
    // class.
    EXPECT_TRUE(static_cast<TestCell*>(cell)->startedAtZero);
    EXPECT_EQ(ToolkitRegistry::buildCount(7), 1);
    ToolkitRegistry::buildCell(7);
    EXPECT_EQ(ToolkitRegistry::buildCount(7), 2);
    // Counts are kept per kind: two builds of kind 7 leave kind 9 at 0.
    EXPECT_EQ(ToolkitRegistry::buildCount(9), 0);
}

TEST_F(Registry, OneFileServesTwoClassesAndTheTemplateLoaderBuildsItsClass) {
    ASSERT_TRUE(registerTestCell(9));
    ASSERT_TRUE(ToolkitRegistry::registerCellKind(24, toolkit::loaderOf<TestCellAltLoader>, toolkit::isA<TestCellAlt>));
    // The template loader is given the class to build as its argument, so this kind needs no
    // loader class of its own.
    ASSERT_TRUE(ToolkitRegistry::registerCellKind(35, toolkit::loaderOf<engine::extension::PubilcLoader<TestCellAlt>>,
                                                  toolkit::isA<TestCellAlt>));
    TableCell* friends = ToolkitRegistry::buildCell(9);
    TableCell* search = ToolkitRegistry::buildCell(24);
    TableCell* xiaohao = ToolkitRegistry::buildCell(35);
    ASSERT_NE(friends, nullptr);
    // The class comes from the loader registered for the kind, not from the scene file: the same
    // file gives a plain test cell for kind 9 and the other class for kind 24.
    EXPECT_EQ(dynamic_cast<TestCellAlt*>(friends), nullptr);
    EXPECT_NE(dynamic_cast<TestCellAlt*>(search), nullptr);
    EXPECT_NE(dynamic_cast<TestCellAlt*>(xiaohao), nullptr);
}

TEST_F(Registry, NoCellForUndefinedUnregisteredOrWrongRootsLoggedOncePerKind) {
    // Kind 7's file read by a loader of a plain layer, kind 8's by a cell the test refuses.
    ASSERT_TRUE(ToolkitRegistry::registerCellKind(7, toolkit::loaderOf<PlainRootLayerLoader>,
                                                  toolkit::isA<PlainRootLayer>));
    ASSERT_TRUE(ToolkitRegistry::registerCellKind(8, toolkit::loaderOf<TestCellLoader>, toolkit::isA<TestCellAlt>));
    // Five ways to get no cell: 4 and 51 are not defined, 9 is defined but not registered, 7
    // passes its own class test but its root is not a table cell, and 8 builds a cell that its
    // class test refuses. Each is tried twice and must log once.
    for (int kind : {4, 51, 9, 7, 8}) {
        EXPECT_EQ(ToolkitRegistry::buildCell(kind), nullptr) << kind;
        EXPECT_EQ(ToolkitRegistry::buildCell(kind), nullptr) << kind;
        EXPECT_EQ(log.count("cell kind " + std::to_string(kind) + ": no cell class"), 1u) << kind;
        // Failed attempts are not counted as builds.
        EXPECT_EQ(ToolkitRegistry::buildCount(kind), 0) << kind;
    }
}

TEST_F(Registry, PopupRefusalsAndReading) {
    // A registration needs both a loader maker and a class test, and a value within the defined
    // pop-ups; 6 lies outside them. None of the three refusals may leave ItemInfo registered.
    EXPECT_FALSE(ToolkitRegistry::registerPopup(ToolkitPopup::ItemInfo, {toolkit::loaderOf<TestInfoPopupLoader>, nullptr}));
    EXPECT_FALSE(ToolkitRegistry::registerPopup(ToolkitPopup::ItemInfo, {nullptr, toolkit::isA<TestInfoPopup>}));
    EXPECT_FALSE(ToolkitRegistry::registerPopup(static_cast<ToolkitPopup>(6), {toolkit::loaderOf<TestInfoPopupLoader>,
                                                                             toolkit::isA<TestInfoPopup>}));
    EXPECT_FALSE(ToolkitRegistry::hasPopup(ToolkitPopup::ItemInfo));
    ASSERT_TRUE(registerTestPopup(ToolkitPopup::RechargeInfo));
    // The first registration stands, and the second is refused and logged.
    EXPECT_FALSE(registerTestPopup(ToolkitPopup::RechargeInfo));
    EXPECT_EQ(log.count("pop-up RechargeInfo registered already"), 1u);
    EXPECT_TRUE(ToolkitRegistry::hasPopup(ToolkitPopup::RechargeInfo));

    engine::CCNode* popup = ToolkitRegistry::makePopup(ToolkitPopup::RechargeInfo);
    ASSERT_NE(dynamic_cast<TestInfoPopup*>(popup), nullptr);
    // The common frame inside was read with its own loader.
    bool framed = false;
    engine::CCObject* child = nullptr;
    // Looks through the direct children; one CommonInfo among them is enough to set the flag.
    CCARRAY_FOREACH(popup->getChildren(), child) framed |= dynamic_cast<CommonInfo*>(child) != nullptr;
    EXPECT_TRUE(framed);

    // Unregistered, and a loader maker that answers no loader (the read fails).
    EXPECT_EQ(ToolkitRegistry::makePopup(ToolkitPopup::ItemInfo), nullptr);
    EXPECT_EQ(ToolkitRegistry::makePopup(ToolkitPopup::ItemInfo), nullptr);
    EXPECT_EQ(log.count("tip host: no pop-up ItemInfo"), 1u);
    ASSERT_TRUE(ToolkitRegistry::registerPopup(ToolkitPopup::MagicInfoPanel, {noLoader, toolkit::isA<TestInfoPopup>}));
    EXPECT_EQ(ToolkitRegistry::makePopup(ToolkitPopup::MagicInfoPanel), nullptr);
    // A failed read logs the same line as a pop-up that was not registered, so the log alone does
    // not tell the two apart.
    EXPECT_EQ(log.count("tip host: no pop-up MagicInfoPanel"), 1u);
    // A root of another class opens nothing.
    ASSERT_TRUE(ToolkitRegistry::registerPopup(ToolkitPopup::HorseInfo, {toolkit::loaderOf<TestInfoPopupLoader>,
                                                                         toolkit::isA<PlainRootLayer>}));
    // The read itself succeeds here, but the class test refuses the root, and the caller gets null
    // instead of a node of the wrong class.
    EXPECT_EQ(ToolkitRegistry::makePopup(ToolkitPopup::HorseInfo), nullptr);
    // The file name is known without registering the pop-up.
    EXPECT_STREQ(ToolkitRegistry::popupFile(ToolkitPopup::BaseInfoChangeName), "BaseInfoChangeName");
}

TEST_F(Registry, SceneFilesOfEveryRegistration) {
    ASSERT_TRUE(registerTestCell(24));
    ASSERT_TRUE(registerTestPopup(ToolkitPopup::RechargeInfo));
    std::vector<std::string> files = ToolkitRegistry::registeredSceneFiles();
    // Sorted so that the comparison does not depend on the order in which the registry lists its
    // files.
    std::sort(files.begin(), files.end());
    // Kind 24 is listed by its scene file, FriendsCell, and not by its class, FriendSearchCell.
    // The names come back as full paths, with folder and extension.
    EXPECT_EQ(files, (std::vector<std::string>{"ccb/FriendsCell.ccbi", "ccb/RechargeInfo.ccbi"}));
}

TEST(ScopedRegistry, StartsEmptyAndRestoresWhatWasRegistered) {
    // The outer scope separates the test from anything registered earlier and takes its own
    // registrations away at the end.
    ScopedToolkitRegistry outer;
    ASSERT_TRUE(registerTestCell(3));
    ASSERT_TRUE(registerTestPopup(ToolkitPopup::ItemInfo));
    {
        ScopedToolkitRegistry inner;
        EXPECT_FALSE(ToolkitRegistry::hasCellKind(3));
        EXPECT_FALSE(ToolkitRegistry::hasPopup(ToolkitPopup::ItemInfo));
        // Kind 3 can be registered again because the inner scope starts empty; in the outer one it
        // would be refused as a duplicate.
        EXPECT_TRUE(registerTestCell(3));
        EXPECT_TRUE(registerTestCell(5));
    }
    EXPECT_TRUE(ToolkitRegistry::hasCellKind(3));
    // Kind 5 was registered in the inner scope alone and goes with it, while kind 3 and the pop-up
    // are back from the outer one.
    EXPECT_FALSE(ToolkitRegistry::hasCellKind(5));
    EXPECT_TRUE(ToolkitRegistry::hasPopup(ToolkitPopup::ItemInfo));
}

}  // namespace
