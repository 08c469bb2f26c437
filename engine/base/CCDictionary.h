#pragma once
// A dictionary of objects keyed either by text or by integers, holding one reference to every
// value.  The key kind is fixed by the first insertion; walks follow insertion order, and a
// replaced value moves its key to the end.
//
// Keys are (kind, value) pairs: a text key and an integer key never find each other.  A text
// key is the C text up to its first zero byte; a key longer than kMaxKeyLength bytes is
// stored under its last kMaxKeyLength bytes (and only that shorter text finds it again).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/CCObject.h"
#include "engine/support/OrderedHashMap.h"

namespace engine {

class CCArray;
class CCString;
class CCDictionary;

// One entry of a dictionary.  The dictionary owns it; callers read it through the accessors.
class CCDictElement {
public:
    static constexpr size_t kMaxKeyLength = 256;

    // Built by the dictionary only.  `strKey` is the stored key text, zero-terminated, and
    // lives as long as the element.
    CCDictElement(const char* strKey, CCObject* object);
    CCDictElement(intptr_t intKey, CCObject* object);
    CCDictElement(const CCDictElement&) = delete;
    CCDictElement& operator=(const CCDictElement&) = delete;

    // The key text; empty for an integer key.
    const char* getStrKey() const { return m_szKey; }
    // The integer key; 0 for a text key.
    intptr_t getIntKey() const { return m_iKey; }
    CCObject* getObject() const { return m_pObject; }

private:
    friend class CCDictionary;

    // The key text (at most kMaxKeyLength bytes and a zero byte) lives in the table's copy
    // of the key, so an element stays small and lookups stay in cache.
    const char* m_szKey;
    intptr_t m_iKey;
    CCObject* m_pObject;
    bool m_bIntKey;
};

namespace dictdetail {

// A key as stored, and as looked up without building a std::string.
struct Key {
    bool isInt;
    intptr_t intKey;
    std::string strKey;
};
struct KeyRef {
    bool isInt;
    intptr_t intKey;
    std::string_view strKey;
};
struct KeyHash {
    size_t operator()(const Key& k) const { return hash(k.isInt, k.intKey, k.strKey); }
    size_t operator()(const KeyRef& k) const { return hash(k.isInt, k.intKey, k.strKey); }
    static size_t hash(bool isInt, intptr_t intKey, std::string_view strKey) {
        return isInt ? static_cast<size_t>(intKey) : std::hash<std::string_view>()(strKey);
    }
};
struct KeyEq {
    bool operator()(const Key& a, const Key& b) const {
        return a.isInt == b.isInt && a.intKey == b.intKey && a.strKey == b.strKey;
    }
    bool operator()(const Key& a, const KeyRef& b) const {
        return a.isInt == b.isInt && a.intKey == b.intKey && std::string_view(a.strKey) == b.strKey;
    }
};
using Map = OrderedHashMap<Key, CCDictElement, KeyHash, KeyEq>;

}  // namespace dictdetail

class CCDictionary : public CCObject {
public:
    enum CCDictType { kCCDictUnknown = 0, kCCDictStr, kCCDictInt };

    CCDictionary();
    CCDictionary(const CCDictionary&) = delete;
    CCDictionary& operator=(const CCDictionary&) = delete;
    // Releases every value.
    ~CCDictionary() override;

    // Autoreleased, empty, key kind undefined.
    static CCDictionary* create();
    // The source's copy(), autoreleased; null when a value cannot be copied.
    static CCDictionary* createWithDictionary(CCDictionary* srcDict);
    // The dictionary the file utilities read from the property-list file (name looked up),
    // with one reference owned by the caller and no autorelease, so any thread may take
    // it; null when the file cannot be read as a dictionary.
    static CCDictionary* createWithContentsOfFileThreadSafe(const char* pFileName);
    // The same, autoreleased.
    static CCDictionary* createWithContentsOfFile(const char* pFileName);

    unsigned int count() const { return static_cast<unsigned int>(m_elements.size()); }
    CCDictType getDictType() const { return m_eDictType; }

    // The value (not retained for the caller), or null.
    CCObject* objectForKey(const std::string& key);
    CCObject* objectForKey(intptr_t key);
    // The value when it is a CCString; otherwise (absent, or another class) a new
    // autoreleased empty CCString.
    const CCString* valueForKey(const std::string& key);

    // Autoreleased array of new key objects in walk order: CCString per text key, CCInteger
    // (low 32 bits) per integer key.  Null when the dictionary is empty.
    CCArray* allKeys();
    // The same for the keys whose value is exactly `object`: null when the dictionary is
    // empty, else a possibly empty array.
    CCArray* allKeysForObject(CCObject* object);

    // Stores `pObject` (retained) under the key.  A different object already there is
    // released and the key moves to the end of the walk order; the same object changes
    // nothing.  A null object is refused.
    void setObject(CCObject* pObject, const std::string& key);
    void setObject(CCObject* pObject, intptr_t key);

    // Removes the key's element and releases its value; nothing while the key kind is
    // undefined or when the key is absent.
    void removeObjectForKey(const std::string& key);
    void removeObjectForKey(intptr_t key);
    // removeObjectForKey with the text of each CCString of `keys`, in order.
    void removeObjectsForKeys(CCArray* keys);
    // Removes an element of this dictionary; null (or an element already removed) does
    // nothing.
    void removeObjectForElement(CCDictElement* element);
    // Removes every element in walk order, releasing each value.  The key kind stays.
    void removeAllObjects();

    // A new dictionary owned by the caller, same key kind, the same keys in the same order
    // bound to copy() of each value.  Null when a value cannot be copied.
    CCObject* copyWithZone(CCZone* zone) override;
    void acceptVisitor(CCDataVisitor& visitor) override;

    // A walk in insertion order that lets its body remove any element, the current one
    // included, or add elements (which the same walk then meets).  See CCDICT_FOREACH.
    class ElementWalk {
    public:
        explicit ElementWalk(const CCDictionary* dict);
        ElementWalk(const ElementWalk&) = delete;
        ElementWalk& operator=(const ElementWalk&) = delete;
        // The next element, or null at the end.
        CCDictElement* next();

    private:
        std::optional<dictdetail::Map::Walk> m_walk;
    };

private:
    // Removes an entry and then releases its value.
    void removeEntry(dictdetail::Map::Entry* entry);
    // Appends the element's key, boxed as the dictionary's key kind, to `keys`.
    void appendKey(CCArray* keys, const CCDictElement& element) const;

    // Mutable so that a walk over a const dictionary (the printer's) can open.
    mutable dictdetail::Map m_elements;
    CCDictType m_eDictType;
};

}  // namespace engine

// Walks a dictionary (which may be null) in insertion order; the body may remove the current
// element, or any other.
#define CCDICT_FOREACH(dict_, element_)                                       \
    for (::engine::CCDictionary::ElementWalk ccDictWalk_((dict_));            \
         ((element_) = ccDictWalk_.next()) != nullptr;)
