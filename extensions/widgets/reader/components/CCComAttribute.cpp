/*
 * Turns an editor record into a parsed attribute document. serialize() decodes the record,
 * resolves its path through the shared component helpers and hands the full path to parse(), which
 * reads the file and fills the document. The dictionary is separate: init() creates it empty and
 * nothing here copies the JSON into it.
 */
#include "extensions/widgets/reader/components/CCComAttribute.h"

#include "extensions/widgets/reader/ObjectFactory.h"
#include "extensions/widgets/reader/components/SerializeData.h"

namespace engine {
namespace extension {

namespace {
const ObjectFactory::TInfo kComAttributeRecord("CCComAttribute", &CCComAttribute::createInstance);
// Binary position of the file data (the audio and render records have it at 4).
constexpr int kAttributeFileDataChild = 3;
}  // namespace

CCComAttribute::CCComAttribute() { setName("CCComAttribute"); }

CCComAttribute::~CCComAttribute() {
    // Null when init() never ran.
    if (m_pDict != nullptr) m_pDict->release();
}

CCComAttribute* CCComAttribute::create() {
    CCComAttribute* component = new CCComAttribute();
    if (!component->init()) {
        delete component;
        return nullptr;
    }
    component->autorelease();
    return component;
}

CCObject* CCComAttribute::createInstance() { return create(); }

bool CCComAttribute::init() {
    m_pDict = CCDictionary::create();
    // create() returns an autoreleased dictionary; this reference keeps it alive until the
    // destructor.
    m_pDict->retain();
    return true;
}

bool CCComAttribute::serialize(void* record) {
    const auto* data = static_cast<const SerializeData*>(record);
    if (data == nullptr || data->empty()) return false;
    const components::ComponentRecord read = components::readRecord(*data, kAttributeFileDataChild);
    if (!read.hasClassName || !read.hasFileData || !read.hasPath || read.resourceType != 0) return false;
    setName(components::componentName(read).c_str());
    const std::string fullPath = components::safeFullPath(read.path, "CCComAttribute", "path");
    // An empty result means the path was refused, so no file is opened.
    if (fullPath.empty()) return false;
    return parse(fullPath);
}

bool CCComAttribute::parse(const std::string& fullPath) {
    const std::string text = components::readWholeFile(fullPath, "r");
    // An unreadable file and an empty one both arrive as empty text and fail before the parser
    // runs.
    if (text.empty()) return false;
    return DictionaryHelper::parse(m_doc, text.data(), text.size());
}

}  // namespace extension
}  // namespace engine
