/*
 * Allocates one model record per call, copies the given strings into its fields and returns the
 * bare pointer, whose single reference the caller has to release or hand on. Numbers are passed as
 * strings too, so two arguments in the wrong order still compile. Fields not assigned here keep
 * what the record's constructor gave them.
 */
#pragma once
// Owned records made the way the controllers make them (one reference, handed to the caller),
// with the fields the player model reads.
#include <string>

#include "Classes/main/model/Character.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"

namespace modeltest {

inline NPC* npc(const std::string& id, const std::string& typeId, const std::string& position,
                const std::string& quality = "1", const std::string& power = "0") {
    auto* out = new NPC();
    out->id = id;
    out->typeID = typeId;
    out->position = position;
    out->quality = quality;
    out->battlepower = power;
    return out;
}

// `type` is the last defaulted argument, so a case that sets it must also spell out `quality` and
// `level`.
inline Equipe* equip(const std::string& id, const std::string& typeId, const std::string& owner,
                     const std::string& quality = "1", const std::string& level = "1", const std::string& type = "1") {
    auto* out = new Equipe();
    out->id = id;
    out->typeID = typeId;
    out->equiptorid = owner;
    out->quality = quality;
    out->level = level;
    out->type = type;
    return out;
}

// `part` is the fourth argument, where equip() takes the quality; a call copied from equip() would
// put its quality into `equippart`.
inline MagicWeapon* magic(const std::string& id, const std::string& typeId, const std::string& owner,
                          const std::string& part, const std::string& quality = "1", const std::string& level = "1") {
    auto* out = new MagicWeapon();
    out->id = id;
    out->typeID = typeId;
    out->equiptorid = owner;
    out->equippart = part;
    out->quality = quality;
    out->level = level;
    return out;
}

inline HorseOne* horse(const std::string& id, const std::string& typeId, const std::string& owner,
                       const std::string& quality = "1", const std::string& level = "1") {
    auto* out = new HorseOne();
    out->id = id;
    out->typeID = typeId;
    out->equiptorid = owner;
    out->quality = quality;
    out->level = level;
    return out;
}

// item("7", "40001", "5") sets the sort index to "5" and leaves the power at "0".
inline sClient::Item* item(const std::string& id, const std::string& typeId, const std::string& sortIndex = "0",
                           const std::string& power = "0") {
    auto* out = new sClient::Item();
    out->id = id;
    out->typeID = typeId;
    out->sortIndex = sortIndex;
    out->battlepower = power;
    return out;
}

// Takes no id, unlike the other builders. `count` and `needed` are stored without being compared,
// so a case may pass a count below, at or above the need.
inline SoulNPC* soul(const std::string& typeId, const std::string& count, const std::string& needed,
                     const std::string& quality) {
    auto* out = new SoulNPC();
    out->typeID = typeId;
    out->count = count;
    out->spiritToRecruit = needed;
    out->quality = quality;
    return out;
}

}  // namespace modeltest
