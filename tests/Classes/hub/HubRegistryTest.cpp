// The hub's registry and factories, GL-free: the build table, the refusals, the two factory
// shapes (create() and loaders read from scene files), the pop-up kinds with and without the
// common frame, and the family table.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Classes/HubRegistry.h"
#include "Classes/PanelFactory.h"
#include "Classes/PanelType.h"
#include "engine/layers/CCLayer.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "tests/support/BundleFixture.h"
#include "engine/touch/CCTouch.h"
#include "tests/support/TestSupport.h"
#include "tests/support/hub/HubTestSupport.h"
#include "tests/support/scenefile/SceneFileTestSupport.h"

namespace {

using namespace engine;

// The registry and the switches of TestPanel are static and outlive a test. They are therefore
// reset on both sides: before, against leftovers of other suites, and after, so that nothing
// registered here stays behind.
class HubRegistryTest : public enginetest::BundleFixture {
protected:
    void SetUp() override {
        // The base class comes first here and last in TearDown, so the bundle is there for as long
        // as the registry is in use.
        BundleFixture::SetUp();
        scenefiletest::prepareReaderSingletons();
        HubRegistry::clearAll();
        hubtest::clearEvents();
        hubtest::TestPanel::drawsColour() = false;
        // -1 is no panel type, so no panel is told to fail its init.
        hubtest::TestPanel::failingType() = -1;
    }
    void TearDown() override {
        // Panels and nodes waiting in the pool are destroyed first, before the registry is emptied
        // and the base fixture torn down.
        enginetest::drainPool();
        HubRegistry::clearAll();
        // The colour switch goes back to true, not to the false used in this suite, because tests
        // elsewhere share it.
        hubtest::TestPanel::drawsColour() = true;
        hubtest::TestPanel::failingType() = -1;
        BundleFixture::TearDown();
    }
};

// A free function, so that its address fits the loader member of the maker structs. It makes a
// plain layer, which is no panel; some tests below rely on that.
CCNodeLoader* plainLayerLoader() {
    return CCLayerLoader::loader();
}

TEST_F(HubRegistryTest, BuildTableKindsNamesAndOwners) {
    struct Row {
        int type;
        PanelBuild kind;
        const char* scene;
        bool hubIsOwner;
    };
    // 11 and 25 lie inside the range but have no panel. -1 and 29 lie outside it, and buildRow
    // must answer them with a None row too instead of indexing past the table.
    const Row rows[] = {
        {0, PanelBuild::SceneFile, "MainInterface", true},
        {1, PanelBuild::SceneFile, "diziListLayer", true},
        {2, PanelBuild::Create, nullptr, false},
        {10, PanelBuild::Create, nullptr, false},
        {11, PanelBuild::None, nullptr, false},
        {12, PanelBuild::Create, nullptr, false},
        {16, PanelBuild::SceneFile, "LiudaoLayer", true},
        {17, PanelBuild::SceneFile, "TempleRun", false},
        {18, PanelBuild::Create, nullptr, false},
        {19, PanelBuild::SceneFile, "MagicLevelUpPanel", false},
        {20, PanelBuild::SceneFile, "XianyouAdvancePanel", false},
        {21, PanelBuild::SceneFile, "HuashenPanel", false},
        {22, PanelBuild::SceneFile, "XianyouSalvationPanel", false},
        {23, PanelBuild::SceneFile, "XianyouCombinePanel", false},
        {24, PanelBuild::Create, nullptr, false},
        {25, PanelBuild::None, nullptr, false},
        {26, PanelBuild::Create, nullptr, false},
        {28, PanelBuild::Create, nullptr, false},
        {29, PanelBuild::None, nullptr, false},
        {-1, PanelBuild::None, nullptr, false},
    };
    for (const Row& row : rows) {
        const PanelBuildRow& got = HubRegistry::buildRow(row.type);
        EXPECT_EQ(got.kind, row.kind) << row.type;
        EXPECT_EQ(got.hubIsOwner, row.hubIsOwner) << row.type;
        // The scene name is compared just for scene-file types; the others carry null here, and
        // their name in the table is left open.
        if (row.scene != nullptr) {
            EXPECT_STREQ(got.sceneName, row.scene) << row.type;
        }
    }
}

TEST_F(HubRegistryTest, PanelRegistrationsAreRefusedForTheWrongKindNoPanelRangeAndTwice) {
    // A maker must have exactly one of its two members set, and it must be the one the build table
    // asks for. The four makers cover each member alone, both and neither.
    PanelMaker byCreate;
    byCreate.create = hubtest::panelCreator(2);
    PanelMaker byLoader;
    byLoader.loader = &plainLayerLoader;
    PanelMaker both = byCreate;
    both.loader = &plainLayerLoader;
    PanelMaker none;

    struct Case {
        int type;
        PanelMaker maker;
        bool accepted;
        const char* why;
    };
    // The order counts, since the registry is not cleared between cases. The refused attempts on
    // type 2 must leave it free, the first byCreate then takes it, and the same call repeated is
    // refused as a second registration.
    const Case cases[] = {
        {2, byLoader, false, "a loader for a create() type"},
        {0, byCreate, false, "create() for a scene-file type"},
        {2, both, false, "both members"},
        {2, none, false, "no member"},
        {11, byCreate, false, "11 has no panel"},
        {25, byCreate, false, "25 has no panel"},
        {29, byCreate, false, "out of range"},
        {-1, byCreate, false, "negative"},
        {2, byCreate, true, "the right kind"},
        {2, byCreate, false, "a second registration"},
        {0, byLoader, true, "a loader for a scene-file type"},
    };
    for (const Case& c : cases) {
        enginetest::LogCapture log;
        EXPECT_EQ(HubRegistry::registerPanel(c.type, c.maker), c.accepted) << c.why;
        // A refusal writes one line to the log and an accepted registration none. The capture is
        // new for each case, so the lines do not add up.
        EXPECT_EQ(log.count("refused"), c.accepted ? 0u : 1u) << c.why;
    }
    EXPECT_TRUE(HubRegistry::hasPanel(2));
    EXPECT_TRUE(HubRegistry::hasPanel(0));
    EXPECT_FALSE(HubRegistry::hasPanel(3));
}

TEST_F(HubRegistryTest, PopupRegistrationsFollowTheirKinds) {
    PopupMaker byCreate;
    byCreate.create = &hubtest::RecordingCard::create;
    PopupMaker byLoader;
    byLoader.loader = &plainLayerLoader;
    enginetest::LogCapture log;
    EXPECT_FALSE(HubRegistry::registerPopup(PopupKind::AwardList, byCreate)) << "a file kind";
    EXPECT_FALSE(HubRegistry::registerPopup(PopupKind::Card, byLoader)) << "a create() kind";
    // The count, cast to the enum, is the first value past the known kinds.
    EXPECT_FALSE(HubRegistry::registerPopup(static_cast<PopupKind>(kPopupKindCount), byCreate)) << "unknown";
    EXPECT_TRUE(HubRegistry::registerPopup(PopupKind::Card, byCreate));
    EXPECT_FALSE(HubRegistry::registerPopup(PopupKind::Card, byCreate)) << "twice";
    // The four refusals are the wrong member for a file kind, the wrong member for a create()
    // kind, the unknown kind and the repeat.
    EXPECT_EQ(log.count("refused"), 4u);
    EXPECT_STREQ(HubRegistry::popupFile(PopupKind::AwardList), "CommonInfo");
    EXPECT_FALSE(HubRegistry::popupWithCommonFrame(PopupKind::AwardList));
    EXPECT_TRUE(HubRegistry::popupWithCommonFrame(PopupKind::SingleAward));
    EXPECT_FALSE(HubRegistry::popupWithCommonFrame(PopupKind::LevelUpAward));
    // A kind made by create() has no file and answers with empty text, not null, so callers may
    // compare the result directly.
    EXPECT_STREQ(HubRegistry::popupFile(PopupKind::Card), "");
}

TEST_F(HubRegistryTest, CreateTypesMakeTheirPanelAndAFailedInitDestroysOnce) {
    ASSERT_TRUE(hubtest::registerTestPanel(2));
    ASSERT_TRUE(hubtest::registerTestPanel(3));
    CCPanel* panel = HubRegistry::makePanel(2, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getPanelType(), 2);

    hubtest::clearEvents();
    // The failure is tied to type 3, so registering both types beforehand does no harm and type 2
    // was made normally.
    hubtest::TestPanel::failingType() = 3;
    EXPECT_EQ(HubRegistry::makePanel(3, nullptr), nullptr);
    // No pool is drained between the call and this check, so the failed panel is destroyed within
    // makePanel. A second release would show as another "destroy 3".
    EXPECT_EQ(hubtest::events(), (std::vector<std::string>{"init 3", "destroy 3"}));
    EXPECT_EQ(HubRegistry::makePanel(4, nullptr), nullptr) << "not registered";
    EXPECT_EQ(HubRegistry::makePanel(11, nullptr), nullptr) << "no panel";
}

// A test's own panel takes a wired type's place once the wired one is forgotten.
TEST_F(HubRegistryTest, AForgottenTypeTakesAnotherPanel) {
    ASSERT_TRUE(hubtest::registerTestPanel(2));
    // A taken type is not overwritten; forgetPanel has to free it before another maker is
    // accepted.
    EXPECT_FALSE(hubtest::registerTestPanel(2)) << "taken";
    HubRegistry::forgetPanel(2);
    EXPECT_FALSE(HubRegistry::hasPanel(2));
    EXPECT_TRUE(hubtest::registerTestPanel(2));
    // -1 and 29 lie just outside the types 0 to 28. Forgetting them must neither touch a
    // neighbouring slot nor remove type 2.
    HubRegistry::forgetPanel(-1);
    HubRegistry::forgetPanel(29);
    EXPECT_TRUE(HubRegistry::hasPanel(2)) << "out of range forgets nothing";
}

TEST_F(HubRegistryTest, SceneTypesReadTheirFileThroughTheLoaderUnderItsName) {
    ASSERT_TRUE(hubtest::registerTestPanel(1));
    // Registration does not look for the scene file; its absence shows up when the panel is made,
    // as a null result.
    EXPECT_EQ(HubRegistry::makePanel(1, nullptr), nullptr) << "no file yet";
    hubtest::writePanelScene(bundle.path(), 1);
    CCPanel* first = HubRegistry::makePanel(1, nullptr);
    CCPanel* second = HubRegistry::makePanel(1, nullptr);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second) << "each read makes its own panel";
    // The loader is found by the name in the build table, "diziListLayer", which differs from the
    // class name, so the type proves that the right class was made.
    EXPECT_EQ(first->getPanelType(), 1) << "\"diziListLayer\" yields the type-1 class";

    // The file is there and has just been read twice, so the null can only come from the failing
    // init.
    hubtest::TestPanel::failingType() = 1;
    EXPECT_EQ(HubRegistry::makePanel(1, nullptr), nullptr) << "the loader answers null when init fails";
}

TEST_F(HubRegistryTest, AFileRootThatIsNoPanelCountsAsNone) {
    PanelMaker maker;
    maker.loader = &plainLayerLoader;
    // Registering succeeds because the maker is judged by its kind, not by what it will produce.
    // The mismatch comes out in makePanel, which answers null for a root that is no panel.
    ASSERT_TRUE(HubRegistry::registerPanel(0, maker));
    hubtest::writePanelScene(bundle.path(), 0);
    EXPECT_EQ(HubRegistry::makePanel(0, nullptr), nullptr);
}

TEST_F(HubRegistryTest, CommonInfoYieldsTheAwardListAndFramedKindsNeedTheCommonLoader) {
    PopupMaker single;
    single.loader = &plainLayerLoader;
    ASSERT_TRUE(HubRegistry::registerPopup(PopupKind::SingleAward, single));
    hubtest::writePopupScene(bundle.path(), PopupKind::SingleAward);
    // The loader and the file are both in place; what fails is the common frame this kind needs.
    // Once the frame loader is registered, the same call succeeds.
    EXPECT_EQ(HubRegistry::makePopup(PopupKind::SingleAward), nullptr) << "no common frame loader";
    HubRegistry::registerCommonFrameLoader(&plainLayerLoader);
    EXPECT_NE(HubRegistry::makePopup(PopupKind::SingleAward), nullptr);

    // Frees SingleAward, which is taken by now, so that the recording pop-ups are registered on an
    // empty registry.
    HubRegistry::clearAll();
    hubtest::registerRecordingPopups();
    hubtest::writePopupScene(bundle.path(), PopupKind::AwardList);
    CCNode* list = HubRegistry::makePopup(PopupKind::AwardList);
    EXPECT_NE(dynamic_cast<hubtest::RecordingAwardList*>(list), nullptr);
    // The list must also be reachable through the AwardListPort interface, not just as its
    // concrete class.
    EXPECT_NE(dynamic_cast<AwardListPort*>(list), nullptr);
    EXPECT_NE(HubRegistry::makePopup(PopupKind::Card), nullptr);
    EXPECT_EQ(HubRegistry::makePopup(PopupKind::NpcInfo), nullptr) << "its file is missing";
}

TEST_F(HubRegistryTest, ConstructedPanelsStartWithEmptyTextsAndNullPointers) {
    // Built directly, without factory or init, so the checks see what the constructor alone leaves
    // behind.
    hubtest::TestPanel panel(15);
    EXPECT_TRUE(panel.firstText.empty());
    EXPECT_TRUE(panel.secondText.empty());
    EXPECT_EQ(panel.heldNode, nullptr);
    EXPECT_EQ(panel.heldObject, nullptr);
    EXPECT_EQ(panel.getPanelType(), 15);
}

TEST_F(HubRegistryTest, PanelTouchLogsTheTypesName) {
    hubtest::TestPanel panel(16);
    engine::CCTouch touch;
    enginetest::LogCapture log;
    EXPECT_FALSE(panel.ccTouchBegan(&touch, nullptr));  // a test panel claims nothing
    // The index into PanelTypeNames is the panel type itself, so a change in the order of the
    // names would change what is logged for type 16.
    EXPECT_EQ(log.count(std::string("panelName==") + PanelTypeNames[16]), 1u);
}

TEST(PanelFamilyTest, ThirtyNineClassesSixteenLoadersAndTheThreeRenamedOnes) {
    int loaders = 0;
    std::set<std::string> names;
    for (const panelfamily::Row& row : panelfamily::kRows) {
        // insert reports false for a name already in the set, so a class listed twice fails here
        // under its own name and not just in the total of 39.
        EXPECT_TRUE(names.insert(row.className).second) << row.className;
        // A class made by a loader needs both the loader's name and the name it is registered
        // under. The other classes must have no loader name.
        if (row.madeBy == panelfamily::MadeBy::Loader) {
            ++loaders;
            ASSERT_NE(row.loaderName, nullptr) << row.className;
            ASSERT_NE(row.registeredName, nullptr) << row.className;
        } else {
            EXPECT_EQ(row.loaderName, nullptr) << row.className;
        }
    }
    EXPECT_EQ(names.size(), 39u);
    EXPECT_EQ(loaders, panelfamily::kLoaderCount);
    struct Renamed {
        const char* cls;
        const char* loader;
        const char* name;
    };
    // In these three the registered name differs from the class name, and RenwuPanel's loader is
    // spelled "RenwusPanelLoader" as well. Neither name can be worked out from the class, so all
    // three are stored in the table.
    for (const Renamed& r : {Renamed{"RenwuPanel", "RenwusPanelLoader", "diziListLayer"},
                             Renamed{"MagicNewLvUpPanel", "MagicNewLvUpPanelLoader", "MagicLevelUpPanel"},
                             Renamed{"AwardInfoAll", "AwardInfoAllLoader", "CommonInfo"}}) {
        const panelfamily::Row* row = panelfamily::find(r.cls);
        ASSERT_NE(row, nullptr) << r.cls;
        EXPECT_STREQ(row->loaderName, r.loader);
        EXPECT_STREQ(row->registeredName, r.name);
    }
    EXPECT_EQ(panelfamily::find("HorsePanel")->construction, panelfamily::Construction::Implicit);
    EXPECT_EQ(panelfamily::find("PKPanel")->construction, panelfamily::Construction::Own);
    EXPECT_TRUE(panelfamily::find("NPCInfo")->withCommonFrame);
    EXPECT_FALSE(panelfamily::find("LvUpAwardPanel")->withCommonFrame);
    // An unknown class gives null, so the result has to be checked before it is used unless the
    // name is known to be in the table.
    EXPECT_EQ(panelfamily::find("Nothing"), nullptr);
}

TEST(PanelFamilyTest, SceneFileTypesAgreeWithTheFamilyTable) {
    // Every scene-file type of the build table reads the file its class's loader is
    // registered under.
    const struct {
        // The pairs tie together two tables kept separately, the build table by type and the
        // family table by class. Renaming a scene file means changing both, or the comparison of
        // the two texts below fails.
        int type;
        const char* cls;
    } pairs[] = {{0, "MainInterface"}, {1, "RenwuPanel"}, {16, "LiudaoLayer"}, {17, "TempleRun"},
                 {19, "MagicNewLvUpPanel"}, {20, "XianyouAdvancePanel"}, {21, "HuashenPanel"},
                 {22, "XianyouSalvationPanel"}, {23, "XianyouCombinePanel"}};
    for (const auto& p : pairs) {
        const panelfamily::Row* row = panelfamily::find(p.cls);
        ASSERT_NE(row, nullptr) << p.cls;
        EXPECT_STREQ(HubRegistry::buildRow(p.type).sceneName, row->registeredName) << p.cls;
    }
}

}  // namespace
