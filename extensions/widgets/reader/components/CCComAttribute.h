#pragma once
// A component holding a node's attributes, kept in a JSON file named by its editor record and
// parsed into a document the component owns.  Registered as "CCComAttribute".
#include "engine/base/CCComponent.h"
#include "engine/base/CCDictionary.h"
#include "extensions/studio/Armature/utils/DictionaryHelper.h"

namespace engine {
namespace extension {

class CCComAttribute : public CCComponent {
public:
    CCComAttribute();
    ~CCComAttribute() override;
    static CCComAttribute* create();
    static CCObject* createInstance();

    bool init() override;
    // A SerializeData record.  False for no record, a record without class name, file data
    // or path, a resource type other than 0, an unsafe name, or a file that does not read or
    // parse; the name is set before the file is read.
    bool serialize(void* record) override;
    // Reads the file at the full path into the document.
    bool parse(const std::string& fullPath);

    CCDictionary* getDict() const { return m_pDict; }
    const rapidjson::Document& getDocument() const { return m_doc; }

private:
    CCDictionary* m_pDict = nullptr;
    rapidjson::Document m_doc;
};

}  // namespace extension
}  // namespace engine
