#pragma once
// What the player may do, and the refusal when not.  The player's numbers are decimal text in
// the model; the gate reads them as 64-bit integers (text without a leading number reads 0,
// beyond the range saturates) and an equal value is always enough.  Without a player every
// test answers false.
//
// A refusal is a toast of a language text, formatted only with the conversions the call site
// passes (an id the language file lacks shows nothing, logged once).  Each answers false, so a
// handler that answers whether it acted writes
//
//   if (!gate.levelAtLeast(20)) return screenkit::refuse(63, 20);
//
// Language ids are literals at the call site, so the language-id check of the tests sees them.
#include <cstdint>

class Person;

namespace screenkit {

enum class Currency { Coin, Dollar, Merit };

class Gate {
public:
    // The current player at each test.
    Gate() = default;
    // A given player (null: none).
    explicit Gate(Person* person) : m_pPerson(person), m_bFixed(true) {}

    bool levelAtLeast(int level) const;
    bool vipAtLeast(int vip) const;
    bool canAfford(Currency currency, int64_t price) const;

private:
    Person* player() const;

    Person* m_pPerson = nullptr;  // not retained
    bool m_bFixed = false;
};

// A toast of the text as it is (it must take no argument).
bool refuse(int textId);
// A toast of the text formatted with one integer ("%d").
bool refuse(int textId, int value);
// A toast of the text formatted with one text ("%s"); a null text is refused (logged).
bool refuse(int textId, const char* text);
// Any other arguments: `kinds` names them as the format guard does ("dd", "sd", "ld" ...).
bool refuseWith(int textId, const char* kinds, ...);

}  // namespace screenkit
