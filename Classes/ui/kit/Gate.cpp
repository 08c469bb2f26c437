/*
 * Compares a number that the player model keeps as text with a wanted minimum, and shows toasts
 * for refusals. The tests differ only in the Person field they hand to gateAtLeast, which handles
 * the missing player and the parsing. The refusal functions use nothing of Gate, so a handler may
 * call them after a check of its own.
 */
#include "Classes/ui/kit/Gate.h"

#include <cstdarg>
#include <string>

#include "Classes/HelpPage.h"
#include "Classes/main/manager/ControllerSupport.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/model/Person.h"
#include "engine/support/CCLog.h"
#include "engine/support/NumberParse.h"

namespace screenkit {

namespace {

// Toasts keep what fits a 100-byte buffer, as every toast of the game does.
constexpr size_t kRefusalBytes = 100;

// The field arrives as a pointer to member, so one body serves them all: a level of "20" against
// 20 passes, "19" fails.
bool gateAtLeast(const Person* person, const std::string Person::*field, int64_t wanted) {
    if (person == nullptr) return false;
    return engine::c_atol((person->*field).c_str()) >= wanted;
}

}  // namespace

// The flag decides, not the pointer: a gate built with a null person stays without a player
// instead of falling back to the current one.
Person* Gate::player() const {
    return m_bFixed ? m_pPerson : controllers::currentPerson();
}

bool Gate::levelAtLeast(int level) const {
    return gateAtLeast(player(), &Person::level, level);
}

bool Gate::vipAtLeast(int vip) const {
    return gateAtLeast(player(), &Person::vip, vip);
}

bool Gate::canAfford(Currency currency, int64_t price) const {
    switch (currency) {
        case Currency::Coin: return gateAtLeast(player(), &Person::coin, price);
        case Currency::Dollar: return gateAtLeast(player(), &Person::dollar, price);
        case Currency::Merit: return gateAtLeast(player(), &Person::merit, price);
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return false;
}

bool refuse(int textId) {
    hubtoast::plain(textId);
    return false;
}

bool refuse(int textId, int value) {
    hubtoast::withInt(textId, value);
    return false;
}

bool refuse(int textId, const char* text) {
    if (text == nullptr) {
        CCLog("refusal %d: no text to show", textId);
        return false;
    }
    hubtoast::withText(textId, text);
    return false;
}

bool refuseWith(int textId, const char* kinds, ...) {
    LangMgr* lang = LangMgr::getInstance();
    if (lang->getString(textId) == nullptr) {
        lang->getText(textId);  // the missing id's one log line
        return false;
    }
    // The compiler does not check these arguments: their number and types must match `kinds`.
    va_list args;
    va_start(args, kinds);
    const std::string text = lang->formatTextV(textId, kinds, kRefusalBytes, args);
    va_end(args);
    MessageBoxManager::getInstance()->toast(text.c_str());
    return false;
}

}  // namespace screenkit
