// The container and string factories that read files: they go through the file utilities,
// so names are looked up the same way as every other resource.
#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCFileUtils.h"

namespace engine {

// The buffer from getFileData belongs to this method, so it is freed with delete[] once the string
// has been built. A failed read gives null, not an empty string.
CCString* CCString::createWithContentsOfFile(const char* pszFileName) {
    unsigned long size = 0;
    unsigned char* data = CCFileUtils::sharedFileUtils()->getFileData(pszFileName, "rb", &size);
    if (data == nullptr) return nullptr;
    CCString* result = createWithData(data, size);
    delete[] data;
    return result;
}

CCDictionary* CCDictionary::createWithContentsOfFileThreadSafe(const char* pFileName) {
    if (pFileName == nullptr) return nullptr;
    return CCFileUtils::sharedFileUtils()->createCCDictionaryWithContentsOfFile(pFileName);
}

CCDictionary* CCDictionary::createWithContentsOfFile(const char* pFileName) {
    CCDictionary* dict = createWithContentsOfFileThreadSafe(pFileName);
    // The reference that the thread-safe variant leaves to its caller is handed to the autorelease
    // pool here; null passes through.
    if (dict != nullptr) dict->autorelease();
    return dict;
}

CCArray* CCArray::createWithContentsOfFileThreadSafe(const char* pFileName) {
    CCArray* array = pFileName != nullptr
                         ? CCFileUtils::sharedFileUtils()->createCCArrayWithContentsOfFile(pFileName)
                         : nullptr;
    // A null name and an unreadable file both end as a new empty array, so unlike the dictionary
    // version this does not return null.
    return array != nullptr ? array : new CCArray();
}

CCArray* CCArray::createWithContentsOfFile(const char* pFileName) {
    CCArray* array = createWithContentsOfFileThreadSafe(pFileName);
    // No null test is needed because the thread-safe variant substitutes an empty array.
    array->autorelease();
    return array;
}

}  // namespace engine
