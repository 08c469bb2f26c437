#pragma once
// The process-wide registry that turns a type name written in an editor file into a live
// object: widget, reader and component classes register a name and a creator.  The first
// registration of a name wins; nothing is ever unregistered.
//
// Every (name, creator) pair of this library is registered by the registry itself on its first
// use, besides the static records: a static library contributes only the object files that
// something references, so a program that asks for names by text alone would otherwise find
// an empty registry.
#include <map>
#include <string>

#include "engine/base/CCObject.h"

namespace engine {
namespace extension {

class ObjectFactory {
public:
    // A creator: a new autoreleased object (or a shared one, for readers), null on failure.
    typedef CCObject* (*Instance)();

    // A plain registration record.  Built from a name and a creator it registers itself with
    // the shared registry (the registry keeps its own copy).
    struct TInfo {
        TInfo();
        TInfo(const std::string& typeName, Instance creator);
        TInfo(const TInfo& other);
        TInfo& operator=(const TInfo& other);
        ~TInfo();

        std::string name;
        Instance creator = nullptr;
    };

    virtual ~ObjectFactory();
    // Created on first use (registering the library's types then); never freed.
    static ObjectFactory* getInstance();

    // Keeps a copy of the record unless its name is registered already.
    void registerType(const TInfo& info);
    // The creator's object, or null for a name never registered (nothing is logged).
    CCObject* createObject(const std::string& typeName);
    // createObject after the old widget names are replaced: "Panel" by "Layout", "TextArea"
    // by "Label", "TextButton" by "Button".
    CCObject* createGUI(const std::string& typeName);

private:
    ObjectFactory() = default;
    // Every (name, creator) pair of the library.
    static void registerBuiltInTypes(ObjectFactory& factory);

    std::map<std::string, TInfo> m_typeMap;
};

}  // namespace extension
}  // namespace engine
