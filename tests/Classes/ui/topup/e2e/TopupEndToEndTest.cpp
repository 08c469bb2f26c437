// The top-up screens at the end of the road, in one process.
//
// TopupRoad (roadtest::RoadTest: the real delegate and root layer with wireGameServices(), the
// build's bundle, the loopback account server and the scripted game server with its top-up
// replies) plays the committed road script: "patron" logs in and the notice board opens over
// the main page, again from the settings, a refused and an accepted gift code, then the top-up
// screen from the shop and a goods row that buys nothing.  Each screenshot line is checked on
// its frame.
//
// TopupSeeded runs the top-up screen's own road over a seeded player without servers, its
// commands answered by the same replies through the kit's reply script.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Classes/PanelType.h"
#include "Classes/framework/uiControl/CCToast.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/Award/AwardInfo.h"
#include "Classes/ui/panel/Recharge/RechargeAward.h"
#include "Classes/ui/panel/Recharge/RechargeCell.h"
#include "Classes/ui/panel/Recharge/RechargeInfo.h"
#include "Classes/ui/panel/Recharge/UILoadingOfRecharge.h"
#include "Classes/ui/panel/Recharge/VIPCell.h"
#include "Classes/ui/panel/Settings/CDKeyPanel.h"
#include "Classes/ui/tips/announcements/AnnouncementPanel.h"
#include "Classes/ui/uiMain/HomeLoaders.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/editbox/CCEditBox.h"
#include "tests/support/road/Figures.h"
#include "tests/support/road/RoadFixture.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenGLFixture.h"
#include "tools/account-server/ShopReplies.h"
#include "tools/account-server/TopupReplies.h"
#include "tools/screen-replies/ReplyScript.h"

namespace {

using roadtest::inkInside;

const char* const kStandInLine = "top-up: no payment service on this platform, goods gold60 not bought";

std::string readAll(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string text(int id) { return LangMgr::getInstance()->getText(id); }

// The first node of class T under `node`, itself included.
template <class T>
T* anywhere(engine::CCNode* node) {
    if (node == nullptr) return nullptr;
    if (auto* found = dynamic_cast<T*>(node)) return found;
    engine::CCArray* children = node->getChildren();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        if (T* found = anywhere<T>(dynamic_cast<engine::CCNode*>(children->objectAtIndex(i)))) return found;
    }
    return nullptr;
}

// Pixels inside the node's box in the toast's gold ink (253, 205, 35), drawn at least three
// quarters opaque over whatever lies below it.
int goldInside(const enginetest::Image& image, engine::CCNode* node) {
    const engine::CCSize size = node->getContentSize();
    const engine::CCPoint low = node->convertToWorldSpace(engine::CCPoint(0, 0));
    const engine::CCPoint high = node->convertToWorldSpace(engine::CCPoint(size.width, size.height));
    const int x0 = std::max(0, static_cast<int>(std::min(low.x, high.x)));
    const int x1 = std::min(roadtest::kWidth - 1, static_cast<int>(std::max(low.x, high.x)));
    const int y0 = std::max(0, roadtest::kHeight - 1 - static_cast<int>(std::max(low.y, high.y)));
    const int y1 = std::min(roadtest::kHeight - 1, roadtest::kHeight - 1 - static_cast<int>(std::min(low.y, high.y)));
    int gold = 0;
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const enginetest::Rgba p = image.at(x, y);
            gold += p.r > 200 && p.g > 150 && p.b < 100;
        }
    }
    return gold;
}

engine::CCNode* runningScene() { return engine::CCDirector::sharedDirector()->getRunningScene(); }

// The pop-up host's child of class T (and, when `tag` is not -1, with that tag).
template <class T>
T* hosted(int tag = -1) {
    engine::CCNode* host = TipManager::getInstance()->getTipLayer();
    engine::CCArray* children = host != nullptr ? host->getChildren() : nullptr;
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        auto* node = static_cast<engine::CCNode*>(children->objectAtIndex(i));
        if (tag != -1 && node->getTag() != tag) continue;
        if (auto* found = dynamic_cast<T*>(node)) return found;
    }
    return nullptr;
}

UILoadingOfRecharge* overlay() {
    engine::CCNode* scene = runningScene();
    return scene != nullptr ? dynamic_cast<UILoadingOfRecharge*>(scene->getChildByTag(UILoadingOfRecharge::kTag))
                            : nullptr;
}

engine::CCMenuItem* buyButton(RechargeInfo* screen, unsigned row) {
    auto* cell = screenstest::cellAt<RechargeCell>(screen->getGoodsList(), row);
    if (cell == nullptr) return nullptr;
    return dynamic_cast<engine::CCMenuItem*>(cell->getMenu()->getChildren()->objectAtIndex(1));
}

// The frames of the VIP digits under the level label, in order.
std::vector<std::string> digitFrames(RechargeInfo* screen) {
    std::vector<std::string> names;
    engine::CCNode* digits = screen->getVipLevelLabel()->getChildByTag(screenkit::kDigitNodeTag);
    engine::CCArray* children = digits != nullptr ? digits->getChildren() : nullptr;
    engine::CCSpriteFrameCache* cache = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    for (unsigned i = 0; children != nullptr && i < children->count(); ++i) {
        auto* sprite = dynamic_cast<engine::CCSprite*>(children->objectAtIndex(i));
        for (char digit = '0'; sprite != nullptr && digit <= '9'; ++digit) {
            const std::string name = std::string("ft_") + digit + "_1.png";
            engine::CCSpriteFrame* frame = cache->spriteFrameByName(name.c_str());
            if (frame != nullptr && sprite->isFrameDisplayed(frame)) names.push_back(name);
        }
    }
    return names;
}

// ---- The road with both servers ----

class TopupRoad : public roadtest::RoadTest {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(accountloop::parseAccountLines(readAll(TOPUP_ACCOUNTS), &accountLines, &error)) << error;
        for (const accountloop::AccountLine& line : accountLines) secrets.push_back(line.account.password);
        // The gift code is a body's text: no program logs it.
        secrets.push_back(accountloop::kGiftCode);
        RoadTest::SetUp();
        if (HasFatalFailure()) return;
        // The shop's entry commands are answered as the account server's game server answers them.
        ASSERT_TRUE(accountloop::addShopReplies(*game));
        ASSERT_TRUE(accountloop::addTopupReplies(*game));
    }
    void showPanel(int type) {
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("uiChangePanel",
                                                                                   engine::CCInteger::create(type));
        ASSERT_TRUE(pumpUntil([&] { return hub() != nullptr && hub()->getCurrentPanelType() == type; }));
        for (int i = 0; i < 40; ++i) harness.step(roadtest::kFrame);
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    size_t gameCommands(const std::string& word) {
        const std::vector<std::string> words = game->commands();
        return static_cast<size_t>(std::count(words.begin(), words.end(), word));
    }
    void checkBoard(const enginetest::Image& image, GongGao* board) {
        ASSERT_NE(board, nullptr) << runLog();
        const std::vector<GongGaoCell*> cells = board->cells();
        ASSERT_EQ(cells.size(), 3u);
        EXPECT_EQ(std::string(cells[0]->getTitle()->getString()), "开服庆典七日好礼");
        EXPECT_EQ(std::string(cells[1]->getTitle()->getString()), "今晚零点停服维护");
        EXPECT_EQ(std::string(cells[2]->getTitle()->getString()), "新伙伴限时登场");
        EXPECT_GT(cells[0]->getPositionY(), cells[1]->getPositionY()) << "the first at the top";
        EXPECT_GT(cells[1]->getPositionY(), cells[2]->getPositionY());
        // Opened at the first: its title is inside the board's view and drawn.
        EXPECT_GT(inkInside(image, cells[0]->getTitle()), 20);
    }
};

TEST_F(TopupRoad, TheRoadScriptShowsTheNoticesRedeemsACodeAndReachesTheTopUpFromTheShop) {
    gametest::CommandRecorder commands;
    std::map<std::string, bool> shots;
    gametest::PostRecorder remind({"UIGetAwardRemind"});
    playScript(TOPUP_ROAD_SCRIPT, 900, [&](const std::string& path) {
        SCOPED_TRACE(path);
        shots[path] = true;
        const enginetest::Image& image = harness.frame();
        if (path == "topup-1-notice.png") {
            // The root layer's board, under its tag, over the main page.
            ASSERT_NE(hub(), nullptr) << runLog();
            EXPECT_EQ(hub()->getCurrentPanelType(), PanelType_Interface);
            checkBoard(image, hosted<GongGao>(10086));
        } else if (path == "topup-2-settings-notice.png") {
            EXPECT_EQ(hosted<GongGao>(10086), nullptr) << "the first board was closed";
            GongGao* board = hosted<GongGao>();
            checkBoard(image, board);
            if (board != nullptr) EXPECT_NE(board->getTag(), 10086);
        } else if (path == "topup-3-giftcode.png") {
            auto* panel = hosted<CDKeyPanel>();
            ASSERT_NE(panel, nullptr) << runLog();
            ASSERT_NE(panel->getEditBox(), nullptr);
            EXPECT_EQ(std::string(panel->getEditBox()->getText()), "ABC123");
            EXPECT_EQ(gameCommands("UseActivationCode"), 0u) << "the refused code never reached the server";
            EXPECT_EQ(std::count(boxes.toasts().begin(), boxes.toasts().end(), text(395)), 1)
                << "\"AB C\" refused once";
            EXPECT_TRUE(remind.entries().empty());
        } else if (path == "topup-4-gift.png") {
            auto* award = anywhere<AwardInfoOne>(runningScene());
            ASSERT_NE(award, nullptr) << runLog();
            EXPECT_EQ(std::string(award->getNameLabel()->getString()), "培元丹");
            EXPECT_GT(inkInside(image, award->getNameLabel()), 20);
            EXPECT_EQ(std::count(boxes.toasts().begin(), boxes.toasts().end(), text(97)), 1);
            // The success line stands on the scene above the layer that holds the award pop-up
            // and its dim, and the picture is taken while the line still reads, not as it fades.
            CCToast* toast = Singleton<CCToast>::getInstance();
            ASSERT_EQ(toast->getParent(), runningScene()) << "the toast is still showing";
            engine::CCNode* holder = award;
            while (holder->getParent() != nullptr && holder->getParent() != runningScene()) holder = holder->getParent();
            EXPECT_GT(toast->getZOrder(), holder->getZOrder());
            auto* line = dynamic_cast<engine::CCLabelTTF*>(toast->getChildByTag(CCToast::kLabelTag));
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(std::string(line->getString()), text(97));
            EXPECT_GT(goldInside(image, line), 100) << "the toast's gold line reads in the picture, not faded out";
            EXPECT_EQ(hosted<CDKeyPanel>(), nullptr) << "an accepted code closes the panel";
            EXPECT_EQ(gameCommands("UseActivationCode"), 1u);
            // The code's pills in the bag the server keeps and the client shows.
            const accountloop::GameCharacter now = *game->character("patron");
            ASSERT_FALSE(now.items.empty());
            EXPECT_EQ(now.items.back().templateId, accountloop::kGiftItem);
            EXPECT_EQ(now.items.back().count, accountloop::kGiftCount);
            sClient::Item* pills =
                PersonManager::getInstance()->getPerson()->findItemByTemplateId(std::to_string(accountloop::kGiftItem));
            ASSERT_NE(pills, nullptr) << "the item update reached the bag";
            EXPECT_EQ(pills->count, std::to_string(accountloop::kGiftCount));
            roadtest::expectFiguresShown(now, "after the gift code");
        } else if (path == "topup-5-goods.png") {
            auto* screen = hosted<RechargeInfo>(RechargeInfo::kTag);
            ASSERT_NE(screen, nullptr) << runLog();
            EXPECT_TRUE(GameInfo::getInstance()->isRechargeOpen());
            ASSERT_NE(hub(), nullptr);
            EXPECT_EQ(hub()->getCurrentPanelType(), PanelType_Macket) << "opened from the shop";
            EXPECT_EQ(PersonManager::getInstance()->getRechargeList()->count(),
                      static_cast<unsigned>(accountloop::kGoodsCount));
            EXPECT_EQ(digitFrames(screen), std::vector<std::string>{"ft_2_1.png"});
            auto* first = screenstest::cellAt<RechargeCell>(screen->getGoodsList(), 0);
            ASSERT_NE(first, nullptr);
            EXPECT_EQ(std::string(first->getPriceLabel()->getString()), "=￥6");
            EXPECT_TRUE(first->getFirstMark()->isVisible());
            EXPECT_GT(inkInside(image, first->getPriceLabel()), 10);
            // The goods picture (an ingot), beside the first-top-up mark over its upper left.
            roadtest::expectSpriteShows(image, first->getIcon(), "ic_chongzhi_001.png");
        }
    });
    if (HasFatalFailure()) return;
    for (const char* name : {"topup-1-notice.png", "topup-2-settings-notice.png", "topup-3-giftcode.png",
                             "topup-4-gift.png", "topup-5-goods.png"}) {
        EXPECT_TRUE(shots[name]) << name;
    }
    tokens.push_back(GameInfo::getInstance()->getLoginToken());

    // The award was granted once: one award list of the one record, as the controller posts it.
    ASSERT_EQ(remind.entries().size(), 1u);
    auto* granted = dynamic_cast<engine::CCArray*>(remind.entries()[0].object);
    ASSERT_NE(granted, nullptr);
    ASSERT_EQ(granted->count(), 1u);
    auto* award = dynamic_cast<AwardData*>(granted->objectAtIndex(0));
    ASSERT_NE(award, nullptr);
    EXPECT_EQ(award->id, std::to_string(accountloop::kGiftItem));
    EXPECT_EQ(award->count, std::to_string(accountloop::kGiftCount));
    const std::vector<std::string>& sent = commands.commands();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "UseActivationCode ABC123"), 1);
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                            [](const std::string& line) { return line.rfind("UseActivationCode", 0) == 0; }),
              1)
        << "\"AB C\" is never sent";
    EXPECT_GE(std::count(sent.begin(), sent.end(), "TopUpGoodList"), 1);
    EXPECT_EQ(gameCommands("TopUpGoodList"), static_cast<size_t>(std::count(sent.begin(), sent.end(), "TopUpGoodList")));

    // The goods row's tap: this platform's top-up says so once, shows its overlay for a second
    // and buys nothing.
    EXPECT_EQ(log.count(kStandInLine), 1u) << runLog();
    const std::string dollar = PersonManager::getInstance()->getPerson()->dollar;
    const std::string vipexp = PersonManager::getInstance()->getPerson()->vipexp;
    const size_t sentBefore = sent.size();
    ASSERT_TRUE(pumpUntil([] { return overlay() == nullptr; })) << "the overlay goes";
    EXPECT_EQ(commands.commands().size(), sentBefore) << "nothing sent for the goods";
    EXPECT_EQ(PersonManager::getInstance()->getPerson()->dollar, dollar) << "no gold credited";
    EXPECT_EQ(PersonManager::getInstance()->getPerson()->vipexp, vipexp);

    // Leaving the screens and draining the pool gives the objects back.
    TipManager::getInstance()->removeAllTips();
    GameInfo::getInstance()->setRechargeOpen(false);
    showPanel(PanelType_Interface);
    const int64_t settled = engine::CCObject::liveObjectCount();
    for (int round = 0; round < 2; ++round) {
        showPanel(PanelType_Macket);
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIShowRechargeInActivity");
        ASSERT_TRUE(pumpUntil([] { return hosted<RechargeInfo>(RechargeInfo::kTag) != nullptr; }));
        for (int i = 0; i < 20; ++i) harness.step(roadtest::kFrame);
        HomeLoaders::openTip("CommonInfo", "GongGao", false);
        harness.step(roadtest::kFrame);
        TipManager::getInstance()->removeAllTips();
        GameInfo::getInstance()->setRechargeOpen(false);
        showPanel(PanelType_Interface);
    }
    EXPECT_LE(engine::CCObject::liveObjectCount(), settled) << "the screens left nothing behind";
}

// ---- The top-up screen over a seeded player, without servers ----

struct SeededNotice {
    const char* subject;
    int goType;
    int page;
};

class TopupSeeded : public screenstest::ScreenGLFixture {
protected:
    void SetUp() override {
        ScreenGLFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        seed().vip("2");
        Person* person = PersonManager::getInstance()->getPerson();
        person->vipexp = "450";
        person->hastoppedup = true;
        person->hastakenfirsttopupaward = false;
        person->hastakensecondtopupaward = false;
        person->announcementList->removeAllObjects();
        const SeededNotice notices[] = {{"开服庆典七日好礼", 6, 1}, {"今晚零点停服维护", -1, 0}, {"新伙伴限时登场", 12, 2}};
        for (const SeededNotice& entry : notices) {
            auto* notice = new Announce();
            notice->subject = entry.subject;
            notice->content = {std::string("诸位道友：") + entry.subject + "。"};
            notice->gotopanel = entry.goType;
            notice->seq = entry.page;
            person->announcementList->addObject(notice);
            notice->release();
        }
        PersonManager::getInstance()->truncateRechargeList(0);
        // The server's record of the seeded player: its updates name the same player.
        character_.id = std::stoll(person->id);
        // The commands answered as the road's game server answers them.
        replies_ = std::make_unique<screenreplies::ReplyScript>();
        for (const auto& entry : accountloop::topupReplyHandlers()) {
            const accountloop::ReplyHandler handler = entry.second;
            replies_->on(entry.first, [this, handler](const std::string& command) -> screenreplies::Replies {
                std::vector<std::string> arguments;
                std::istringstream words(command);
                std::string word;
                words >> word;
                while (words >> word) arguments.push_back(word);
                const std::vector<accountloop::GameReply> frames = handler(character_, arguments);
                std::vector<screenreplies::Reply> list;
                for (const accountloop::GameReply& frame : frames) list.push_back({frame.name, frame.body});
                return screenreplies::Replies(list);
            });
        }
    }
    void TearDown() override {
        replies_.reset();
        ScreenGLFixture::TearDown();
    }
    // Frames until `done`, with a generous bound.
    bool stepUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i) {
            step();
            screenstest::hideWaitIndicator();
        }
        return done();
    }
    RechargeInfo* openTopUp() {
        engine::CCNotificationCenter::sharedNotificationCenter()->postNotification("UIShowRechargeInActivity");
        if (!stepUntil([] { return PersonManager::getInstance()->getRechargeList()->count() > 0; })) return nullptr;
        step();
        return screenstest::popupByTag<RechargeInfo>(RechargeInfo::kTag);
    }
    std::vector<std::string> sent() { return commands().commands(); }

    accountloop::GameCharacter character_;
    std::unique_ptr<screenreplies::ReplyScript> replies_;
};

TEST_F(TopupSeeded, GoodsOverlayVipLevelsClaimAndTheBoardsGoButton) {
    RechargeInfo* screen = openTopUp();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(sent(), std::vector<std::string>{"TopUpGoodList"});
    EXPECT_EQ(PersonManager::getInstance()->getRechargeList()->count(),
              static_cast<unsigned>(accountloop::kGoodsCount));
    ASSERT_NE(screenstest::cellAt<RechargeCell>(screen->getGoodsList(), 2), nullptr);
    EXPECT_EQ(screenstest::cellAt<RechargeCell>(screen->getGoodsList(), 2)->getRecord()->id, "gold680");

    // Goods 3: the overlay takes every touch for a second, then goes; nothing was sent.
    screenstest::tapNode(buyButton(screen, 2));
    ASSERT_NE(overlay(), nullptr) << "the tap reached this platform's top-up";
    step(29);
    EXPECT_NE(overlay(), nullptr);
    step(3);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(sent(), std::vector<std::string>{"TopUpGoodList"});

    // The flip: every VIP level from 1 up, in order; and back.
    engine::CCMenuItem* flip = dynamic_cast<engine::CCMenuItem*>(screen->getMenu()->getChildren()->objectAtIndex(0));
    ASSERT_NE(flip, nullptr);
    EXPECT_TRUE(screenstest::press(flip));
    step();
    ASSERT_TRUE(screen->getVipView()->isVisible());
    const unsigned levels = static_cast<unsigned>(PersonManager::getInstance()->getVipMaxLevel());
    ASSERT_EQ(levels, 15u) << "the sample table's levels 1 to 15";
    ASSERT_EQ(screen->getVipRows()->count(), levels);
    for (unsigned i = 0; i < levels; ++i) {
        EXPECT_EQ(dynamic_cast<VIPData*>(screen->getVipRows()->objectAtIndex(i))->level, std::to_string(i + 1));
    }
    EXPECT_TRUE(screenstest::press(flip));
    step();
    ASSERT_TRUE(screen->getGoodsView()->isVisible());

    // The claim: "GetFirstTopUpAward", the reply's awards (the top-up gift table's first row:
    // two) in the list pop-up, and the
    // box of the second award in the old one's place.
    ASSERT_NE(screen->getAwardBox(), nullptr);
    EXPECT_EQ(screen->getAwardBox()->getKind(), RechargeAward::kFirst);
    EXPECT_TRUE(screenstest::press(screen->getAwardBox()->getClaimButton()));
    EXPECT_EQ(sent().back(), "GetFirstTopUpAward");
    // The hub shows the award list over everything, on itself.
    ASSERT_TRUE(stepUntil([] { return anywhere<AwardInfoAll>(runningScene()) != nullptr; }));
    EXPECT_EQ(anywhere<AwardInfoAll>(runningScene())->getAwardList()->count(), 2u);
    ASSERT_NE(screen->getAwardBox(), nullptr);
    EXPECT_EQ(screen->getAwardBox()->getKind(), RechargeAward::kSecond);

    // The board's first notice goes to the shop.
    TipManager::getInstance()->removeAllTips();
    GameInfo::getInstance()->setRechargeOpen(false);
    step();
    HomeLoaders::openTip("CommonInfo", "GongGao", false);
    step();
    auto* board = screenstest::topPopup<GongGao>();
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->cells().size(), 3u);
    auto* go =
        dynamic_cast<engine::CCMenuItem*>(board->cells()[0]->getGoMenu()->getChildren()->objectAtIndex(0));
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(screenstest::press(go));
    ASSERT_TRUE(stepUntil([this] { return hub()->getCurrentPanelType() == PanelType_Macket; }));
    EXPECT_EQ(screenstest::topPopup<GongGao>(), nullptr) << "the go button closes the board";
    EXPECT_FALSE(GameInfo::getInstance()->isForcePanelSwitch());

    // Closing everything and draining the pool gives the objects back.
    TipManager::getInstance()->removeAllTips();
    screenstest::switchTo(PanelType_Interface);
    step(2);
    engine::CCPoolManager::sharedPoolManager()->pop();
    const int64_t settled = engine::CCObject::liveObjectCount();
    for (int round = 0; round < 2; ++round) {
        RechargeInfo* again = openTopUp();
        ASSERT_NE(again, nullptr);
        step(3);
        again->onClose(nullptr);
        HomeLoaders::openTip("CommonInfo", "GongGao", false);
        step();
        TipManager::getInstance()->removeAllTips();
        step(2);
        engine::CCPoolManager::sharedPoolManager()->pop();
    }
    EXPECT_LE(engine::CCObject::liveObjectCount(), settled);
}

}  // namespace
