/*
 * Builds the action list of a widget file, from its JSON or its binary form, and keeps it in one
 * dictionary for later lookup. Both readers turn each record into an ActionObject bound to the
 * given root, collect them in an array and end in store. Storing and lookup both go through
 * fileKey, so a caller may pass the full path or the bare name.
 */
#include "extensions/widgets/reader/actions/ActionManager.h"

#include <cstring>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/widgets/reader/actions/ActionObject.h"

namespace engine {
namespace extension {

ActionManager* ActionManager::getInstance() {
    static ActionManager* instance = new ActionManager();
    return instance;
}

// create returns an autoreleased dictionary; the retain keeps it past the current pool, and the
// destructor's release balances it.
ActionManager::ActionManager() : m_actionDic(CCDictionary::create()) { m_actionDic->retain(); }

ActionManager::~ActionManager() {
    m_actionDic->removeAllObjects();
    m_actionDic->release();
}

// A null name reads as "", and a name without "/" is its own key.
std::string ActionManager::fileKey(const char* fileName) {
    const std::string name = fileName != nullptr ? fileName : "";
    const size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

void ActionManager::store(const char* fileName, CCArray* list) { m_actionDic->setObject(list, fileKey(fileName)); }

void ActionManager::initWithDictionary(const char* fileName, const rapidjson::Value& animation, CCObject* root) {
    DictionaryHelper& d = *DictionaryHelper::getInstance();
    CCArray* list = CCArray::create();
    const int count = d.getArrayCount(animation, "actionlist");
    for (int i = 0; i < count; ++i) {
        ActionObject* action = new ActionObject();
        action->autorelease();
        action->initWithDictionary(d.getSubDictionaryAt(animation, "actionlist", i), root);
        list->addObject(action);
    }
    store(fileName, list);
}

void ActionManager::initWithBinary(const char* fileName, CCObject* root, ExportLoader* loader,
                                   const ExportNode* animation) {
    CCArray* list = CCArray::create();
    // A null or childless node still stores an empty list, which replaces an earlier one under the
    // same key.
    const int count = animation != nullptr ? animation->GetChildNum(loader) : 0;
    const ExportNode* children = count > 0 ? animation->GetChildArray(loader) : nullptr;
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(children[i].GetName(loader), "actionlist") != 0) continue;
        const int actionCount = children[i].GetChildNum(loader);
        const ExportNode* actions = actionCount > 0 ? children[i].GetChildArray(loader) : nullptr;
        for (int a = 0; a < actionCount; ++a) {
            ActionObject* action = new ActionObject();
            action->autorelease();
            action->initWithBinary(loader, &actions[a], root);
            list->addObject(action);
        }
        // The first "actionlist" child is the one read; later children are not looked at.
        break;
    }
    store(fileName, list);
}

// The array stays owned by the dictionary; a caller that keeps it beyond the next read of a file
// with this key must retain it.
CCArray* ActionManager::getActionList(const char* fileName) {
    return dynamic_cast<CCArray*>(m_actionDic->objectForKey(fileKey(fileName)));
}

}  // namespace extension
}  // namespace engine
