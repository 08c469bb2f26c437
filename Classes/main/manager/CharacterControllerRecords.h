#pragma once
// What the character controller's files share: new owned records made from their templates,
// each holding one reference for the caller, or null when the template has no row of that
// kind (the made record, if any, is released).
#include <cstddef>
#include <string>

#include "Classes/Singleton.h"
#include "Classes/main/manager/ControllerSupport.h"
#include "Classes/main/manager/HorseManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "engine/support/Saturate.h"

namespace charactercontroller {

// GameHelper::takeAwards kind that announces the awards ("UIGetAwardRemind").
constexpr int kAnnounceAwards = 0;
// Person::sortCollections kinds, and the order that puts the best first.
constexpr int kSortEquipment = 0;
constexpr int kSortMagic = 2;
constexpr int kDescending = 1;

using controllers::currentPerson;

// The room of a language text used as a format (LangMgr::formatText keeps 99 bytes).
constexpr size_t kFormattedTextBytes = 100;

// The boxes of this controller: mode 0, no target, dimmed, no close button.
inline void showMessageBox(const std::string& text) {
    Singleton<MessageBoxManager>::getInstance()->show(text.c_str(), 0, nullptr, true, false);
}

inline void showToast(const std::string& text) {
    Singleton<MessageBoxManager>::getInstance()->toast(text.c_str());
}

template <class T, class Made>
T* narrowOrRelease(Made* made) {
    T* out = dynamic_cast<T*>(made);
    if (out == nullptr && made != nullptr) made->release();
    return out;
}

inline NPC* createCompanion(const std::string& typeId) {
    return narrowOrRelease<NPC>(PersonManager::getInstance()->createNpc(typeId, 1));
}

inline SoulNPC* createSoulStone(const std::string& typeId) {
    return narrowOrRelease<SoulNPC>(PersonManager::getInstance()->createNpc(typeId, 2));
}

// The decimal text of a buff value truncated toward zero; values past the range of a 64-bit
// integer show its bound and NaN shows 0.
inline std::string truncatedBuff(double value) { return std::to_string(engine::truncToInt64(value)); }

inline HorseOne* createOwnedHorse(const std::string& typeId) {
    return narrowOrRelease<HorseOne>(HorseManager::getInstance()->createHorse(typeId, 1));
}

}  // namespace charactercontroller
