// VIP gifts, the top-up awards, bought stamina, qi and god stamina and the credited top-up, as
// HandlerCase rows through the real dispatcher.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "tests/Classes/main/manager/controllers/SocialStatusMessages.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/ProtoBuild.h"
#include "tests/support/game/HandlerCase.h"
#include "tools/controller-replay/ModelSeed.h"

namespace {

using controllerprobe::ModelSeed;
using gametest::HandlerCase;
using namespace socialmsg;

// Sends purchase and top-up replies through the dispatcher and compares what follows: posts,
// toasts, boxes, analytics, log lines and changed model fields. Most tests hand a table of rows to
// run(), where a row names the message, its bytes, a starting state and the expected effects. Two
// tests call gametest::dispatch themselves, one to send a message twice without reseeding, the
// other to work with an altered language file.
class PurchasesTopUp : public gametest::HandlerCaseTest {};

// Asks the manager anew on each call. The expectModel lambdas capture nothing and run after the
// reply, so they read the person as it is then, not a pointer taken while the table was built.
Person* buyer() { return PersonManager::getInstance()->getPerson(); }

// Has the signature that withGiven expects, so it can be passed by name. The figures differ from
// the ones the replies carry (stamina 1 becomes 60, qi 2 becomes 25), so a field that was written
// shows up as changed.
void standardBuyer(ModelSeed&) {
    ModelSeed::standard();
    buyer()->dollar = "500";
    buyer()->stamina = "1";
    buyer()->qi = "2";
    buyer()->godstamina = "3";
}

TEST_F(PurchasesTopUp, VipGiftsAndTopUpAwards) {
    // Id 4 is in the message twice and id 3 is already held by the buyer, so one reply covers both
    // kinds of duplicate.
    BoughtVipGifts gifts;
    gifts.add_itemid(3);
    gifts.add_itemid(4);
    gifts.add_itemid(4);
    GetFirstTopUpAward first;
    *first.add_awardlist() = modeltest::award(7, 40013, 2);
    // The two award rows expect no changed field: a top-up award shows up as posts alone, the
    // awards first and the panel's own post after them. With no awards the first post still goes
    // out, with an empty array.
    run({
        // The list is re-sent on every shop visit: an id already listed is not listed again.
        HandlerCase("gifts already listed are skipped", "DataBoughtVipGifts", "purchases", gametest::body(gifts))
            .withGiven([](ModelSeed& seed) {
                standardBuyer(seed);
                // Added after the seeding, so the list starts with gift 3. The reply offers 3, 4
                // and 4 and adds a single entry, at index 1, which gives the expected count of 2.
                buyer()->addBoughtVipGift(3);
            })
            .expectPosts({gametest::posted("UIUpdataBoughtVIPGift")})
            .expectChanged({"vipgift[1]"})
            .expectModel([] { return buyer()->isVipGiftBought("4") && buyer()->boughtVipGiftList->count() == 2; })
            .expectLog("id==4"),
        HandlerCase("first top-up award", "DataGetFirstTopUpAward", "purchases", gametest::body(first))
            .expectPosts({gametest::postedArray("UIGetAwardRemind", {gametest::award(7, "40013", "2")}),
                          gametest::posted("UIGetFirstTopUpAward")})
            .expectChanged({}),
        HandlerCase("an empty second top-up award still announces", "DataGetSecondTopUpAward", "purchases",
                    gametest::body(GetSecondTopUpAward()))
            .expectPosts({gametest::postedArray("UIGetAwardRemind", {}), gametest::posted("UIGetSecondTopUpAward")})
            .expectChanged({}),
    });
}

// Takes the result as a plain number so that the rows can list 0 to 4. The row with an unknown
// result does not use this helper but gives its body as raw bytes.
UseActivationCode giftCode(int result, int awards) {
    UseActivationCode out;
    out.set_result(static_cast<UseActivationCodeResult>(result));
    // The item ids are three apart: i = 0 gives 40013 and i = 1 gives 40016, the two that the
    // accepted row expects in this order.
    for (int i = 0; i < awards; ++i) *out.add_awardlist() = modeltest::award(7, 40013 + 3 * i, 2);
    return out;
}

// A gift code's answer is the controller's, so its awards reach the player even when the
// panel that sent the code is gone; the panel hears the result alone.
TEST_F(PurchasesTopUp, GiftCodeAnswers) {
    // The rows for results 1 and 2 carry an award on purpose: it must not be announced, because
    // only result 0 hands awards out. Even the accepted row expects no model change. The last two
    // rows expect a log line and list no post, so an unreadable answer does not reach the panel as
    // a result.
    run({
        HandlerCase("accepted: both awards granted and announced, then the result", "UseActivationCode",
                    "purchases", gametest::body(giftCode(0, 2)))
            .withGiven(standardBuyer)
            .expectPosts({gametest::postedArray("UIGetAwardRemind",
                                                {gametest::award(7, "40013", "2"), gametest::award(7, "40016", "2")}),
                          gametest::postedInteger("UIUseActivationCode", 0)})
            .expectChanged({}),
        HandlerCase("invalid code: the result alone", "UseActivationCode", "purchases", gametest::body(giftCode(1, 1)))
            .withGiven(standardBuyer)
            .expectPosts({gametest::postedInteger("UIUseActivationCode", 1)})
            .expectChanged({}),
        HandlerCase("used code", "UseActivationCode", "purchases", gametest::body(giftCode(2, 1)))
            .withGiven(standardBuyer)
            .expectPosts({gametest::postedInteger("UIUseActivationCode", 2)})
            .expectChanged({}),
        HandlerCase("expired code", "UseActivationCode", "purchases", gametest::body(giftCode(3, 0)))
            .withGiven(standardBuyer)
            .expectPosts({gametest::postedInteger("UIUseActivationCode", 3)})
            .expectChanged({}),
        HandlerCase("gift of that kind taken", "UseActivationCode", "purchases", gametest::body(giftCode(4, 0)))
            .withGiven(standardBuyer)
            .expectPosts({gametest::postedInteger("UIUseActivationCode", 4)})
            .expectChanged({}),
        HandlerCase("a result the client does not know", "UseActivationCode", "purchases",
                    std::string("\x08\x07", 2))
            .withGiven(standardBuyer)
            .expectChanged({})
            .expectLog("not applied"),
        HandlerCase("a body that does not parse", "UseActivationCode", "purchases", gametest::truncatedBody(giftCode(0, 2)))
            .withGiven(standardBuyer)
            .expectChanged({})
            .expectLog("not applied"),
    });
}

// Sent twice, the same ids are listed once.
TEST_F(PurchasesTopUp, BoughtVipGiftsTwice) {
    ModelSeed::standard();
    BoughtVipGifts gifts;
    gifts.add_itemid(7);
    gifts.add_itemid(8);
    gametest::dispatch("DataBoughtVipGifts", gifts);
    // Nothing is reseeded between the two sends, so the second one meets a list that already holds
    // 7 and 8.
    gametest::dispatch("DataBoughtVipGifts", gifts);
    // Four ids were offered over the two messages, and two entries remain.
    EXPECT_EQ(buyer()->boughtVipGiftList->count(), 2u);
}

TEST_F(PurchasesTopUp, Purchases) {
    const std::string staminaText = LangMgr::getInstance()->formatText(172, "d", 100, 10);
    // Pins the wording itself. The stamina row compares the toast with text from the same LangMgr,
    // so without this line a wrong text 172 would match itself.
    ASSERT_EQ(staminaText, "购买成功，体力+10");
    // The replies carry the new totals, and these are stored as they come, not added up: qi goes
    // from 2 to 25 although the toast says +5. The stamina toast says +10 although the message
    // says 25. The order of the posts is part of the check and differs by kind: qi posts its own
    // name before the player's, god stamina after it. A reply without newqi is dropped whole, so
    // dollar stays unchanged too.
    run({
        HandlerCase("stamina: text 172 with 10, whatever was bought", "DataBuyStamina", "purchases",
                    gametest::body(purchase<BuyStamina>(25, 60, 450, 2)))
            .withGiven(standardBuyer)
            .expectToasts({staminaText})
            .expectPosts({gametest::posted("UIGetLevelRecord"), gametest::posted("UIBuyStamina"),
                          gametest::posted("UIUpdatePersonData")})
            .expectAnalytics({"onPurchase(购买体力,1,0)"})
            .expectChanged({"person.stamina", "person.dollar", "person.buystaminatime"})
            .expectModel([] { return buyer()->stamina == "60" && buyer()->buystaminatime == "2"; }),
        HandlerCase("qi: the qi post before the player's", "DataBuyQi", "purchases",
                    gametest::body(buyQi(5, 25, 80, 3)))
            .withGiven(standardBuyer)
            .expectToasts({"购买成功，灵气+5"})
            .expectPosts({gametest::posted("UIBuyQi"), gametest::posted("UIUpdatePersonData")})
            .expectChanged({"person.qi", "person.dollar", "person.buyqitime"})
            .expectModel([] { return buyer()->qi == "25" && buyer()->dollar == "80"; }),
        HandlerCase("qi without newqi leaves qi", "DataBuyQi", "purchases", gametest::partialBody(buyQi(5, -1, 80, 3)))
            .withGiven(standardBuyer)
            .expectChanged({})
            .expectLog("not applied"),
        HandlerCase("god stamina: the player's post first", "DataBuyGodStamina", "purchases",
                    gametest::body(purchase<BuyGodStamina>(4, 14, 70, 1)))
            .withGiven(standardBuyer)
            .expectToasts({"购买成功，神力+4"})
            .expectPosts({gametest::posted("UIUpdatePersonData"), gametest::posted("UIBuyGodStamina")})
            .expectChanged({"person.godstamina", "person.dollar", "person.buygodstaminatime"}),
    });
}

// Fills in a new gold figure and a new VIP level that differ from the amount paid. The credited
// row expects no changed field, so neither figure may be stored by this reply: the buyer's 500
// stays although 900 is sent.
TopUp topUp(int dollar) {
    TopUp out;
    out.set_dollar(dollar);
    out.set_newdollar(900);
    out.set_newvip(2);
    return out;
}

TEST_F(PurchasesTopUp, TopUp) {
    TopUp incomplete = topUp(60);
    // Leaves out one field of an otherwise good message. Its body is then built with partialBody,
    // not body.
    incomplete.clear_newvip();
    run({
        HandlerCase("credited: text 46 in a box, gold unchanged", "DataTopUp", "purchases", gametest::body(topUp(60)))
            .withGiven(standardBuyer)
            .expectBoxes({"充值成功，获得60元宝！"})
            .expectAnalytics({"onTopUpSuccess()"})
            .expectPosts({gametest::posted("UITopUp")})
            .expectChanged({}),
        HandlerCase("a top-up missing a field shows nothing", "DataTopUp", "purchases", gametest::partialBody(incomplete))
            .withGiven(standardBuyer)
            .expectChanged({})
            .expectLog("not applied"),
    });
}

// A text 46 whose conversion does not match the amount is shown unformatted, logged, and kept
// within the 100-byte room.
TEST_F(PurchasesTopUp, TopUpWithAMismatchedText) {
    // The %s cannot take the integer 60, so formatting must be refused. The 200 letters behind it
    // make the text longer than the 100-byte room, so the cut is tested as well.
    rewrite("lang/zh.xml", "充值成功，获得%d元宝！", "充值 %s 元" + std::string(200, 'y'));
    // The language file has to be loaded again after the rewrite, or the reply would still use the
    // old text 46.
    load();
    ModelSeed::standard();
    enginetest::LogCapture log;
    gametest::dispatch("DataTopUp", topUp(60));
    ASSERT_EQ(boxes.boxTexts().size(), 1u);
    // rfind with position 0 tests for a prefix. The %s still stands in the box, which shows that
    // the text was not formatted, and it comes early enough to survive the cut.
    EXPECT_EQ(boxes.boxTexts()[0].rfind("充值 %s 元", 0), 0u);
    // 99 and not 100, as a C string needs the last byte of its room for the closing zero.
    EXPECT_LE(boxes.boxTexts()[0].size(), 99u);
    EXPECT_EQ(log.count("format refused"), 1u);
}

}  // namespace
