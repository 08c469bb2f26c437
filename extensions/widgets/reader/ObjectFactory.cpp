/*
 * Keeps a map from type names to creator functions and calls them on request. Building a record
 * from a name and a creator registers it, so the static records of the readers fill the map during
 * static initialisation.
 */
#include "extensions/widgets/reader/ObjectFactory.h"

namespace engine {
namespace extension {

ObjectFactory::TInfo::TInfo() = default;

ObjectFactory::TInfo::TInfo(const std::string& typeName, Instance instanceCreator)
    : name(typeName), creator(instanceCreator) {
    ObjectFactory::getInstance()->registerType(*this);
}

ObjectFactory::TInfo::TInfo(const TInfo& other) = default;

ObjectFactory::TInfo& ObjectFactory::TInfo::operator=(const TInfo& other) = default;

ObjectFactory::TInfo::~TInfo() {
    name.clear();
    creator = nullptr;
}

ObjectFactory::~ObjectFactory() { m_typeMap.clear(); }

ObjectFactory* ObjectFactory::getInstance() {
    // The first call may come from a static record's constructor, before main.
    static ObjectFactory* instance = nullptr;
    if (instance == nullptr) {
        // The pointer is set before the built-in types are registered, so a nested getInstance
        // call returns this object instead of starting over.
        instance = new ObjectFactory();
        registerBuiltInTypes(*instance);
    }
    return instance;
}

// The built-in pairs go in first, so emplace ignores a later static record with the same name.
void ObjectFactory::registerType(const TInfo& info) { m_typeMap.emplace(info.name, info); }

CCObject* ObjectFactory::createObject(const std::string& typeName) {
    auto it = m_typeMap.find(typeName);
    if (it == m_typeMap.end() || it->second.creator == nullptr) return nullptr;
    return it->second.creator();
}

CCObject* ObjectFactory::createGUI(const std::string& typeName) {
    if (typeName == "Panel") return createObject("Layout");
    if (typeName == "TextArea") return createObject("Label");
    if (typeName == "TextButton") return createObject("Button");
    return createObject(typeName);
}

}  // namespace extension
}  // namespace engine
