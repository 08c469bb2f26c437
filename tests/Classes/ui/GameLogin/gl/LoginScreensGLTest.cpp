// The login screens on the toolkit stage with real frames: the server selection screen read
// from the bundle's "ccb/ServiceNewLayer" over a scripted server list (layout, rows, recent
// slots, choosing by a tap through the touch dispatcher, re-entry), the announcement board and
// its cell.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Classes/Singleton.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/ui/GameLogin/ServerManager.h"
#include "Classes/ui/GameLogin/ServiceNewCell.h"
#include "Classes/ui/GameLogin/ServiceNewLayer.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/tips/AnnounceOneCell.h"
#include "Classes/ui/tips/announcements/AnnounceOfLogin.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "extensions/controls/CCScale9Sprite.h"
#include "extensions/scrollview/CCScrollView.h"
#include "extensions/scrollview/CCTableView.h"
#include "tests/support/ArtProbes.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/NotificationRecorder.h"
#include "tests/support/uitoolkit/ToolkitStage.h"

using engine::CCArray;
using engine::CCNode;
using engine::CCPoint;
using engine::CCSize;
using engine::CCUserDefault;

namespace {

// Copies the child pointers in the order the node's child array holds them, without retaining
// them. The board and cell tests below depend on that order, which is the order the children are
// stacked in.
std::vector<CCNode*> childrenOf(CCNode* node) {
    std::vector<CCNode*> nodes;
    // A node without children may return a null array, which gives an empty vector here.
    if (CCArray* children = node->getChildren()) {
        for (unsigned int i = 0; i < children->count(); ++i) nodes.push_back(static_cast<CCNode*>(children->objectAtIndex(i)));
    }
    return nodes;
}

// Matches by substring, so a prefix or suffix the logger adds around the text does not matter.
bool logged(const enginetest::LogCapture& log, const std::string& text) {
    for (const std::string& line : log.lines()) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

// Own user defaults in a scratch folder, a clean server list and cell kind 49 registered.
class LoginStage : public uitoolkittest::ToolkitStage {
protected:
    void SetUp() override { setUpLogin(960); }
    // Takes the height as a parameter because the stage is built here. A derived fixture picks
    // another screen by overriding SetUp alone, as the 1136-point one does.
    void setUpLogin(int height) {
        setUpStage(height);
        // A skip or fatal failure inside setUpStage returns only from that call, so it has to be
        // asked for here before the stage is used.
        if (IsSkipped() || HasFatalFailure()) return;
        // The shared instance may come from an earlier test. Dropping it now, when the fixture
        // members have already set XDG_CONFIG_HOME, makes the next access start from this test's
        // folder.
        CCUserDefault::purgeSharedUserDefault();
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("image/ui/login/login.plist");
        ASSERT_TRUE(ToolkitRegistry::registerCellKind(49, toolkit::loaderOf<ServiceNewCellLoader>,
                                                      toolkit::isA<ServiceNewCell>));
        servers()->removeAllServers();
    }
    // The server list and the user defaults are process-wide, so they are emptied before the stage
    // goes. googletest also runs this after SetUp stopped early, so it must work with nothing set
    // up.
    void TearDown() override {
        servers()->removeAllServers();
        CCUserDefault::purgeSharedUserDefault();
        uitoolkittest::ToolkitStage::TearDown();
    }
    static ServerManager* servers() { return Singleton<ServerManager>::getInstance(); }
    // Servers "1".."count", id "10" x key, open; key 2 recommended.
    static void fillServers(int count) {
        for (int key = 1; key <= count; ++key) {
            // The new object starts with one reference, owned here. The release after addServer
            // leaves the server list as its holder.
            auto* server = new ServerConfig();
            server->listKey = std::to_string(key);
            server->id = std::to_string(10 * key);
            server->name = "server " + std::to_string(key);
            server->ip = "127.0.0.1";
            server->port = "7100";
            server->status = "1";
            // Key 2 is the only recommended one, which the status picture test relies on.
            server->recommended = key == 2;
            servers()->addServer(server);
            server->release();
        }
    }
    // Writes keys[0] to "s1", keys[1] to "s2" and so on, then the count. Slots past the count keep
    // their old text: {"3", "1", "5"} followed by {"4"} leaves "1" in s2 and "5" in s3, so a
    // reader has to stop at lastCount.
    static void setRecent(const std::vector<std::string>& keys) {
        auto* defaults = CCUserDefault::sharedUserDefault();
        for (size_t i = 0; i < keys.size(); ++i) defaults->setStringForKey(("s" + std::to_string(i + 1)).c_str(), keys[i]);
        defaults->setIntegerForKey("lastCount", static_cast<int>(keys.size()));
    }
    // Counts from 1 like the stored keys, while slot() below counts from 0: slot(layer, 0) shows
    // recent(1).
    static std::string recent(int slot) {
        return CCUserDefault::sharedUserDefault()->getStringForKey(("s" + std::to_string(slot)).c_str());
    }
    // The screen read from the bundle and placed on the stage as the login screen places it.
    ServiceNewLayer* openScreen() {
        auto* layer = dynamic_cast<ServiceNewLayer*>(
            GameHelper::createNodeFromCCB("ccb/", "ServiceNewLayer", ServiceNewLayerLoader::loader(), nullptr));
        // Null covers both a failed read and a root node of another type. Callers assert on it
        // before going on.
        if (layer == nullptr) return nullptr;
        layer->setPosition(CCPoint(320, 480));
        scene_->addChild(layer);
        // Frames have to run before the callers measure positions and read table cells.
        step(2);
        return layer;
    }
    // The four slots carry tags 0 to 3 under the recent block's child with tag 1. Nothing is
    // checked for null on the way, so a scene file without these tags crashes the test instead of
    // failing it.
    static CCNode* slot(ServiceNewLayer* layer, int index) {
        return layer->getLastestNode()->getChildByTag(1)->getChildByTag(index);
    }
    // The block's background is its child with tag 0. Without one the result is -1, which matches
    // no expected height, so the comparison fails cleanly.
    static float preferredHeight(CCNode* block) {
        auto* back = dynamic_cast<engine::extension::CCScale9Sprite*>(block->getChildByTag(0));
        return back != nullptr ? back->getPreferredSize().height : -1;
    }
    // Reads the layer's row data and not the table's cells, so rows scrolled out of view are
    // included.
    static std::vector<std::vector<std::string>> rowKeys(ServiceNewLayer* layer) {
        std::vector<std::vector<std::string>> rows;
        for (unsigned int r = 0; r < layer->getRows()->count(); ++r) {
            auto* row = static_cast<CCArray*>(layer->getRows()->objectAtIndex(r));
            std::vector<std::string> keys;
            for (unsigned int i = 0; i < row->count(); ++i) keys.push_back(static_cast<ServerConfig*>(row->objectAtIndex(i))->listKey);
            rows.push_back(keys);
        }
        return rows;
    }

    // The folder is declared before the variable that names it, because configHome reads
    // config.path() when it is built. Destruction runs in reverse, so the folder also outlives the
    // variable.
    enginetest::TempDir config;
    enginetest::ScopedEnv configHome{"XDG_CONFIG_HOME", config.path()};
    uitoolkittest::ScopedToolkitRegistry registry;
};

// The recent block takes 70 points per row of two slots plus 100: three servers need two rows, 240
// points, and one server needs one row, 170. With none the block is hidden and counts as height 0.
TEST_F(LoginStage, RecentBlockFollowsLastCount) {
    fillServers(5);
    struct Case {
        std::vector<std::string> recent;
        bool blockShown;
        float height;
        int shownSlots;
    };
    // The order of the cases matters: the last one runs with s2 and s3 still filled by the case
    // before it, so it also shows that lastCount limits the slots and leftover keys do not.
    const Case cases[] = {
        {{}, false, 0, 0},
        {{"3", "1", "5"}, true, 2 * 70 + 100, 3},
        {{"4"}, true, 70 + 100, 1},
    };
    for (const Case& c : cases) {
        setRecent(c.recent);
        ServiceNewLayer* layer = openScreen();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->getLastestNode()->isVisible(), c.blockShown) << c.recent.size();
        EXPECT_EQ(layer->getLastestHeight(), static_cast<int>(c.height));
        if (c.blockShown) {
            EXPECT_FLOAT_EQ(preferredHeight(layer->getLastestNode()), c.height);
        }
        // All four slots are checked even when the block is hidden, so each slot's own flag must
        // be off and not just its parent's.
        for (int s = 0; s < 4; ++s) EXPECT_EQ(slot(layer, s)->isVisible(), s < c.shownSlots) << c.recent.size() << " slot " << s;
        for (int s = 0; s < c.shownSlots; ++s) {
            auto* zone = dynamic_cast<engine::CCLabelTTF*>(slot(layer, s)->getChildByTag(1));
            ASSERT_NE(zone, nullptr);
            EXPECT_EQ(std::string(zone->getString()), c.recent[static_cast<size_t>(s)] + "区");
        }
        // The full block hangs 20 points under the recent block, or under the top node.
        EXPECT_FLOAT_EQ(layer->getAllNode()->getPositionY(), layer->getTopNode()->getPositionY() - c.height - 20);
        // The next case opens a new screen on the same stage, so this one has to leave first.
        layer->removeFromParent();
    }
}

// Keys run downwards, two to a row, so five servers make three rows with a single key in the last.
// The block is 70 points per row plus 90, here 300.
TEST_F(LoginStage, FullListRowsHoldTheHighestKeysFirst) {
    fillServers(5);
    ServiceNewLayer* layer = openScreen();
    ASSERT_NE(layer, nullptr);
    const std::vector<std::vector<std::string>> expected = {{"5", "4"}, {"3", "2"}, {"1"}};
    EXPECT_EQ(rowKeys(layer), expected);
    EXPECT_FLOAT_EQ(preferredHeight(layer->getAllNode()), 3 * 70 + 90);
    EXPECT_FLOAT_EQ(layer->getAllNode()->getContentSize().height, 3 * 70 + 90);
    // The last row's right half is hidden, its left half shows key 1.
    auto* table = layer->getListHost()->getTableView();
    ASSERT_NE(table, nullptr);
    auto* last = table->cellAtIndex(2);
    ASSERT_NE(last, nullptr);
    // The table's cell is only a wrapper. The row's own node sits inside it under kListCellTag.
    auto* cell = dynamic_cast<ServiceNewCell*>(last->getChildByTag(CCTableViewLayer::kListCellTag));
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->getHalf(0)->isVisible());
    EXPECT_FALSE(cell->getHalf(1)->isVisible());
    EXPECT_EQ(std::string(dynamic_cast<engine::CCLabelTTF*>(cell->getHalf(0)->getChildByTag(2))->getString()), "server 1");
}

// Ten rows would need 10 * 70 + 90 = 790 points, and the screen of this height limits the block to
// 650.
TEST_F(LoginStage, TwentyServersAreCutTo650OnA960PointScreen) {
    fillServers(20);
    ServiceNewLayer* layer = openScreen();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getRows()->count(), 10u);
    EXPECT_FLOAT_EQ(layer->getAllNode()->getContentSize().height, 650);
}

class TallLoginStage : public LoginStage {
protected:
    void SetUp() override { setUpLogin(1136); }
};

// The same ten rows fit uncut here. The top node is expected at 440 plus the 176 points this
// screen has over 960, and the lift must not be applied again on each entry.
TEST_F(TallLoginStage, TwentyServersKeep790OnA1136PointScreenAndTheTopNodeRisesOnce) {
    fillServers(20);
    ServiceNewLayer* layer = openScreen();
    ASSERT_NE(layer, nullptr);
    EXPECT_FLOAT_EQ(layer->getAllNode()->getContentSize().height, 790);
    const float top = layer->getTopNode()->getPositionY();
    EXPECT_FLOAT_EQ(top, 440 + 176);
    // Leaving and entering again does not lift it further.
    layer->retain();
    layer->removeFromParent();
    scene_->addChild(layer);
    layer->release();
    step();
    EXPECT_FLOAT_EQ(layer->getTopNode()->getPositionY(), top);
    // There are no recent servers, so the recent block adds no height and only the 20-point gap
    // remains.
    EXPECT_FLOAT_EQ(layer->getAllNode()->getPositionY(), top - 20);
}

// The chosen key moves to the front, keys that stood before it shift down by one, and the count
// never passes four. With 1, 2, 3, 5 stored, choosing 4 gives 4, 1, 2, 3, and the pushed-out 5
// lands in s5, past lastCount.
TEST_F(LoginStage, ChoosingRotatesTheRecentList) {
    fillServers(6);
    struct Case {
        const char* name;
        std::vector<std::string> before;
        std::string chosen;
        std::vector<std::string> after;  // s1.. up to lastCount
        std::string stale;               // the key past lastCount afterwards
    };
    const Case cases[] = {
        {"the third one", {"1", "2", "3"}, "3", {"3", "1", "2"}, ""},
        {"a new one with four", {"1", "2", "3", "5"}, "4", {"4", "1", "2", "3"}, "5"},
        {"the first choice ever", {}, "2", {"2"}, ""},
        {"the first one again", {"2", "1"}, "2", {"2", "1"}, ""},
        {"a new one with two", {"2", "1"}, "6", {"6", "2", "1"}, ""},
    };
    for (const Case& c : cases) {
        // Slots 1 to 5 are blanked first because setRecent writes only as many as it is given.
        // Otherwise the check of the slot past lastCount could read a key left by the previous
        // case.
        for (int i = 1; i <= 5; ++i) CCUserDefault::sharedUserDefault()->setStringForKey(("s" + std::to_string(i)).c_str(), "");
        setRecent(c.before);
        // A recorder per case, made before the choice, so the count of one covers this choice
        // alone.
        modeltest::NotificationRecorder posts({"UI_SERVICE_CHECKED"});
        ServiceNewLayer::chooseServer(static_cast<ServerConfig*>(servers()->getServerDict()->objectForKey(c.chosen)));
        EXPECT_EQ(posts.entries().size(), 1u) << c.name;
        // Fatal on a mismatch, since the slot checks after it only make sense with the right
        // count.
        ASSERT_EQ(CCUserDefault::sharedUserDefault()->getIntegerForKey("lastCount"), static_cast<int>(c.after.size())) << c.name;
        for (size_t i = 0; i < c.after.size(); ++i) EXPECT_EQ(recent(static_cast<int>(i) + 1), c.after[i]) << c.name << " s" << i + 1;
        EXPECT_EQ(recent(static_cast<int>(c.after.size()) + 1), c.stale) << c.name;
        // "s1id" holds the server's id and not its list key, so choosing key 4 stores "40".
        EXPECT_EQ(CCUserDefault::sharedUserDefault()->getStringForKey("s1id"), std::to_string(10 * std::stoi(c.chosen))) << c.name;
    }
}

TEST_F(LoginStage, ATapOnTheThirdRecentSlotChoosesItsServer) {
    fillServers(5);
    setRecent({"1", "2", "3"});
    CCUserDefault::sharedUserDefault()->setStringForKey("s1", "1");
    ServiceNewLayer* layer = openScreen();
    ASSERT_NE(layer, nullptr);
    // The chosen marker on the first slot only.
    EXPECT_TRUE(slot(layer, 0)->getChildByTag(0)->isVisible());
    EXPECT_FALSE(slot(layer, 1)->getChildByTag(0)->isVisible());
    modeltest::NotificationRecorder posts({"UI_SERVICE_CHECKED"});
    // The tap goes to the slot's own origin turned into screen coordinates, so it passes through
    // the real touch dispatcher and hit test instead of calling the handler.
    const CCPoint at = slot(layer, 2)->convertToWorldSpace(CCPoint(0, 0));
    tap(at.x, at.y);
    step();
    ASSERT_EQ(posts.entries().size(), 1u);
    // The third of 1, 2, 3 moves to the front, giving 3, 1, 2, and the stored id is that of server
    // 3.
    EXPECT_EQ(recent(1), "3");
    EXPECT_EQ(recent(2), "1");
    EXPECT_EQ(recent(3), "2");
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getStringForKey("s1id"), "30");
}

TEST_F(LoginStage, ATapOnARowHalfChoosesItAndADragChoosesNothing) {
    fillServers(7);
    ServiceNewLayer* layer = openScreen();
    ASSERT_NE(layer, nullptr);
    auto* table = layer->getListHost()->getTableView();
    ASSERT_NE(table, nullptr);
    auto* first = dynamic_cast<ServiceNewCell*>(table->cellAtIndex(0)->getChildByTag(CCTableViewLayer::kListCellTag));
    ASSERT_NE(first, nullptr);
    const CCPoint right = first->getHalf(1)->convertToWorldSpace(CCPoint(0, 0));
    modeltest::NotificationRecorder posts({"UI_SERVICE_CHECKED"});
    // A drag that starts on a selectable half and moves 60 points must count as scrolling. The
    // frames after it give a late choice time to show up before the checks.
    drag(right, CCPoint(right.x, right.y + 60), 6);
    step(10);
    EXPECT_EQ(posts.entries().size(), 0u);
    EXPECT_EQ(recent(1), "");
    // The drag may have moved the rows, so the list goes back to an edge and the half's position
    // is worked out again. The point measured before the drag could now lie on another row.
    layer->getListHost()->scrollToEdge(false);
    step(10);
    const CCPoint again = first->getHalf(1)->convertToWorldSpace(CCPoint(0, 0));
    tap(again.x, again.y);
    step();
    ASSERT_EQ(posts.entries().size(), 1u);
    EXPECT_EQ(recent(1), "6");  // the first row holds keys 7 and 6
    EXPECT_EQ(CCUserDefault::sharedUserDefault()->getIntegerForKey("lastCount"), 1);
}

// The demo's picture: seven servers, three recent ("5" chosen, "2", "3"); the marker shows on
// the first recent slot and on server 5's half only, and the status pictures in their colours.
TEST_F(LoginStage, ChosenMarkerAndStatusPicturesOnScreen) {
    fillServers(7);
    auto* closed = static_cast<ServerConfig*>(servers()->getServerDict()->objectForKey(std::string("3")));
    // The status is changed on the listed record before the screen opens, so the rows are built
    // with it.
    closed->status = "2";
    setRecent({"5", "2", "3"});
    CCUserDefault::sharedUserDefault()->setStringForKey("s1", "5");
    ServiceNewLayer* layer = openScreen();
    ASSERT_NE(layer, nullptr);
    step();
    // A point inside a picture, clear of its border and its caption.
    auto spot = [](CCNode* node, float fx, float fy) {
        const CCSize size = node->getContentSize();
        return node->convertToWorldSpace(CCPoint(size.width * fx, size.height * fy));
    };
    // The two vectors run in parallel: keys[i] is the server that halves[i] should show. The
    // recent slots come first, then the row halves.
    std::vector<CCNode*> halves;
    std::vector<std::string> keys;
    for (int s = 0; s < 3; ++s) {
        halves.push_back(slot(layer, s));
        keys.push_back(recent(s + 1));
    }
    auto* table = layer->getListHost()->getTableView();
    for (unsigned int r = 0; r < 4; ++r) {
        auto* cell = dynamic_cast<ServiceNewCell*>(table->cellAtIndex(r)->getChildByTag(CCTableViewLayer::kListCellTag));
        ASSERT_NE(cell, nullptr) << r;
        for (int h = 0; h < 2; ++h) {
            // Seven servers fill three rows and the left half of the fourth, so that row's right
            // half shows no server.
            if (r == 3 && h == 1) continue;
            halves.push_back(cell->getHalf(h));
            // Keys fall by two per row and by one from left to right: row 0 holds 7 and 6, row 1
            // holds 5 and 4, and row 3 holds 1.
            keys.push_back(std::to_string(7 - 2 * static_cast<int>(r) - h));
        }
    }
    int markers = 0;
    for (size_t i = 0; i < halves.size(); ++i) {
        CCNode* marker = halves[i]->getChildByTag(0);
        const bool chosen = keys[i] == "5";
        EXPECT_EQ(marker->isVisible(), chosen) << keys[i];
        if (chosen) {
            ++markers;
            // The chosen server's mark: a tick.
            EXPECT_TRUE(artprobe::expectShapeIn(frame(), marker, "bg_denglu_07.png"));
        }
        // The closed server is tested first, then the recommended one, and the other servers share
        // the open picture.
        const char* status = keys[i] == "3" ? "bg_denglu_06.png" : keys[i] == "2" ? "bg_denglu_04.png" : "bg_denglu_05.png";
        // The status label's colour at its quarter point, clear of its caption.
        const CCPoint p = spot(halves[i]->getChildByTag(6), 0.26f, 0.73f);
        uitoolkittest::expectAssetColorAt(frame(), static_cast<int>(p.x), static_cast<int>(p.y), status, 24);
    }
    // Server 5 appears twice, in the first recent slot and in the left half of the second row, so
    // exactly two markers are due.
    EXPECT_EQ(markers, 2);
}

TEST_F(LoginStage, AnUnboundTopNodeSkipsTheLift) {
    fillServers(1);
    // Made by create() and not read from the scene file, so no node is bound to its members.
    // Entering the stage must then log the missing top node and carry on.
    ServiceNewLayer* layer = ServiceNewLayer::create();
    ASSERT_NE(layer, nullptr);
    // The capture has to exist before the layer enters the scene, since the message may be written
    // during addChild.
    enginetest::LogCapture log;
    scene_->addChild(layer);
    step();
    EXPECT_TRUE(logged(log, "ServiceNewLayer: no top node"));
}

// ---- The announcement cell and board ----

Announce* makeAnnounce(const std::string& title, const std::vector<std::string>& content) {
    auto* record = new Announce();
    // The record is returned without an owner. It lasts only if something retains it, as the array
    // in the board test does.
    record->autorelease();
    record->subject = title;
    record->content = content;
    record->gotopanel = -1;
    return record;
}

// Paragraphs are stacked upwards from y 0, each adding its height and kLineSpacing, and the title
// stands 10 points above the sum. Without content the sum is 0, so the title is at y 10 and the
// cell is 10 points taller than its title.
TEST_F(LoginStage, AnnouncementCellHeightFollowsItsText) {
    const std::string long_text(300, 'w');
    struct Case {
        const char* name;
        std::vector<std::string> content;
    };
    const Case cases[] = {{"no content", {}}, {"one wrapped paragraph", {long_text}}, {"two paragraphs", {"a", "b"}}};
    for (const Case& c : cases) {
        AnnounceOneCell* cell = AnnounceOneCell::create();
        ASSERT_NE(cell, nullptr);
        scene_->addChild(cell);
        cell->setData(1, makeAnnounce("Title", c.content));
        float below = 0;
        for (CCNode* child : childrenOf(cell)) {
            // The title is placed from the finished sum, so it is left out here and checked after
            // the loop.
            if (child == cell->getTitleLabel()) continue;
            EXPECT_FLOAT_EQ(child->getPositionX(), 0) << c.name;
            // The running sum starts at 0, so the child order itself must go from the lowest
            // paragraph to the highest.
            EXPECT_FLOAT_EQ(child->getPositionY(), below) << c.name;
            below += child->getContentSize().height + AnnounceOneCell::kLineSpacing;
        }
        const float title = cell->getTitleLabel()->getContentSize().height;
        EXPECT_GT(title, 0) << c.name;
        // The title's 470-point box spans x 0 to 470 about its centre.
        EXPECT_FLOAT_EQ(cell->getTitleLabel()->getContentSize().width, 470) << c.name;
        EXPECT_FLOAT_EQ(cell->getTitleLabel()->getPositionX(), 235) << c.name;
        EXPECT_FLOAT_EQ(cell->getTitleLabel()->getPositionY(), below + 10) << c.name;
        EXPECT_FLOAT_EQ(cell->getContentSize().width, 470) << c.name;
        EXPECT_FLOAT_EQ(cell->getContentSize().height, below + 10 + title) << c.name;
        cell->removeFromParent();
    }
}

TEST_F(LoginStage, AnnouncementCellWithoutARecordKeepsItsPlaceholder) {
    AnnounceOneCell* cell = AnnounceOneCell::create();
    ASSERT_NE(cell, nullptr);
    cell->setData(1, nullptr);
    // An object of another type has to be turned down just like null: the size stays 0, the title
    // stays at the origin and no record is kept.
    cell->setData(1, CCArray::create());
    EXPECT_FLOAT_EQ(cell->getContentSize().height, 0);
    EXPECT_FLOAT_EQ(cell->getTitleLabel()->getPositionX(), 0);
    EXPECT_FLOAT_EQ(cell->getTitleLabel()->getPositionY(), 0);
    EXPECT_EQ(cell->getShownRecord(), nullptr);
}

TEST_F(LoginStage, BoardShowsTheFirstAnnouncementOnTopAndScrolledToIt) {
    CCArray* list = CCArray::create();
    // The array comes from create() without an owner and must survive the frames run below, so the
    // test holds it until the end.
    list->retain();
    // The long texts make the three cells together taller than the view. In a shorter board the
    // scroll position checked below would prove nothing.
    list->addObject(makeAnnounce("A", {std::string(400, 'a')}));
    list->addObject(makeAnnounce("B", {std::string(400, 'b')}));
    list->addObject(makeAnnounce("C", {std::string(400, 'c')}));
    // The list the login screen's own request keeps for good comes back afterwards.
    engine::CCArray* kept = PersonManager::getInstance()->getLoginAnnouncements();
    PersonManager::getInstance()->setLoginAnnouncements(list);
    // The loader for the nested CommonInfo is passed along, so that node is built as its own class
    // and the board's getInfo() has something to return.
    auto* board = dynamic_cast<AnnounceOfLogin*>(GameHelper::createNodeFromCCB(
        "ccb/", "AnnounceOfLogin", AnnounceOfLoginLoader::loader(), nullptr, "CommonInfo", CommonInfoLoader::loader()));
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->getInfo(), nullptr);
    EXPECT_FLOAT_EQ(board->getInfo()->getPopupSize().width, 610);
    EXPECT_FLOAT_EQ(board->getInfo()->getPopupSize().height, 780);
    board->setPosition(CCPoint(320, 480));
    scene_->addChild(board);
    step();
    // Cells are added from the last record to the first: C is child 0 at y 0, and A is child 2 at
    // the top of the stack.
    auto cells = childrenOf(board->getContainer());
    ASSERT_EQ(cells.size(), 3u);
    auto* a = dynamic_cast<AnnounceOneCell*>(cells[2]);
    auto* c = dynamic_cast<AnnounceOneCell*>(cells[0]);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(a->getShownRecord(), list->objectAtIndex(0));
    EXPECT_EQ(c->getShownRecord(), list->objectAtIndex(2));
    EXPECT_FLOAT_EQ(c->getPositionY(), 0);
    EXPECT_GT(a->getPositionY(), c->getPositionY());
    // Scrolled to the top: the top of A at the top of the 420-point view.
    const CCPoint offset = board->getScrollView()->getContentOffset();
    // The lowest allowed offset shows the top of the content, because it is the view height minus
    // the content height. Content of 1000 points, for example, gives -580, and -580 + 1000 is the
    // view's 420.
    EXPECT_FLOAT_EQ(offset.y, board->getScrollView()->minContainerOffset().y);
    EXPECT_FLOAT_EQ(offset.y + board->getContentHeight(), 420);
    EXPECT_GT(board->getContentHeight(), 420);
    // The board's touches go before the pop-up's own.
    EXPECT_EQ(board->getScrollView()->getTouchPriority(), board->getTouchPriority() - 1);
    PersonManager::getInstance()->setLoginAnnouncements(kept);
    // Closing takes the board out of the scene, which may drop the last other reference. The extra
    // one keeps it alive for the parent check.
    board->retain();
    board->close(nullptr);
    EXPECT_EQ(board->getParent(), nullptr);
    board->release();
    list->release();
}

}  // namespace
