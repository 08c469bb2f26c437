/*
 * Builds the root layer's screens from one process-wide table keyed by slot. registerSource copies
 * a source in; make reads the entry and loads its scene file or calls its factory, while
 * acceptsData and isA run the entry's own tests. The methods treat a missing test differently, and
 * callers depend on that.
 */
#include "Classes/RootScreens.h"

#include <map>

#include "Classes/main/helper/GameHelper.h"
#include "engine/base/CCNode.h"
#include "engine/support/CCLog.h"
#include "extensions/CCBReader/CCNodeLoader.h"

using namespace engine;

namespace {

std::map<int, ScreenSource>& slots() {
    static std::map<int, ScreenSource> table;
    return table;
}

}  // namespace

const char* RootScreens::name(Slot slot) {
    switch (slot) {
        case Login: return "Login";
        case HeroCreate: return "HeroCreate";
        case Hub: return "Hub";
        case OpeningComics: return "OpeningComics";
        case Battle: return "Battle";
        case NoticeBoard: return "NoticeBoard";
    }
    return "?";
}

// The struct is copied but its strings are not: sceneFile must stay valid for as long as the slot
// is filled.
void RootScreens::registerSource(Slot slot, const ScreenSource& source) {
    if (slots().count(slot) != 0) CCLog("root screens: slot %s registered again; the new source replaces the old", name(slot));
    slots()[slot] = source;
}

void RootScreens::clear(Slot slot) {
    slots().erase(slot);
}

void RootScreens::clearAll() {
    slots().clear();
}

bool RootScreens::has(Slot slot) {
    return slots().count(slot) != 0;
}

CCNode* RootScreens::make(Slot slot, CCObject* owner) {
    auto found = slots().find(slot);
    if (found == slots().end()) {
        CCLog("root screens: slot %s is empty; no screen", name(slot));
        return nullptr;
    }
    const ScreenSource& source = found->second;
    // A scene file wins when both sources are set; create is then not called, even if the file
    // cannot be read.
    if (source.sceneFile != nullptr) {
        CCNodeLoader* loader = source.loader != nullptr ? source.loader() : nullptr;
        CCNode* root = GameHelper::createNodeFromCCB("ccb/", source.sceneFile, loader, owner);
        if (root == nullptr) return nullptr;
        if (source.isA != nullptr && !source.isA(root)) return nullptr;
        return root;
    }
    if (source.create != nullptr) {
        CCNode* node = source.create();
        // A rejected node needs no release here, since factories hand over autoreleased screens.
        if (node != nullptr && source.isA != nullptr && !source.isA(node)) return nullptr;
        return node;
    }
    CCLog("root screens: slot %s has neither a scene file nor a factory; no screen", name(slot));
    return nullptr;
}

// A slot without the test refuses all data, the opposite of isA, which then takes any node.
bool RootScreens::acceptsData(Slot slot, CCObject* data) {
    auto found = slots().find(slot);
    if (found == slots().end() || found->second.acceptsData == nullptr) return false;
    return found->second.acceptsData(data);
}

bool RootScreens::isA(Slot slot, CCNode* node) {
    auto found = slots().find(slot);
    // Answering false for null lets UIMain pass a getChildByTag result straight in and use the
    // node once this returns true.
    if (node == nullptr || found == slots().end()) return false;
    return found->second.isA == nullptr || found->second.isA(node);
}
