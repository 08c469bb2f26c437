// The game server's side of the shop screens: the recruiting state after the login, how each
// shop command is answered (and refused), its prices against the sample item table, and the
// replies read by the client's controllers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/main/manager/ItemManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "tests/Classes/ui/shop/ShopTestSupport.h"
#include "tests/support/screens/Harness.h"
#include "tests/support/screens/ScreenFixture.h"
#include "tools/account-server/GameScript.h"
#include "tools/account-server/PlayerState.h"
#include "tools/account-server/ShopReplies.h"
#include "tools/controller-replay/ProbeSupport.h"

namespace {

using namespace Q7::Protocol;
using accountloop::GameCharacter;
using accountloop::GameReply;

// Each item is its own id, its template and its count: 25 chests, 12 of the keys that open them,
// and one item the shop does not sell. The character is returned by value, so each case spends
// from its own 10000 coins and 100 gold.
GameCharacter veteran() {
    GameCharacter character;
    character.id = 5001;
    character.name = "青鸾";
    character.coin = 10000;
    character.dollar = 100;
    character.items = {{200001, 40011, 25}, {200002, 40012, 12}, {200003, 40043, 1}};
    return character;
}

// EXPECT is used because a function that returns a value cannot leave through ASSERT. After a
// failed parse the caller still gets a message, and the reply's name in the output tells which one
// was broken.
template <class Message>
Message parsed(const GameReply& reply) {
    Message message;
    EXPECT_EQ(q7proto::parse(reply.body.data(), reply.body.size(), &message), q7proto::ParseResult::Ok) << reply.name;
    return message;
}

// The handler runs alone, so the updates of coins and items are not among the replies, though the
// character itself is changed. An empty result is how a handler refuses; an unknown word returns
// the same, so it is reported as a failure to keep the two apart.
std::vector<GameReply> answer(GameCharacter& character, const std::string& word,
                              const std::vector<std::string>& arguments) {
    for (const auto& entry : accountloop::shopReplyHandlers()) {
        if (entry.first == word) return entry.second(character, arguments);
    }
    ADD_FAILURE() << "no handler for " << word;
    return {};
}

// As the scripted server answers: the handler, then the updates of what it changed.
std::vector<GameReply> served(GameCharacter& character, const std::string& word, const std::vector<std::string>& arguments) {
    // The handler is passed on without being called here, and the answer holds its replies
    // followed by the updates. Buying 40006 gives ItemBuy from the handler, then
    // CharacterUpProperty and ItemGet.
    for (const auto& entry : accountloop::shopReplyHandlers()) {
        if (entry.first == word) return accountloop::answerHonestly(entry.second, character, arguments, 0);
    }
    ADD_FAILURE() << "no handler for " << word;
    return {};
}

// Every reply is also checked to be complete, so a case that compares names covers that at the
// same time.
std::vector<std::string> namesOf(const std::vector<GameReply>& replies) {
    std::vector<std::string> names;
    for (const GameReply& reply : replies) {
        EXPECT_TRUE(reply.complete) << reply.name;
        names.push_back(reply.name);
    }
    return names;
}

TEST(ShopServer, TheLoginSendsTheRecruitingStateWithFiveFreeLowDraws) {
    const std::vector<GameReply> frames = accountloop::shopLoginFrames(veteran());
    ASSERT_EQ(namesOf(frames), std::vector<std::string>{"DataGetRecruitInfo"});
    const GetRecruitInfo info = parsed<GetRecruitInfo>(frames[0]);
    // The message carries the draws used today and not those left: 0 used is what the client turns
    // into five free ones.
    EXPECT_EQ(info.todayrecruitlowcount(), 0);
    EXPECT_EQ(info.nextrecruitlowtime(), 0);
    EXPECT_EQ(info.nextrecruitmiddletime(), accountloop::kMiddleDrawCountdown);
}

TEST(ShopServer, TheListsAnswerNothingBoughtAndNoSale) {
    GameCharacter character = veteran();
    std::vector<GameReply> replies = answer(character, "BoughtVipGifts", {});
    ASSERT_EQ(namesOf(replies), std::vector<std::string>{"DataBoughtVipGifts"});
    EXPECT_EQ(parsed<BoughtVipGifts>(replies[0]).itemid_size(), 0);
    replies = answer(character, "GetSaleList", {});
    ASSERT_EQ(namesOf(replies), std::vector<std::string>{"DataSaleList"});
    EXPECT_EQ(parsed<SaleList>(replies[0]).items_size(), 0);
    // The command takes no arguments, and one too many is refused, not ignored.
    EXPECT_TRUE(answer(character, "GetSaleList", {"1"}).empty());
}

TEST(ShopServer, AFreeLowDrawGivesOneCompanionAndCountsTheDay) {
    GameCharacter character = veteran();
    // The first argument is the tier and the second says whether the draw is to be free.
    const std::vector<GameReply> replies = answer(character, "RecruitNpc", {"0", "true"});
    // The draw shown, and the companion added to the reserve by its own message.
    ASSERT_EQ(namesOf(replies), (std::vector<std::string>{"DataRecruitNpc", "GetNpc"}));
    const RecruitNpc reply = parsed<RecruitNpc>(replies[0]);
    ASSERT_EQ(reply.awardlist_size(), 1);
    // The draw table's first row (the companion table's first template).
    const std::vector<int64_t>& draws = accountloop::PlayerTables::shared().companionTemplates;
    // Two rows are needed, since the paid draw further down is expected to take the second one.
    ASSERT_GE(draws.size(), 2u);
    EXPECT_EQ(reply.awardlist(0).npc().typeid_(), draws[0]);
    EXPECT_EQ(parsed<NewNpc>(replies[1]).thenpc().typeid_(), draws[0]);
    ASSERT_EQ(character.companions.size(), 1u);
    EXPECT_EQ(character.companions[0].templateId, draws[0]);
    EXPECT_EQ(character.companions[0].position, 0);
    EXPECT_EQ(reply.recruitinfo().todayrecruitlowcount(), 1);
    // A free draw leaves the gold alone; only the day's count goes up.
    EXPECT_EQ(character.dollar, 100);
    // The day's count is put at its limit directly, which saves drawing up to it.
    character.lowDrawsToday = accountloop::kFreeLowDraws;
    EXPECT_TRUE(answer(character, "RecruitNpc", {"0", "true"}).empty()) << "no free draw left";
    // A paid draw: the next row, the tier's ingots and their update.
    const std::vector<GameReply> paid = served(character, "RecruitNpc", {"0", "false"});
    EXPECT_EQ(namesOf(paid), (std::vector<std::string>{"DataRecruitNpc", "GetNpc", "CharacterUpProperty"}));
    // The refused draw in between used up no row, so this one follows directly on the first.
    EXPECT_EQ(parsed<RecruitNpc>(paid[0]).awardlist(0).npc().typeid_(), draws[1]);
    // The low tier costs 50 gold, taken from the 100.
    EXPECT_EQ(character.dollar, 50);
    // In turn: a tier out of range, a tier that is no number, a flag that is neither true nor
    // false, a missing flag and an argument too many.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"3", "true"}, {"x", "true"}, {"1", "yes"}, {"1"}, {"1", "true", "2"}}) {
        EXPECT_TRUE(answer(character, "RecruitNpc", bad).empty()) << bad.size();
    }
}

TEST(ShopServer, TheTenDrawGivesTenCompanionsAndThreeAwardsForItsGold) {
    GameCharacter character = veteran();
    EXPECT_TRUE(answer(character, "RecruitNpcInBatch", {"2"}).empty()) << "100 gold is too little";
    // The ten draws cost 2700 gold, so 3000 leaves the 300 checked below.
    character.dollar = 3000;
    const std::vector<GameReply> replies = answer(character, "RecruitNpcInBatch", {"2"});
    ASSERT_EQ(replies.size(), 11u) << "the draws, and each companion's own message";
    EXPECT_EQ(replies[0].name, "DataShilianchou");
    for (size_t i = 1; i < replies.size(); ++i) EXPECT_EQ(replies[i].name, "GetNpc");
    const RecruitNpcsList reply = parsed<RecruitNpcsList>(replies[0]);
    EXPECT_EQ(reply.npcids_size(), 10);
    EXPECT_EQ(reply.awardlist_size(), 3);
    EXPECT_EQ(character.companions.size(), 10u);
    EXPECT_EQ(character.dollar, 300);
    EXPECT_TRUE(answer(character, "RecruitNpcInBatch", {"1"}).empty());
}

TEST(ShopServer, ABuyTakesThePriceAndAddsTheCount) {
    GameCharacter character = veteran();
    // One piece costs 3000 coins, so four are out of reach and three leave 1000. The refusal must
    // change nothing, or the numbers after it would not come out.
    EXPECT_TRUE(answer(character, "Buy", {"40006", "4"}).empty()) << "12000 coins are more than 10000";
    std::vector<GameReply> replies = served(character, "Buy", {"40006", "3"});
    ASSERT_EQ(namesOf(replies), (std::vector<std::string>{"ItemBuy", "CharacterUpProperty", "ItemGet"}));
    EXPECT_EQ(parsed<Buy>(replies[0]).itemtypeid(), 40006);
    EXPECT_EQ(parsed<UpdateCharacterProperty>(replies[1]).character().coin(), 1000);
    EXPECT_EQ(parsed<GetItem>(replies[2]).item().count(), 3);
    EXPECT_EQ(character.coin, 1000);
    // The character held no 40006, so the purchase became a new stack at the end of the list.
    EXPECT_EQ(character.items.back().templateId, 40006);
    EXPECT_EQ(character.items.back().count, 3);
    // The gift pack costs 50 gold and is marked as a VIP gift in the reply. The handler is called
    // alone here, so there is one reply and no updates.
    replies = answer(character, "Buy", {"40009", "1"});
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_TRUE(parsed<Buy>(replies[0]).isvipgift());
    EXPECT_EQ(character.dollar, 50);
    // The purchase is kept with the character, which is how the list of bought gifts, empty for a
    // new veteran, now holds one id.
    EXPECT_EQ(parsed<BoughtVipGifts>(answer(character, "BoughtVipGifts", {})[0]).itemid_size(), 1);
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"40006", "0"}, {"40006", "1000"}, {"4000a", "1"}, {"40043", "1"}, {"40006"}, {"40006", "-1"}}) {
        EXPECT_TRUE(answer(character, "Buy", bad).empty()) << bad[0];
    }
}

TEST(ShopServer, OpeningTakesKeysLowersTheStackAndAwardsTwo) {
    GameCharacter character = veteran();
    // Ten chests use ten keys: the stack of 25 goes down to 15 and the 12 keys to 2.
    std::vector<GameReply> replies = answer(character, "UseItemInBatch", {"200001", "10"});
    // The chest's two companions come with their own messages.
    ASSERT_EQ(namesOf(replies), (std::vector<std::string>{"ItemUse", "GetNpc", "GetNpc"}));
    const UseItem reply = parsed<UseItem>(replies[0]);
    EXPECT_EQ(reply.itemid(), 200001);
    EXPECT_EQ(reply.newcount(), 15);
    EXPECT_EQ(reply.consumeditemid(), 200002);
    EXPECT_EQ(reply.consumeditemnewcount(), 2);
    // One entry of the chest's list a piece, in turn, the same ones summed: pills, stones,
    // coins, a companion, refining stones, spirit stones, and the second companion.
    struct Expected {
        int type;
        int64_t templateId;
        int count;
    };
    // Repeated items and coins are merged into one entry, but companions are not: 10002 stands
    // twice with a count of 1, matching the two GetNpc messages.
    const Expected awards[] = {{7, 40013, 2}, {7, 40016, 4}, {101, accountloop::kCoinItem, 4000}, {10, 10002, 1},
                               {7, 40017, 1}, {7, 40005, 3}, {10, 10002, 1}};
    ASSERT_EQ(reply.awardlist_size(), 7);
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(reply.awardlist(i).entitytype(), awards[i].type);
        EXPECT_EQ(reply.awardlist(i).shadowentity().typeid_(), awards[i].templateId);
        EXPECT_EQ(reply.awardlist(i).shadowentity().count(), awards[i].count);
    }
    // The coins are given twice in the entry, as the count and in a field of their own, and both
    // must agree.
    EXPECT_EQ(reply.awardlist(2).coin(), 4000);
    EXPECT_EQ(character.coin, 14000);
    // Two keys left: the next batch pays 20 gold a key.
    replies = answer(character, "UseItemInBatch", {"200001", "10"});
    // The two keys left do not lower the price. Ten pieces at 20 gold cost 200, not the 160 that
    // the eight missing keys would cost.
    EXPECT_TRUE(replies.empty()) << "200 gold is more than 100";
    character.dollar = 200;
    replies = answer(character, "UseItemInBatch", {"200001", "10"});
    ASSERT_FALSE(replies.empty());
    // Exactly 200 gold is enough and all of it is taken.
    EXPECT_EQ(character.dollar, 0);
    EXPECT_EQ(parsed<UseItem>(replies[0]).newcount(), 5);
    // The command for a single piece takes no count. It is still answered with no gold left, as
    // two keys remain.
    EXPECT_EQ(answer(character, "UseItem", {"200001"}).front().name, "ItemUse");
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"200001", "5"}, {"999", "1"}, {"20000x", "1"}, {"200001", "0"}, {"200001"}}) {
        EXPECT_TRUE(answer(character, "UseItemInBatch", bad).empty()) << bad[0];
    }
    EXPECT_TRUE(answer(character, "UseItem", {"999"}).empty());
}

// ---- Against the client ----

class ShopServerAgainstClient : public screenstest::ScreenFixture {};

TEST_F(ShopServerAgainstClient, ThePricesAreTheSampleTablesAndTheKeyIsTheRows) {
    // The server keeps its own table of prices. Walking through all of it shows that what the
    // server charges is what the client's rows display.
    for (const accountloop::ShopRow& row : accountloop::shopRows()) {
        sClient::Item* item = ItemManager::getInstance()->getItemData(std::to_string(row.templateId));
        ASSERT_NE(item, nullptr) << row.templateId;
        if (row.gold > 0) {
            EXPECT_EQ(item->dollar, std::to_string(row.gold)) << row.templateId;
        } else if (row.coins > 0) {
            EXPECT_EQ(item->price, std::to_string(row.coins)) << row.templateId;
            // The client shows gold before coins, so an item sold for coins must have a gold price
            // of 0, or its row would show the wrong currency.
            EXPECT_EQ(std::stoll(item->dollar), 0) << row.templateId;
        }
        EXPECT_EQ(item->inOffer, row.giftPack) << row.templateId;
        // A key template of 0 means that the item opens without a key. For the others, the gold
        // charged in place of a key must equal the price of the key itself.
        if (row.keyTemplate != 0) {
            EXPECT_EQ(item->consumeItemId, std::to_string(row.keyTemplate));
            sClient::Item* key = ItemManager::getInstance()->getItemData(item->consumeItemId);
            ASSERT_NE(key, nullptr);
            EXPECT_EQ(key->dollar, std::to_string(row.keyGold));
        }
    }
}

TEST_F(ShopServerAgainstClient, TheClientReadsTheRepliesIntoTheModel) {
    Person* person = shoptest::player();
    person->clearItemList();
    // The two stacks carry the same ids and counts as the veteran's, because the replies name an
    // item by its own id and the client has to find it.
    ASSERT_NE(shoptest::hold("200001", "40011", "25"), nullptr);
    ASSERT_NE(shoptest::hold("200002", "40012", "12"), nullptr);
    GameCharacter character = veteran();
    // The server's character takes the id of the client's player, so that both sides speak of the
    // same one.
    character.id = std::stoll(person->id);

    // Each reply is dispatched by its name in the order the server sent it, as the updates build
    // on the replies before them.
    auto deliver = [](const std::vector<GameReply>& replies) {
        for (const GameReply& reply : replies) controllerprobe::dispatch(reply.name.c_str(), reply.body.data(), reply.body.size());
    };
    deliver(accountloop::shopLoginFrames(character));
    EXPECT_EQ(person->getFreeLowRecruitsLeft(), 5);
    deliver(served(character, "UseItemInBatch", {"200001", "10"}));
    EXPECT_EQ(person->findItemById("200001")->count, "15");
    EXPECT_EQ(person->findItemById("200002")->count, "2");
    // The amount is compared with the server's own figure, so the check holds whatever the player
    // had at the start.
    EXPECT_EQ(person->coin, std::to_string(character.coin)) << "the chest's coins";
    ASSERT_NE(person->findItemByTemplateId("40016"), nullptr);
    EXPECT_EQ(person->findItemByTemplateId("40016")->count, "4");
    // The same character goes on, with 14000 coins after the chests. Three pieces at 3000 leave
    // 5000, and the client has to arrive at that too.
    deliver(served(character, "Buy", {"40006", "3"}));
    EXPECT_EQ(person->coin, std::to_string(character.coin));
    ASSERT_NE(person->findItemByTemplateId("40006"), nullptr);
    EXPECT_EQ(person->findItemByTemplateId("40006")->count, "3");
    // The count from the login was five, and the recruiting state inside this reply brings it down
    // to four.
    deliver(served(character, "RecruitNpc", {"0", "true"}));
    EXPECT_EQ(person->getFreeLowRecruitsLeft(), 4);
}

}  // namespace
