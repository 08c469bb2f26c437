#pragma once
// The lying battles of `account-server serve --lying-battle KIND`: a resolved record turned
// into one no server should send, to try the client against.  KIND:
//
//   "hurt-dead"      the last turn hurts again a defender who fell before it;
//   "hurt-absent"    a hurt on a fighter no side has (leader and actor unknown);
//   "rounds-10000"   10,000 rounds of one blow each;
//   "unknown-kind"   every turn of the first round of action kind 7 (no such action);
//   "side-0"         the defending side without a fighter (its hurts name nobody);
//   "side-50"        the defending side of 50 fighters.
//
// The outcome, award and stars stay the resolved ones.
#include <string>
#include <vector>

#include "Classes/main/protocol/Kelvoran.pb.h"

namespace battlesim {

enum class Lie { None, HurtOnDead, HurtOnAbsent, TenThousandRounds, UnknownKind, EmptySide, CrowdedSide };

// The kinds by name, in the order above.
const std::vector<std::pair<std::string, Lie>>& lieNames();
// False (and `*lie` untouched) for a name not listed.
bool lieByName(const std::string& name, Lie* lie);

// Turns `record` into its lie (nothing for Lie::None).
void tell(Lie lie, Q7::Protocol::BattleResult& record);

}  // namespace battlesim
