// The event hub's road in one process (roadtest::RoadTest: the real delegate and root layer with
// wireGameServices(), the build's bundle, the loopback account server and the scripted game
// server with every word the tool answers): tests/data/activity/activity.script with the
// screens' accounts file.  Its screenshots are checked for the figures they show: the treasure
// bowl's level-up costs its ingots and brings its win into the purse and onto the top bar, and
// a claimed top-up milestone brings its ingots and items.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Item.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/road/Figures.h"
#include "tests/support/road/RoadFixture.h"
#include "tools/account-server/EventReplies.h"
#include "tools/account-server/GameReplies.h"
#include "tools/screen-replies/EventBodies.h"

namespace {

std::string readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class EventsRoad : public roadtest::RoadTest {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(accountloop::parseAccountLines(readAll(EVENTS_ACCOUNTS), &accountLines, &error)) << error;
        for (const accountloop::AccountLine& line : accountLines) secrets.push_back(line.account.password);
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(accountloop::addGameReplies(*game, battlesim::Lie::None,
                                                [this](const std::string& line) { serverLine(line); }));
    }
    accountloop::GameCharacter veteran() { return *game->character("veteran"); }
};

TEST_F(EventsRoad, TheBowlAndTheMilestoneBringTheirIngotsToThePurseAndTheBar) {
    modeltest::NotificationRecorder awardsShown({"UIGetAwardRemind"});
    std::map<std::string, bool> shots;
    const accountloop::GameCharacter seed = veteran();
    const eventbodies::pb::JubaopenStatus bowl = eventbodies::sampleBowl();
    playScript(EVENTS_ROAD_SCRIPT, 900, [&](const std::string& path) {
        SCOPED_TRACE(path);
        shots[path] = true;
        if (path == "activity-1-gift.png") {
            roadtest::expectFiguresShown(veteran(), "on the gift page");
            EXPECT_EQ(veteran().dollar, seed.dollar);
        } else if (path == "activity-4-bowl.png") {
            // The level's cost paid, the win the box announces in the purse, on the bar.
            const accountloop::GameCharacter now = veteran();
            EXPECT_EQ(now.dollar, seed.dollar - bowl.coin() + eventbodies::kSampleWin) << runLog();
            EXPECT_EQ(now.bowlLevel, bowl.level() + 1);
            roadtest::expectFiguresShown(now, "after the bowl");
        } else if (path == "activity-2-awards.png") {
            // The 500 milestone: 88 ingots (the item table's ingot item), ten pills and a sword.
            const accountloop::GameCharacter now = veteran();
            EXPECT_EQ(now.dollar, seed.dollar - bowl.coin() + eventbodies::kSampleWin + 88) << runLog();
            roadtest::expectFiguresShown(now, "after the milestone");
            Person* player = PersonManager::getInstance()->getPerson();
            sClient::Item* pills = player->findItemByTemplateId("40013");
            ASSERT_NE(pills, nullptr);
            const accountloop::GameItem* held = nullptr;
            for (const accountloop::GameItem& item : now.items) {
                if (item.templateId == 40013) held = &item;
            }
            ASSERT_NE(held, nullptr);
            EXPECT_EQ(pills->count, std::to_string(held->count));
        }
    });
    if (HasFatalFailure()) return;
    for (const char* name : {"activity-1-gift.png", "activity-3-vipshop.png", "activity-4-bowl.png",
                             "activity-5-collection.png", "activity-2-awards.png"}) {
        EXPECT_TRUE(shots[name]) << name;
    }
    tokens.push_back(GameInfo::getInstance()->getLoginToken());
    // The milestone's award list shows what the server gave, item and count.
    std::vector<std::vector<std::string>> shown;
    for (const modeltest::NotificationRecorder::Entry& entry : awardsShown.entries()) {
        auto* list = dynamic_cast<engine::CCArray*>(entry.object);
        for (unsigned i = 0; list != nullptr && i < list->count(); ++i) {
            auto* award = dynamic_cast<AwardData*>(list->objectAtIndex(i));
            if (award != nullptr) shown.push_back({std::to_string(award->type), award->id, award->count});
        }
    }
    EXPECT_EQ(shown, (std::vector<std::vector<std::string>>{{"7", "40002", "88"}, {"7", "40013", "10"}, {"5", "30012", "1"}}));
}

}  // namespace
