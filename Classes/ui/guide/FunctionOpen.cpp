#include "Classes/ui/guide/FunctionOpen.h"

#include "engine/platform/CCUserDefault.h"

namespace {

struct FunctionRow {
    int level;
    const char* key;
};

// In kind order: the index is the NewFunType.
constexpr FunctionRow kRows[] = {
    {10, "KeyOpenTemple"}, {15, "KeyOpenPk"}, {20, "KeyOpenAlchemy"},
    {25, "KeyOpenLiudao"}, {30, "KeyOpenZhumo"}, {45, "KeyOpenLundao"},
};
constexpr int kKinds = static_cast<int>(sizeof(kRows) / sizeof(kRows[0]));

// Announced in this run; a reset of the keys does not clear these, so a new character made in
// the same run is not told twice.
bool g_announced[kKinds] = {};

}  // namespace

int checkFunctionOpen(int level) {
    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
    for (int kind = 0; kind < kKinds; ++kind) {
        if (kRows[kind].level != level) continue;
        if (g_announced[kind]) return -1;
        if (defaults->getBoolForKey(kRows[kind].key, false)) return -1;
        g_announced[kind] = true;
        defaults->setBoolForKey(kRows[kind].key, true);
        return kind;
    }
    return -1;
}

void resetFunctionOpenKeys() {
    engine::CCUserDefault* defaults = engine::CCUserDefault::sharedUserDefault();
    for (const FunctionRow& row : kRows) defaults->setBoolForKey(row.key, false);
    defaults->flush();
}

void resetFunctionOpenRunFlagsForTests() {
    for (bool& flag : g_announced) flag = false;
}
