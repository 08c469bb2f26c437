/*
 * Runs a prompt from request to purchase, with m_data as both the open record and the sign that a
 * prompt is open. Requests are checked in optMessage, which retains the record, builds the box and
 * names this object as its callback. OK moves the record out of m_data, compares its price with
 * the player's balance and then sends a command, opens the top-up or posts a follow-up prompt.
 * Follow-ups return to optMessage through the notification centre, so m_data must be empty before
 * they are posted. Cancel and close just drop the record.
 */
#include "Classes/ui/panel/messagebox/MessageCenter.h"

#include <cstring>
#include <string>

#include "Classes/Singleton.h"
#include "Classes/framework/uiControl/ToolkitHooks.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/ui/panel/messagebox/MessageBox.h"
#include "Classes/ui/panel/messagebox/MessageBoxPanel.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/messagebox/MessageBoxEx.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/NumberParse.h"

namespace {

constexpr const char* kPromptNotice = "UI_Task_MessageBox";
constexpr size_t kMaxStageDigits = 20;

engine::CCNotificationCenter* notices() { return engine::CCNotificationCenter::sharedNotificationCenter(); }

// A player value (decimal text) as a number; 0 without a player.
int playerValue(std::string Person::*field) {
    // The pointer to member picks the text field, so purchase counters and the balance share one
    // null check and are read fresh at each call.
    Person* person = PersonManager::getInstance()->getPerson();
    return person != nullptr ? engine::c_atoi((person->*field).c_str()) : 0;
}

// Whether the record carries the arguments its type reads, the type being 1 to 8.
bool wellFormed(DT_MessageEx* record) {
    const int type = record->getType();
    if (type < MessageBoxEx::kAttackTimes || type > MessageBoxEx::kRevive) return false;
    int value = 0;
    switch (type) {
        case MessageBoxEx::kAttackTimes:
            // The && order means the dictionary is touched only once a price was found. Only the
            // stage's class is tested here; its characters are checked by isStageId on OK.
            return record->intArg(DT_MessageEx::kPriceKey, &value) &&
                   dynamic_cast<engine::CCString*>(record->getData()->objectForKey(DT_MessageEx::kStageKey)) !=
                       nullptr;
        case MessageBoxEx::kBuyStamina:
        case MessageBoxEx::kBuyQi:
        case MessageBoxEx::kBuyGodStamina:
        case MessageBoxEx::kCoolDown: return record->intArg(DT_MessageEx::kPriceKey, &value);
        case MessageBoxEx::kShortage: return record->intArg(DT_MessageEx::kShortTypeKey, &value);
        default: return true;
    }
}

}  // namespace

MessageCenter* MessageCenter::create() {
    auto* centre = new MessageCenter();
    // The caller has to retain the centre to keep it: the notification centre does not hold a
    // reference to its observers.
    centre->autorelease();
    return centre;
}

MessageCenter::MessageCenter() {
    engine::CCNotificationCenter* center = notices();
    center->addObserver(this, callfuncO_selector(MessageCenter::optMessage), kPromptNotice, nullptr);
    center->addObserver(this, callfuncO_selector(MessageCenter::onBuyStamina), "UIBuyStamina", nullptr);
    center->addObserver(this, callfuncO_selector(MessageCenter::onBuyQi), "UIBuyQi", nullptr);
    center->addObserver(this, callfuncO_selector(MessageCenter::onBuyGodStamina), "UIBuyGodStamina", nullptr);
}

MessageCenter::~MessageCenter() {
    // Observers are not retained, so a notification posted after this object is gone would call
    // into freed memory if the registrations stayed.
    notices()->removeAllObservers(this);
    // A box still open answers to this centre: it goes with it, or a later press would call
    // back into a freed centre.
    MessageBoxPanel* panel = Singleton<MessageBoxManager>::getInstance()->getCurrentPanel();
    MessageBox* shown = panel != nullptr ? panel->getMessageBox() : nullptr;
    // The callback test leaves a box alone that answers to someone else, and the parent test skips
    // a panel that is no longer shown.
    if (shown != nullptr && shown->getCallback() == this && panel->getParent() != nullptr) {
        panel->removeFromParentAndCleanup(true);
    }
    if (m_callback != nullptr) m_callback->release();
    if (m_data != nullptr) m_data->release();
    if (m_buyBox != nullptr) m_buyBox->release();
}

void MessageCenter::setCallback(engine::CCCallFuncO* callback) {
    // Retain comes before release, so setting the callback already held cannot drop its last
    // reference in between.
    if (callback != nullptr) callback->retain();
    if (m_callback != nullptr) m_callback->release();
    m_callback = callback;
}

void MessageCenter::setBuyBox(MessageBoxEx* box) {
    // Same order as in setCallback. Passing null just lets go of the held box, which is how
    // closeBuyBox ends.
    if (box != nullptr) box->retain();
    if (m_buyBox != nullptr) m_buyBox->release();
    m_buyBox = box;
}

bool MessageCenter::isStageId(const char* id) {
    if (id == nullptr) return false;
    const size_t length = std::strlen(id);
    // Works on characters, not on value: "0012" passes, while "12a", an empty text and 21 digits
    // fail. With digits only, the id stays a single argument of the command it is appended to.
    if (length == 0 || length > kMaxStageDigits) return false;
    for (size_t i = 0; i < length; ++i) {
        if (id[i] < '0' || id[i] > '9') return false;
    }
    return true;
}

void MessageCenter::postPrompt(int type, engine::CCDictionary* data) {
    DT_MessageEx* record = DT_MessageEx::create();
    record->setType(type);
    record->setData(data);
    // Posting reaches this centre's own optMessage at once, so callers must have emptied m_data
    // first or the follow-up is ignored as a second prompt. Null data suits only types that read
    // no argument, such as kVipTooLow.
    notices()->postNotification(kPromptNotice, record);
}

void MessageCenter::closeBuyBox() {
    if (m_buyBox == nullptr) return;
    // The box is a child of its panel, so the whole panel goes. The reference in m_buyBox keeps
    // the box alive until setBuyBox(nullptr) below.
    if (engine::CCNode* panel = m_buyBox->getParent()) panel->removeFromParentAndCleanup(true);
    setBuyBox(nullptr);
}

void MessageCenter::dropOpenRecord() {
    if (m_data != nullptr) m_data->release();
    // Clearing the pointer is what lets the next request in, since optMessage takes a non-null
    // m_data as an open prompt.
    m_data = nullptr;
}

void MessageCenter::optMessage(engine::CCObject* object) {
    // The cast gives null for a null object as well as for one of another class, so both end in
    // the same log line.
    auto* record = dynamic_cast<DT_MessageEx*>(object);
    if (record == nullptr) {
        CCLog("MessageCenter: request without a prompt record");
        return;
    }
    if (m_data != nullptr) {
        // The open box takes every touch; a second prompt would orphan its record.
        CCLog("MessageCenter: prompt %d ignored, %d open", record->getType(), m_data->getType());
        return;
    }
    if (!wellFormed(record)) {
        CCLog("MessageCenter: prompt %d refused, its arguments do not fit", record->getType());
        return;
    }
    if (m_callback != nullptr) m_callback->setObject(record);
    // This reference lasts until OK, cancel or close; the sender's own may be gone long before the
    // player answers.
    record->retain();
    m_data = record;
    const int type = record->getType();
    // Relies on kBuyStamina, kBuyQi and kBuyGodStamina being neighbours (2 to 4). Only these boxes
    // are remembered in m_buyBox, though any new prompt closes a remembered one.
    const bool purchase = type >= MessageBoxEx::kBuyStamina && type <= MessageBoxEx::kBuyGodStamina;
    closeBuyBox();
    auto* box = dynamic_cast<MessageBoxEx*>(
        GameHelper::createNodeFromCCB("ccb/", "MessageBox", MessageBoxExLoader::loader(), this));
    if (box == nullptr) {
        CCLog("MessageCenter: cannot read %s", "ccb/MessageBox.ccbi");
        // A record left in m_data without a box could never be answered, and every later request
        // would be ignored as if a prompt were open.
        dropOpenRecord();
        return;
    }
    box->setTouchPriority(touchprio::kBoxPanel);
    box->setPosition(engine::CCPointZero);
    box->setType(type);
    if (purchase) setBuyBox(box);
    MessageBoxManager* manager = Singleton<MessageBoxManager>::getInstance();
    manager->setAttachedObject(box);
    // Passing this as the callback routes the presses to the msgBoxCallBack methods; the
    // destructor looks for the same pointer.
    manager->show(record, type, this, true, false);
}

void MessageCenter::askBuy(int type) {
    int count = 0;
    if (type == MessageBoxEx::kBuyStamina) count = playerValue(&Person::buystaminatime);
    if (type == MessageBoxEx::kBuyQi) count = playerValue(&Person::buyqitime);
    if (type == MessageBoxEx::kBuyGodStamina) count = playerValue(&Person::buygodstaminatime);
    TaskManager* tasks = TaskManager::getInstance();
    // Without prices nothing opens, and the check has to come before the lookup whose result is
    // read right away.
    if (tasks->getSpiritPriceList() == nullptr || tasks->getSpiritPriceList()->count() == 0) {
        CCLog("MessageCenter: no spirit prices, prompt %d not opened", type);
        return;
    }
    // The counter is the price index: a buyqitime of "4" asks for price 4. A negative count
    // becomes 0, because the cast would turn it into a huge index.
    engine::CCString* price = tasks->getSpiritPrice(count > 0 ? static_cast<unsigned>(count) : 0U);
    engine::CCDictionary* data = engine::CCDictionary::create();
    data->setObject(engine::CCInteger::create(engine::c_atoi(price->getCString())), DT_MessageEx::kPriceKey);
    DT_MessageEx* record = DT_MessageEx::create();
    record->setType(type);
    record->setData(data);
    // Called directly instead of posted, so only this centre opens the prompt. The usual checks
    // still apply, including the one for an open prompt.
    optMessage(record);
}

void MessageCenter::optBuyTemp(int type) {
    int count = 0;
    const char* command = nullptr;
    switch (type) {
        case MessageBoxEx::kBuyStamina:
            count = playerValue(&Person::buystaminatime);
            command = "BuyStamina";
            break;
        case MessageBoxEx::kBuyQi:
            count = playerValue(&Person::buyqitime);
            command = "BuyQi";
            break;
        case MessageBoxEx::kBuyGodStamina:
            count = playerValue(&Person::buygodstaminatime);
            command = "BuyGodStamina";
            break;
        // The return matters where asserts are compiled out: it keeps a null command from reaching
        // sendCommand.
        default: CC_ASSERT(false, "false"); return;
    }
    Person* person = PersonManager::getInstance()->getPerson();
    VIPData* row = PersonManager::getInstance()->findVipData(person != nullptr ? person->vip : "0");
    // A level without a row allows no purchase: the top-up offer follows.
    const int limit = row != nullptr ? engine::c_atoi(row->buyStaminaLimit.c_str()) : 0;
    // Whichever counter the type chose is held against the same limit: 2 used of 3 sends the
    // command, 3 of 3 posts kVipTooLow.
    if (count < limit) {
        toolkit::sendCommand(command);
    } else {
        postPrompt(MessageBoxEx::kVipTooLow, nullptr);
    }
}

void MessageCenter::openRecharge() {
    // The flag first: the hub's next panel switch removes the pop-up by it.
    GameInfo::getInstance()->setRechargeOpen(true);
    engine::CCNode* popup = ToolkitRegistry::makePopup(ToolkitPopup::RechargeInfo);
    if (popup == nullptr) return;
    popup->setPosition(engine::CCPoint(320, 480));
    Singleton<TipManager>::getInstance()->addTip(popup, kRechargeTag);
}

void MessageCenter::msgBoxCallBackOK(engine::CCObject*) {
    if (m_data == nullptr) return;
    DT_MessageEx* record = m_data;
    // Ownership moves to the local pointer, so each way out must release it once. Emptying m_data
    // first lets the follow-ups posted below open, and makes a second press do nothing.
    m_data = nullptr;
    const int type = record->getType();
    int price = 0;
    // The balance is read at the press, not when the box opened. A price of 50 with 30 in hand
    // leads to a kShortage prompt carrying the original type, and neither a command nor m_callback
    // runs; an exact match passes.
    if (record->intArg(DT_MessageEx::kPriceKey, &price) && price > playerValue(&Person::dollar)) {
        engine::CCDictionary* data = engine::CCDictionary::create();
        data->setObject(engine::CCInteger::create(type), DT_MessageEx::kShortTypeKey);
        postPrompt(MessageBoxEx::kShortage, data);
        record->release();
        return;
    }
    switch (type) {
        case MessageBoxEx::kAttackTimes: {
            auto* stage = dynamic_cast<engine::CCString*>(record->getData()->objectForKey(DT_MessageEx::kStageKey));
            const char* id = stage != nullptr ? stage->getCString() : nullptr;
            if (isStageId(id)) {
                const std::string command = std::string("BuyAttackLevelTimes ") + id;
                toolkit::sendCommand(command.c_str());
            } else {
                CCLog("MessageCenter: stage id is not a number, nothing sent");
            }
            break;
        }
        case MessageBoxEx::kBuyStamina:
        case MessageBoxEx::kBuyQi:
        case MessageBoxEx::kBuyGodStamina: optBuyTemp(type); break;
        case MessageBoxEx::kVipTooLow:
        case MessageBoxEx::kShortage: openRecharge(); break;
        case MessageBoxEx::kCoolDown: toolkit::sendCommand("CoolDownSweepLevel"); break;
        case MessageBoxEx::kRevive: toolkit::sendCommand("BuyLiudaoReviveTime"); break;
        default: break;
    }
    // Not earlier, because id in the stage case points into a string held by the record's data.
    record->release();
    if (m_callback != nullptr) m_callback->execute();
}

// Nothing is sent and m_callback does not run; the centre is merely ready for the next request.
void MessageCenter::msgBoxCallBackCancel(engine::CCObject*) { dropOpenRecord(); }
void MessageCenter::msgBoxCallBackClose(engine::CCObject*) { dropOpenRecord(); }
