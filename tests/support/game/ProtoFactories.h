#pragma once
// Protocol records with every required field set, for the bodies of controller tests.  A test
// sets the fields it looks at on the returned record.
#include <cstdint>

#include "Classes/main/protocol/Kelvoran.pb.h"

namespace gametest {

inline Q7::Protocol::Npc npc(int64_t id, int64_t typeId, int32_t position) {
    Q7::Protocol::Npc out;
    out.set_id(id);
    out.set_typeid_(typeId);
    out.set_position(position);
    out.set_ismain(false);
    out.set_relation(0);
    out.set_battlepower(0);
    out.set_potential(0);
    out.set_evolvelevel(0);
    out.set_inxiulian(false);
    out.set_inhufa(false);
    out.set_activatedmifaindex(0);
    return out;
}

inline Q7::Protocol::Equip equip(int64_t id, int64_t typeId, int64_t owner) {
    Q7::Protocol::Equip out;
    out.set_id(id);
    out.set_typeid_(typeId);
    out.set_equiptorid(owner);
    out.set_level(1);
    out.set_battlepower(0);
    out.set_satisfied(false);
    return out;
}

inline Q7::Protocol::Magic magic(int64_t id, int64_t typeId, int64_t owner) {
    Q7::Protocol::Magic out;
    out.set_id(id);
    out.set_typeid_(typeId);
    out.set_equiptorid(owner);
    out.set_category(Q7::Protocol::MAGIC_CATEGORY_1);
    out.set_power(0);
    out.set_equippart(Q7::Protocol::MAGIC_PART_0);
    out.set_level(1);
    out.set_battlepower(0);
    out.set_exp(0);
    out.set_nextlevelexp(100);
    out.set_satisfied(false);
    return out;
}

inline Q7::Protocol::Horse horse(int64_t id, int64_t typeId, int64_t owner) {
    Q7::Protocol::Horse out;
    out.set_id(id);
    out.set_typeid_(typeId);
    out.set_equiptorid(owner);
    out.set_todaytrainingtimes(0);
    out.set_level(1);
    out.set_battlepower(0);
    out.set_exp(0);
    out.set_nextlevelexp(100);
    out.set_satisfied(false);
    return out;
}

inline Q7::Protocol::Item item(int64_t id, int64_t typeId, int32_t count) {
    Q7::Protocol::Item out;
    out.set_id(id);
    out.set_typeid_(typeId);
    out.set_count(count);
    return out;
}

inline Q7::Protocol::Spirit spirit(int64_t id, int64_t typeId, int32_t count) {
    Q7::Protocol::Spirit out;
    out.set_id(id);
    out.set_typeid_(typeId);
    out.set_count(count);
    return out;
}

// Only the required fields: the id and the two mount counters at their server start values.
inline Q7::Protocol::CharacterInfo characterInfo(int64_t id) {
    Q7::Protocol::CharacterInfo out;
    out.set_id(id);
    out.set_horseinterferecount(99);
    out.set_horsegeniusinterferecount(99);
    return out;
}

// Makes `entry` an award of a type showing `count` of template `id` (the shadow entity), neither
// a preview nor satisfied.
inline Q7::Protocol::Award* setAward(Q7::Protocol::Award* entry, int type, int64_t id, int count) {
    entry->set_entitytype(static_cast<Q7::Protocol::EntityType>(type));
    entry->mutable_shadowentity()->set_typeid_(id);
    entry->mutable_shadowentity()->set_count(count);
    entry->set_preview(false);
    entry->set_satisfied(false);
    return entry;
}

// Appends such an award.
inline Q7::Protocol::Award* award(google::protobuf::RepeatedPtrField<Q7::Protocol::Award>* list, int type,
                                  int64_t id, int count) {
    return setAward(list->Add(), type, id, count);
}

}  // namespace gametest
