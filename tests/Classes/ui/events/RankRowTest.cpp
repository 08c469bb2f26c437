// The spending ranking's award row on its own (no screen lists it): its texts, icon and
// quality frame, and its award button, which needs the panel a screen gives it.
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/model/ActivityRecords.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/ui/panel/activitys/XiaohaoAward.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/Classes/ui/events/EventsFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/NotificationRecorder.h"

namespace {

using eventstest::EventsFixture;

// Builds one ranking record with its two texts and the award string. It is autoreleased, so a
// caller that needs it beyond the current frame must let something retain it, as the entries array
// does.
xiaohaoawardData* rankEntry(int rank, const std::string& award) {
    auto* entry = new xiaohaoawardData();
    entry->rankText = "第" + std::to_string(rank) + "名";
    entry->awardText = "奖励：" + award;
    entry->awardStr = award;
    entry->autorelease();
    return entry;
}

// Stands in for the missing screen: a panel in the running scene holds a table host, and the host
// creates rows of kind 35 from the entries. The tests get the row from the table, so it is built
// and filled the way a real list would do it.
class RankRow : public EventsFixture {
protected:
    void SetUp() override {
        // The base set-up comes first, because the panel is added to the running scene below.
        EventsFixture::SetUp();
        panel_ = panelCreate<PanelCell>();
        ASSERT_NE(panel_, nullptr);
        panel_->setScrollView(nullptr, engine::CCRect(0, 0, 640, 960));
        panel_->setPosition(engine::CCPoint(320, 480));
        host_ = CCTableViewLayer::create();
        host_->setTableInfo(engine::CCSize(640, 600), engine::CCPoint(-320, -300), engine::CCSize(640, 100),
                            35);
        panel_->addChild(host_);
        engine::CCDirector::sharedDirector()->getRunningScene()->addChild(panel_, 100);
        entries_ = engine::CCArray::create();
        // create() returns an autoreleased array, so it is retained here and released in TearDown.
        entries_->retain();
    }
    void TearDown() override {
        // The panel goes first and takes the host and its rows with it. Only then are the records
        // released, and the base fixture is torn down last.
        panel_->removeFromParentAndCleanup(true);
        entries_->release();
        EventsFixture::TearDown();
    }
    // Refills the one array, ranks the awards from 1 by their position, reloads the table and
    // returns the first row's cell, or null if there is none.
    XiaohaoAwardCell* show(const std::vector<std::string>& awards) {
        entries_->removeAllObjects();
        for (size_t i = 0; i < awards.size(); ++i)
            entries_->addObject(rankEntry(static_cast<int>(i) + 1, awards[i]));
        host_->reloadTable(entries_, 35, false);
        step();
        return screenstest::cellAt<XiaohaoAwardCell>(host_, 0);
    }
    PanelCell* panel_ = nullptr;
    CCTableViewLayer* host_ = nullptr;
    engine::CCArray* entries_ = nullptr;
};

TEST_F(RankRow, ShowsTheRanksTitleTheAwardsDescriptionIconAndQuality) {
    // The icon frame exists as long as this object does, so it has to be created before the row is
    // filled.
    screenstest::ScopedFrames icons({"equip30012_b.png"}, {});
    XiaohaoAwardCell* row = show({"5:30012:1"});
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->rankLabel()->getString(), "第1名");
    EXPECT_STREQ(row->descriptionLabel()->getString(), "奖励：5:30012:1");
    ASSERT_NE(row->award(), nullptr);
    EXPECT_TRUE(eventstest::showsFrame(row->infoButton()->getNormalImageNode(), row->award()->image.c_str()));
    // The frame number is the quality, capped at 5, plus 20: quality 4 gives bg_024.png, and a
    // quality of 7 would give bg_025.png.
    EXPECT_TRUE(eventstest::showsFrame(
        row->qualityFrame(),
        ("bg_0" + std::to_string(std::min(std::atoi(row->award()->quality.c_str()), 5) + 20) + ".png")
            .c_str()));
}

TEST_F(RankRow, AnIconFrameNotLoadedKeepsTheButtonsImageAndTheQualityFrameIsStillSet) {
    XiaohaoAwardCell* row = nullptr;
    engine::CCNode* before = nullptr;
    {
        // The inner block ends the life of the icon frame, while the row and its image node,
        // declared outside, are used further on.
        screenstest::ScopedFrames icons({"equip30012_b.png"}, {});
        row = show({"5:30012:1"});
        ASSERT_NE(row, nullptr);
        before = row->infoButton()->getNormalImageNode();
    }
    // The frame is gone: a row showing the award again keeps the image it has.
    row->qualityFrame()->setDisplayFrame(
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("bg_020.png"));
    // The same cell is filled again directly, without a reload. The frame was set to bg_020 by
    // hand just before, so finding bg_024 proves that the update sets the quality even when the
    // icon is missing.
    row->updateCell(rankEntry(2, "5:30012:1"));
    EXPECT_EQ(row->infoButton()->getNormalImageNode(), before);
    EXPECT_STREQ(row->rankLabel()->getString(), "第2名");
    EXPECT_TRUE(eventstest::showsFrame(row->qualityFrame(), "bg_024.png")) << "quality 4";
}

TEST_F(RankRow, WithoutAPanelTheAwardButtonOpensNothingAndSaysWhy) {
    XiaohaoAwardCell* row = show({"5:30012:1"});
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getPanel(), nullptr) << "the list host gives kind 35 no panel";
    modeltest::NotificationRecorder shown({"UIShowTemplateEquipeInfo"});
    enginetest::LogCapture log;
    // The press itself succeeds, so the button stays live without a panel and the handler is what
    // stops, leaving its log line.
    EXPECT_TRUE(screenstest::press(row->infoButton()));
    EXPECT_TRUE(shown.entries().empty());
    EXPECT_EQ(log.count("no panel shows this row"), 1u);
}

TEST_F(RankRow, WithItsPanelEachAwardTypeOpensItsInformationOrNothing) {
    // Each award string is paired with whether its type opens a window; type 11 is the one that
    // opens nothing.
    const std::pair<const char*, bool> awards[] = {
        {"2:10001:5", true}, {"3:20001:1", true},  {"5:30012:1", true},  {"7:40016:2", true},
        {"8:60001:1", true}, {"10:10002:1", true}, {"11:40001:9", false}};
    for (const auto& [award, opens] : awards) {
        SCOPED_TRACE(award);
        XiaohaoAwardCell* row = show({award});
        ASSERT_NE(row, nullptr);
        // Set again in each round, because show() reloads the table and the host gives its rows no
        // panel.
        row->setPanel(panel_);
        // All the information posts are recorded together, so a count of 1 also rules out a second
        // window opening for the same press.
        modeltest::NotificationRecorder shown({"UIShowNPCInfo", "UIShowTemplateMagicInfo",
                                               "UIShowTemplateEquipeInfo", "UIShowTemplateItemInfo",
                                               "UIVIPAwardList", "UIShowTemplateHorseInfo"});
        enginetest::LogCapture log;
        EXPECT_TRUE(screenstest::press(row->infoButton()));
        EXPECT_EQ(shown.entries().size(), opens ? 1u : 0u);
        EXPECT_EQ(log.count("按下了详细信息按钮"), 1u) << "logged whether or not anything opens";
    }
}

TEST_F(RankRow, ItsMenuTakesTouchesAheadOfTheRows) {
    XiaohaoAwardCell* row = show({"5:30012:1"});
    ASSERT_NE(row, nullptr);
    // Compares with the named constant, so the order relative to the rows depends on the values
    // kept in TouchPriorities.h.
    EXPECT_EQ(row->menu()->getTouchPriority(), touchprio::kRankAwardMenu);
}

}  // namespace
