/*
 * Keeps a table from class names to loader factories and opens the home pop-ups through it. set
 * fills the table, get looks a name up, and openTip takes the factory found there, builds the node
 * from its scene file and gives it to TipManager, so a name must be set before it can be opened.
 */
#include "Classes/ui/uiMain/HomeLoaders.h"

#include <map>

#include "Classes/HubRegistry.h"
#include "Classes/SmartRes.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/TipManager.h"
#include "engine/support/CCLog.h"

using engine::CCNode;

namespace {

// The map is built on the first call, so a registration made during static initialisation still
// finds it ready.
std::map<std::string, HomeLoaders::LoaderFactory>& table() {
    static std::map<std::string, HomeLoaders::LoaderFactory> loaders;
    return loaders;
}

}  // namespace

void HomeLoaders::set(const std::string& name, LoaderFactory factory) {
    if (factory == nullptr) {
        table().erase(name);
    } else {
        table()[name] = factory;
    }
}

HomeLoaders::LoaderFactory HomeLoaders::get(const std::string& name) {
    auto it = table().find(name);
    return it == table().end() ? nullptr : it->second;
}

void HomeLoaders::clearAll() {
    table().clear();
}

CCNode* HomeLoaders::openTip(const std::string& sceneName, const std::string& name, bool withCommonFrame) {
    LoaderFactory factory = get(name);
    if (factory == nullptr) {
        CCLog("home: no loader for %s", name.c_str());
        return nullptr;
    }
    CCNode* node = nullptr;
    if (withCommonFrame) {
        node = GameHelper::createNodeFromCCB("ccb/", sceneName, factory(), nullptr, "CommonInfo",
                                             HubRegistry::makeCommonFrameLoader());
    } else {
        node = GameHelper::createNodeFromCCB("ccb/", sceneName, factory(), nullptr);
    }
    // Returning here keeps a null node away from setPosition and addTip.
    if (node == nullptr) return nullptr;
    node->setPosition(SmartRes::getInstance()->getCenter());
    TipManager::getInstance()->addTip(node);
    return node;
}
