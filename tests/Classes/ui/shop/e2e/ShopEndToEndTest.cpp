// The shop screens at the end of the road, in one process (roadtest::RoadTest: the real
// delegate and root layer with wireGameServices(), the build's bundle, the loopback account
// server and the scripted game server with its shop replies).  The committed road script logs
// "veteran" in, draws a companion for free and sees its card, buys with a typed count (too much
// first), opens ten chests from the bag and asks for the ten-draw it cannot pay; each
// screenshot line is checked on its frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/Cards/BuyItemInfo.h"
#include "Classes/ui/panel/Cards/CardInfo.h"
#include "Classes/ui/panel/Cards/CardsCell.h"
#include "Classes/ui/panel/Cards/CardsPanel.h"
#include "Classes/ui/panel/Cards/ShilianchouLayer.h"
#include "Classes/ui/panel/bag/BagOpen.h"
#include "Classes/ui/panel/bag/BagPanel.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/support/CCNotificationCenter.h"
#include "tests/support/road/Figures.h"
#include "tests/support/road/RoadFixture.h"
#include "tools/account-server/ShopReplies.h"

namespace {

using roadtest::inkInside;

// Plays one committed script through the whole game against a scripted server and checks three
// things in turn: the screen at each screenshot, the commands sent, and the client's records
// against the server's. State carries over from step to step: 10000 coins become 1000 after the
// purchase and 5000 after the chests, so reordering the script changes the expected figures. The
// account file is read before the base set-up, the shop replies join the game server after it. The
// last part visits the screens again and compares the number of live objects.
std::string readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened leaves the text empty and raises nothing, so the caller has
    // only an empty string to judge by.
    text << file.rdbuf();
    return text.str();
}

class ShopRoad : public roadtest::RoadTest {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(accountloop::parseAccountLines(readAll(SHOP_ACCOUNTS), &accountLines, &error)) << error;
        for (const accountloop::AccountLine& line : accountLines) secrets.push_back(line.account.password);
        RoadTest::SetUp();
        // A fatal failure in the base set-up returns from that function alone; without this test
        // the next line would go on to dereference the game server.
        if (HasFatalFailure()) return;
        ASSERT_TRUE(accountloop::addShopReplies(*game));
    }
    // The hub's current panel as a T, or null when there is no hub yet or another class is
    // showing, so a caller asserts on the result before using it.
    template <class T>
    T* panel() {
        return hub() != nullptr ? dynamic_cast<T*>(hub()->getCurrentPanel()) : nullptr;
    }
    // Looks only at the direct children of the pop-up host, in child order, and answers the first
    // T. It does not descend, so a pop-up added elsewhere needs anywhere().
    template <class T>
    T* popup() {
        engine::CCNode* host = TipManager::getInstance()->getTipLayer();
        engine::CCArray* children = host != nullptr ? host->getChildren() : nullptr;
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            if (auto* found = dynamic_cast<T*>(children->objectAtIndex(i))) return found;
        }
        return nullptr;
    }
    // The first node of class T anywhere in the running scene (the hub adds some pop-ups to
    // itself rather than to the pop-up host).
    template <class T>
    static T* anywhere(engine::CCNode* node) {
        if (node == nullptr) return nullptr;
        if (auto* found = dynamic_cast<T*>(node)) return found;
        engine::CCArray* children = node->getChildren();
        for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
            // Depth first: a child's whole subtree is searched before its next sibling. A child
            // that is no CCNode casts to null, which the first line of the callee turns into "not
            // found".
            if (T* found = anywhere<T>(dynamic_cast<engine::CCNode*>(children->objectAtIndex(i)))) return found;
        }
        return nullptr;
    }
    static std::string text(int id) { return LangMgr::getInstance()->getText(id); }
    void showPanel(int type) {
        // Changes panel by notification, as the screens do, instead of calling the hub. The ASSERT
        // below leaves only this helper when the panel does not come; the calling test carries on.
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("uiChangePanel",
                                                                                   engine::CCInteger::create(type));
        ASSERT_TRUE(pumpUntil([&] { return hub() != nullptr && hub()->getCurrentPanelType() == type; }));
        // The hub already reports the new type here; forty more frames give work spread over
        // frames the time to finish before the pool is drained.
        for (int i = 0; i < 40; ++i) harness.step(roadtest::kFrame);
        // Releases what was autoreleased meanwhile. Without it those objects would still be alive
        // when the test compares live object counts.
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
};

TEST_F(ShopRoad, TheRoadScriptDrawsBuysOpensAndAsksForGold) {
    // Made before the script starts, so that the counts further down cover the whole run.
    gametest::CommandRecorder commands;
    std::map<std::string, bool> shots;
    // The callback runs once per screenshot line, while the screen is still as the script left it.
    // An ASSERT inside it ends only that call.
    playScript(SHOP_ROAD_SCRIPT, 1200, [&](const std::string& path) {
        SCOPED_TRACE(path);
        shots[path] = true;
        const enginetest::Image& image = harness.frame();
        if (path == "shop-1-recruit.png") {
            auto* shop = panel<CardsPanel>();
            ASSERT_NE(shop, nullptr) << runLog();
            EXPECT_EQ(shop->getCurrentTab(), CardsPanel::kRecruitTab);
            EXPECT_EQ(shop->getTabImages().size(), 3u) << "no sale, no sale tab";
            EXPECT_EQ(shop->getSaleTimeLabel(), nullptr);
            ASSERT_NE(shop->getRechargeButton(), nullptr);
            const char* prices[] = {"50", "100", "300"};
            for (unsigned row = 0; row < 3; ++row) {
                auto* cell = dynamic_cast<CardsCell*>(
                    shop->getHost()->getTableView()->cellAtIndex(row)->getChildByTag(CCTableViewLayer::kListCellTag));
                ASSERT_NE(cell, nullptr) << row;
                // All three price labels carry their text, even the first, which is hidden because
                // its draw is free.
                EXPECT_EQ(std::string(cell->getPriceLabel()->getString()), prices[row]);
            }
            auto* low = dynamic_cast<CardsCell*>(
                shop->getHost()->getTableView()->cellAtIndex(0)->getChildByTag(CCTableViewLayer::kListCellTag));
            // The free draw is announced in the count label, text 541 made with the number 5, in
            // place of the price checked as hidden below.
            EXPECT_EQ(std::string(low->getCountLabel()->getString()),
                      LangMgr::getInstance()->formatText(541, "d", 100, 5));
            EXPECT_FALSE(low->getPriceLabel()->isVisible());
            // A label can hold the right text and still not be drawn; counting inked pixels in the
            // captured frame tells the two apart.
            EXPECT_GT(inkInside(image, low->getCountLabel()), 20);
        } else if (path == "shop-2-card.png") {
            // Searched from the running scene, because this pop-up need not be a child of the
            // pop-up host that popup() looks through.
            auto* card = anywhere<CardInfo>(engine::CCDirector::sharedDirector()->getRunningScene());
            ASSERT_NE(card, nullptr) << runLog();
            EXPECT_FALSE(std::string(card->getNameLabel()->getString()).empty());
            EXPECT_GT(inkInside(image, card->getNameLabel()), 20);
            EXPECT_TRUE(card->getLeftButton()->isVisible());
            EXPECT_TRUE(card->getRightButton()->isVisible());
        } else if (path == "shop-3-buy.png") {
            auto* buy = popup<BuyItemInfo>();
            ASSERT_NE(buy, nullptr) << runLog();
            // The count typed first was 4, and 4 x 3000 = 12000 passes the 10000 coins; the dialog
            // now holds the second one, 3 x 3000 = 9000.
            EXPECT_EQ(buy->getCount(), 3);
            EXPECT_EQ(std::string(buy->getTotalLabel()->getString()), "9000");
            const engine::ccColor3B colour = buy->getCountLabel()->getColor();
            EXPECT_TRUE(colour.r == 255 && colour.g == 255 && colour.b == 255) << "9000 of 10000 coins: white";
            EXPECT_GT(inkInside(image, buy->getTotalLabel()), 20);
        } else if (path == "shop-4-bag.png") {
            auto* bag = panel<BagPanel>();
            ASSERT_NE(bag, nullptr) << runLog();
            EXPECT_EQ(bag->getCurrentTab(), 0);
            EXPECT_EQ(PersonManager::getInstance()->getPerson()->coin, "1000") << "the reply's purse";
            // Three times the item table's 3000 coins, and the three in the bag.
            const accountloop::GameCharacter now = *game->character("veteran");
            // The server keeps the purse as a number and the client as text, so each side is
            // compared by itself: 10000 - 9000 = 1000 on both.
            EXPECT_EQ(now.coin, 10000 - 3 * 3000);
            roadtest::expectFiguresShown(now, "after the purchase");
            sClient::Item* bought = PersonManager::getInstance()->getPerson()->findItemByTemplateId("40006");
            ASSERT_NE(bought, nullptr);
            EXPECT_EQ(bought->count, "3");
        } else if (path == "shop-5-open.png") {
            auto* open = popup<BagOpen>();
            ASSERT_NE(open, nullptr) << runLog();
            // Cost over what is held: opening one chest takes 1 of the 12 keys, opening ten takes
            // 10, which leaves the 2 found at the end of the test.
            EXPECT_EQ(open->costText(0), "1/12");
            EXPECT_EQ(open->costText(1), "10/12");
        } else if (path == "shop-6-short.png") {
            EXPECT_NE(popup<ShilianchouLayer>(), nullptr);
            ASSERT_FALSE(boxes.boxes().empty());
            // The newest box is last in the recorder's list, so boxes from earlier steps do not
            // matter.
            EXPECT_EQ(boxes.boxTexts().back(), text(270));
            ASSERT_NE(MessageBoxManager::getInstance()->getCurrentPanel(), nullptr) << "the question is open";
        }
    });
    // Fatal failures inside the callback do not stop the test body, so they are picked up here
    // before the records below are dereferenced.
    if (HasFatalFailure()) return;
    for (const char* name : {"shop-1-recruit.png", "shop-2-card.png", "shop-3-buy.png", "shop-4-bag.png",
                             "shop-5-open.png", "shop-6-short.png"}) {
        // A shot the script never reached would have skipped its checks without a sound. The map
        // answers false for a missing name, which makes that a failure.
        EXPECT_TRUE(shots[name]) << name;
    }
    tokens.push_back(GameInfo::getInstance()->getLoginToken());
    const std::vector<std::string>& sent = commands.commands();
    // Exactly one of each: a second press or a resend would make it 2, and a changed argument 0.
    for (const char* line : {"RecruitNpc 0 true", "Buy 40006 3", "UseItemInBatch 200001 10"}) {
        EXPECT_EQ(std::count(sent.begin(), sent.end(), line), 1) << line;
    }
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "Buy 40006 4"), 0) << "a total past the coins is not sent";
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "RecruitNpcInBatch 2"), 0) << "Cancel sends nothing";
    // Ten chests opened with ten keys: the bag's counts and the chest's contents, one entry of
    // its list a piece (among them 2000 coins twice), as the server keeps them.
    Person* player = PersonManager::getInstance()->getPerson();
    sClient::Item* chest = player->findItemById("200001");
    ASSERT_NE(chest, nullptr);
    // Fifteen are left after ten were opened.
    EXPECT_EQ(chest->count, "15");
    ASSERT_NE(player->findItemById("200002"), nullptr);
    EXPECT_EQ(player->findItemById("200002")->count, "2");
    // A fresh copy of the server's record; the one taken at the bag's screenshot dates from before
    // the chests. The purse is now 1000 + 2 x 2000 = 5000.
    const accountloop::GameCharacter now = *game->character("veteran");
    EXPECT_EQ(now.coin, 10000 - 3 * 3000 + 2 * 2000);
    // The server's list leads: each stack it holds must be found on the client under the same id
    // with the same count. Ids and counts are numbers there and text here, hence the conversions.
    for (const accountloop::GameItem& held : now.items) {
        sClient::Item* shown = player->findItemById(std::to_string(held.id));
        ASSERT_NE(shown, nullptr) << held.templateId;
        EXPECT_EQ(shown->count, std::to_string(held.count)) << held.templateId;
    }
    roadtest::expectFiguresShown(now, "after opening the chests");
    std::vector<std::string> words = game->commands();
    // Only the command words, without arguments, and in no particular order; this shows that each
    // request arrived at the server and not merely that the client sent it.
    for (const char* word : {"PlatformLogin", "BoughtVipGifts", "GetSaleList", "RecruitNpc", "Buy", "UseItemInBatch"}) {
        EXPECT_NE(std::find(words.begin(), words.end(), word), words.end()) << word;
    }

    // Leaving the screens and draining the pool gives the objects back.
    showPanel(PanelType_Interface);
    // Pop-ups hang on their own host and not on the panel, so they are cleared separately; the
    // second showPanel() then drains the pool once more before the count is taken.
    TipManager::getInstance()->removeAllTips();
    showPanel(PanelType_Interface);
    // The script has already opened both screens, so whatever they load once and keep is part of
    // this figure. The loop below measures only what another visit adds.
    const int64_t settled = engine::CCObject::liveObjectCount();
    for (int type : {PanelType_Macket, PanelType_Package}) {
        showPanel(type);
        showPanel(PanelType_Interface);
    }
    EXPECT_LE(engine::CCObject::liveObjectCount(), settled) << "the two screens left nothing behind";
}

}  // namespace
