// Purchases made with gold and top-ups: the VIP gifts already bought, the first and second
// top-up awards, bought stamina, energy (qi) and god stamina, and the notice that a top-up
// was credited.  The new values go into the current player as decimal text; the language
// texts that carry a number are formats and go only through LangMgr::formatText.
#include <cstdint>
#include <string>

#include "Classes/Kelvoran_Analytics.h"
#include "Classes/Singleton.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/CharacterController.h"
#include "Classes/main/manager/CharacterControllerRecords.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

namespace {

using charactercontroller::currentPerson;
using charactercontroller::kAnnounceAwards;
using charactercontroller::kFormattedTextBytes;
using charactercontroller::showMessageBox;
using charactercontroller::showToast;

// Each name is paired with one handler below through parseMsgBody. When parsing fails, a handler
// returns before it changes a value, shows a text or posts.
const char* const kBoughtVipGifts = "DataBoughtVipGifts";
const char* const kFirstTopUpAward = "DataGetFirstTopUpAward";
const char* const kUseActivationCode = "UseActivationCode";
const char* const kSecondTopUpAward = "DataGetSecondTopUpAward";
const char* const kBuyStamina = "DataBuyStamina";
const char* const kTopUp = "DataTopUp";
const char* const kBuyQi = "DataBuyQi";
const char* const kBuyGodStamina = "DataBuyGodStamina";

// The stamina one purchase gives, as the stamina text states it.
constexpr int kStaminaPerPurchase = 10;

}  // namespace

void CharacterController::getBoughtVipGiftsData(engine::CCObject* object) {
    Q7::Protocol::BoughtVipGifts message;
    if (!parseMsgBody(object, kBoughtVipGifts, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataBoughtVipGifts: no player yet");
    CCLog("获取已经购买的vip礼包CharacterController::getBoughtVipGiftsData");
    // The whole list comes again on every shop visit: ids already held are not added twice.
    for (int64_t id : message.itemid()) {
        // The id is narrowed once, and the same number serves both the check and the add. Checking
        // the 64-bit id but storing the narrowed one could miss a gift already held. The check
        // takes text and the add takes a number, hence the conversion on the next line.
        const int giftId = static_cast<int>(id);
        if (person->isVipGiftBought(std::to_string(giftId))) continue;
        person->addBoughtVipGift(giftId);
        CCLog("id==%d", giftId);
    }
    // Posted even when no id was new, so a shop screen waiting for the answer is always told.
    m_notificationCenter->postNotification("UIUpdataBoughtVIPGift");
}

// No player is looked up here because the method itself writes no player field; the awards go
// through GameHelper. They are handed out before the post, so listeners find them already applied.
void CharacterController::getFirstTopUpAwardData(engine::CCObject* object) {
    Q7::Protocol::GetFirstTopUpAward message;
    if (!parseMsgBody(object, kFirstTopUpAward, &message)) return;
    GameHelper::takeAwards(message.awardlist(), nullptr, kAnnounceAwards);
    m_notificationCenter->postNotification("UIGetFirstTopUpAward");
}

void CharacterController::useActivationCodeResult(engine::CCObject* object) {
    Q7::Protocol::UseActivationCode message;
    if (!parseMsgBody(object, kUseActivationCode, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "UseActivationCode: no player yet");
    const int result = static_cast<int>(message.result());
    // Only a result of 0 gives the awards. Any other value skips them and still reaches the post
    // below.
    if (result == 0) GameHelper::takeAwards(message.awardlist(), nullptr, kAnnounceAwards);
    // The result travels boxed as the payload, so the listener learns of success and failure
    // through the same notification and has to look at the number.
    m_notificationCenter->postNotification("UIUseActivationCode", engine::CCInteger::create(result));
}

// Same course as the first award, with its own message and its own notification, so a screen can
// tell the two apart.
void CharacterController::getSecondTopUpAwardData(engine::CCObject* object) {
    Q7::Protocol::GetSecondTopUpAward message;
    if (!parseMsgBody(object, kSecondTopUpAward, &message)) return;
    GameHelper::takeAwards(message.awardlist(), nullptr, kAnnounceAwards);
    m_notificationCenter->postNotification("UIGetSecondTopUpAward");
}

void CharacterController::getBuyStaminaData(engine::CCObject* object) {
    Q7::Protocol::BuyStamina message;
    if (!parseMsgBody(object, kBuyStamina, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataBuyStamina: no player yet");
    // The message carries new totals and not differences, so the fields are replaced: with a
    // newstamina of 60 the player holds "60" whatever was there before. Adding instead would count
    // the purchase twice.
    person->stamina = controllers::decimal(message.newstamina());
    person->dollar = controllers::decimal(message.newdollar());
    person->buystaminatime = controllers::decimal(message.boughttime());
    // The BuyStamina fields read here are totals and give no amount bought, so the number in the
    // text is the constant. If the amount per purchase changes, the constant has to follow. The
    // "d" declares one integer argument and must match what is passed.
    showToast(LangMgr::getInstance()->formatText(172, "d", kFormattedTextBytes, kStaminaPerPurchase));
    // The three posts come after all the fields are written, because they carry no payload and
    // listeners read the player.
    m_notificationCenter->postNotification("UIGetLevelRecord");
    m_notificationCenter->postNotification("UIBuyStamina");
    m_notificationCenter->postNotification("UIUpdatePersonData");
    Singleton<Kelvoran_Analytics>::getInstance()->onPurchase("购买体力", 1, 0);
}

// Needs no player, since it reads and changes none. The dollar amount is used for the message box
// alone; adding it to the player here would count it again when the record arrives.
void CharacterController::getTopUpData(engine::CCObject* object) {
    Q7::Protocol::TopUp message;
    if (!parseMsgBody(object, kTopUp, &message)) return;
    // The gold arrives with the player's record; this only tells the player.
    showMessageBox(LangMgr::getInstance()->formatText(46, "d", kFormattedTextBytes, message.dollar()));
    Singleton<Kelvoran_Analytics>::getInstance()->onTopUpSuccess();
    m_notificationCenter->postNotification("UITopUp");
}

void CharacterController::getBuyQiData(engine::CCObject* object) {
    Q7::Protocol::BuyQi message;
    if (!parseMsgBody(object, kBuyQi, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataBuyQi: no player yet");
    // Replaced with the totals from the server, as with stamina, so handling the same message
    // twice leaves the same values.
    person->qi = controllers::decimal(message.newqi());
    person->dollar = controllers::decimal(message.newdollar());
    person->buyqitime = controllers::decimal(message.boughttime());
    // Here the message states the amount bought, so the text uses it and needs no constant.
    showToast(LangMgr::getInstance()->formatText(225, "d", kFormattedTextBytes, message.qibought()));
    m_notificationCenter->postNotification("UIBuyQi");
    m_notificationCenter->postNotification("UIUpdatePersonData");
}

void CharacterController::getBuyGodStaminaData(engine::CCObject* object) {
    Q7::Protocol::BuyGodStamina message;
    if (!parseMsgBody(object, kBuyGodStamina, &message)) return;
    Person* person = currentPerson();
    CC_REFUSE_IF(person == nullptr, "DataBuyGodStamina: no player yet");
    // God stamina has its own value and its own purchase counter, separate from ordinary stamina;
    // only the dollar balance is shared by the purchases.
    person->godstamina = controllers::decimal(message.newstamina());
    person->dollar = controllers::decimal(message.newdollar());
    person->buygodstaminatime = controllers::decimal(message.boughttime());
    showToast(LangMgr::getInstance()->formatText(160, "d", kFormattedTextBytes, message.staminabought()));
    // The general player update goes out before the purchase notice, the reverse of the qi
    // handler. Both come after the writes, so listeners of either see the new values.
    m_notificationCenter->postNotification("UIUpdatePersonData");
    m_notificationCenter->postNotification("UIBuyGodStamina");
}
