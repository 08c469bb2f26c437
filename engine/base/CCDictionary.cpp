/*
 * Stores objects in an insertion-ordered hash map whose elements hold raw pointers, so the
 * references are counted by hand here. The setObject overloads retain a value on the way in, and
 * removeEntry is the common way out that releases it. Releasing can run a destructor that comes
 * back to this dictionary, so the table is brought to its final state first. Text and integer
 * calls build different lookup keys over the same table, and lookups return early until a first
 * insertion has set the key kind.
 */
#include "engine/base/CCDictionary.h"


#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDataVisitor.h"
#include "engine/base/CCString.h"
#include "engine/support/CCAssert.h"

namespace engine {

using dictdetail::Key;
using dictdetail::KeyRef;
using dictdetail::Map;

namespace {

// The C text of a key: up to its first zero byte.
std::string_view keyText(const std::string& key) {
    // Building the view from c_str() makes it stop at the first zero byte: a key holding "ab", a
    // zero byte and "cd" becomes "ab".
    return std::string_view(key.c_str());
}

// The text a key is stored under: its last kMaxKeyLength bytes when longer.
std::string_view storedKeyText(std::string_view key) {
    // A 300-byte key loses its first 44 bytes and keeps the last 256, so two long keys with the
    // same ending share one entry. Lookup and removal do not shorten their key.
    if (key.size() > CCDictElement::kMaxKeyLength) key.remove_prefix(key.size() - CCDictElement::kMaxKeyLength);
    return key;
}

KeyRef textRef(std::string_view text) {
    // The integer part must be 0 here, as it is in the stored Key, because KeyEq compares all
    // three fields whatever the kind.
    return KeyRef{false, 0, text};
}

KeyRef intRef(intptr_t key) {
    return KeyRef{true, key, std::string_view()};
}

}  // namespace

// The element takes no reference itself; setObject retains the object before building the element.
CCDictElement::CCDictElement(const char* strKey, CCObject* object)
    : m_szKey(strKey), m_iKey(0), m_pObject(object), m_bIntKey(false) {}

CCDictElement::CCDictElement(intptr_t intKey, CCObject* object)
    : m_szKey(""), m_iKey(intKey), m_pObject(object), m_bIntKey(true) {}

CCDictionary::CCDictionary() : m_eDictType(kCCDictUnknown) {}

CCDictionary::~CCDictionary() {
    // The map holds plain pointers and would not release the values by itself.
    removeAllObjects();
}

CCDictionary* CCDictionary::create() {
    CCDictionary* dict = new CCDictionary();
    dict->autorelease();
    return dict;
}

CCDictionary* CCDictionary::createWithDictionary(CCDictionary* srcDict) {
    CC_REFUSE_IF_RET(srcDict == nullptr, "null dictionary", nullptr);
    CCObject* copied = srcDict->copy();
    if (copied == nullptr) return nullptr;
    return static_cast<CCDictionary*>(copied->autorelease());
}

CCObject* CCDictionary::objectForKey(const std::string& key) {
    if (m_eDictType == kCCDictUnknown) return nullptr;
    const CCDictElement* element = m_elements.find(textRef(keyText(key)));
    return element != nullptr ? element->m_pObject : nullptr;
}

CCObject* CCDictionary::objectForKey(intptr_t key) {
    if (m_eDictType == kCCDictUnknown) return nullptr;
    const CCDictElement* element = m_elements.find(intRef(key));
    return element != nullptr ? element->m_pObject : nullptr;
}

const CCString* CCDictionary::valueForKey(const std::string& key) {
    // An absent key gives a null object, which the cast turns into null, so both absence and
    // another class reach the empty string below.
    if (const CCString* text = dynamic_cast<const CCString*>(objectForKey(key))) return text;
    return CCString::create(std::string());
}

// The boxed class follows the dictionary's key kind, not the element's own flag. Where intptr_t is
// 64 bits wide, the cast narrows the key: 4294967297 is boxed as 1.
void CCDictionary::appendKey(CCArray* keys, const CCDictElement& element) const {
    CCObject* key = m_eDictType == kCCDictInt
                        ? static_cast<CCObject*>(new CCInteger(static_cast<int>(element.m_iKey)))
                        : static_cast<CCObject*>(new CCString(element.m_szKey));
    keys->addObject(key);
    key->release();
}

CCArray* CCDictionary::allKeys() {
    if (m_elements.empty()) return nullptr;
    CCArray* keys = CCArray::createWithCapacity(count());
    for (Map::Entry& entry : m_elements) {
        appendKey(keys, entry.value);
    }
    return keys;
}

CCArray* CCDictionary::allKeysForObject(CCObject* object) {
    if (m_elements.empty()) return nullptr;
    CCArray* keys = CCArray::create();
    for (Map::Entry& entry : m_elements) {
        // Values are compared by address, so an equal but separate object does not match.
        if (entry.value.m_pObject != object) continue;
        appendKey(keys, entry.value);
    }
    return keys;
}

void CCDictionary::setObject(CCObject* pObject, const std::string& key) {
    CC_REFUSE_IF(pObject == nullptr, "null object");
    // The kind is set on the first insertion and later insertions leave it alone.
    if (m_eDictType == kCCDictUnknown) m_eDictType = kCCDictStr;
    const std::string_view stored = storedKeyText(keyText(key));
    Map::Entry* existing = m_elements.findEntry(textRef(stored));
    // Storing the same object again returns before the erase, so it keeps its place in the walk
    // order and its reference count.
    if (existing != nullptr && existing->value.m_pObject == pObject) return;
    // The old value stays alive until the new one is in place, so its destructor sees the
    // dictionary in its final state.
    CCObject* old = existing != nullptr ? existing->value.m_pObject : nullptr;
    // The old entry is erased rather than overwritten, which is what moves a replaced key to the
    // end: after a, b, setting a again walks b, a.
    if (existing != nullptr) m_elements.eraseEntry(existing);
    pObject->retain();
    // The element starts with an empty text because the table's copy of the key exists only once
    // the entry has been inserted.
    Map::Entry* entry = m_elements.insertAbsent(Key{false, 0, std::string(stored)}, "", pObject);
    // The element's key text is the table's own copy, whose address is fixed for the entry's
    // life.
    entry->value.m_szKey = entry->key.strKey.c_str();
    if (old != nullptr) old->release();
}

void CCDictionary::setObject(CCObject* pObject, intptr_t key) {
    CC_REFUSE_IF(pObject == nullptr, "null object");
    if (m_eDictType == kCCDictUnknown) m_eDictType = kCCDictInt;
    Map::Entry* existing = m_elements.findEntry(intRef(key));
    if (existing != nullptr && existing->value.m_pObject == pObject) return;
    CCObject* old = existing != nullptr ? existing->value.m_pObject : nullptr;
    if (existing != nullptr) m_elements.eraseEntry(existing);
    pObject->retain();
    // The element carries the integer itself, so no pointer into the stored key has to be set
    // afterwards as in the text version.
    m_elements.insertAbsent(Key{true, key, std::string()}, key, pObject);
    if (old != nullptr) old->release();
}

void CCDictionary::removeEntry(Map::Entry* entry) {
    // The object is read out first because erasing destroys the entry. Its release comes last,
    // when the key is already gone, and entry must not be used after that.
    CCObject* object = entry->value.m_pObject;
    m_elements.eraseEntry(entry);
    object->release();
}

void CCDictionary::removeObjectForKey(const std::string& key) {
    if (m_eDictType == kCCDictUnknown) return;
    if (Map::Entry* entry = m_elements.findEntry(textRef(keyText(key)))) removeEntry(entry);
}

void CCDictionary::removeObjectForKey(intptr_t key) {
    if (m_eDictType == kCCDictUnknown) return;
    if (Map::Entry* entry = m_elements.findEntry(intRef(key))) removeEntry(entry);
}

void CCDictionary::removeObjectsForKeys(CCArray* keys) {
    if (keys == nullptr) return;
    for (unsigned int i = 0; i < keys->count(); ++i) {
        // Keys that are not texts are skipped.
        if (const CCString* key = dynamic_cast<const CCString*>(keys->data->arr[i])) {
            removeObjectForKey(key->m_sString);
        }
    }
}

void CCDictionary::removeObjectForElement(CCDictElement* element) {
    if (element == nullptr) return;
    Map::Entry* entry = element->m_bIntKey ? m_elements.findEntry(intRef(element->m_iKey))
                                           : m_elements.findEntry(textRef(element->m_szKey));
    // An element of another dictionary, or one already removed, is not ours to free.
    CC_REFUSE_IF(entry == nullptr || &entry->value != element, "element not in this dictionary");
    removeEntry(entry);
}

void CCDictionary::removeAllObjects() {
    // A walk, so that a value's destructor may change this dictionary.
    for (Map::Walk walk(m_elements); Map::Entry* entry = walk.next();) removeEntry(entry);
}

CCObject* CCDictionary::copyWithZone(CCZone*) {
    CCDictionary* result = new CCDictionary();
    for (Map::Entry& entry : m_elements) {
        CCObject* value = entry.value.m_pObject->copy();
        // If a value cannot be copied, the half-filled result is released, along with the copies
        // it already holds, and the caller gets null.
        if (value == nullptr) result->release();
        CC_REFUSE_IF_RET(value == nullptr, kElementCannotBeCopied, nullptr);
        if (entry.value.m_bIntKey) {
            result->setObject(value, entry.value.m_iKey);
        } else {
            result->setObject(value, std::string(entry.value.m_szKey));
        }
        // setObject has taken the dictionary's own reference, so the one that came with the copy
        // is dropped.
        value->release();
    }
    // An empty source leaves the copy's kind undefined, even if the source had already fixed its
    // own.
    if (!m_elements.empty()) result->m_eDictType = m_eDictType;
    return result;
}

void CCDictionary::acceptVisitor(CCDataVisitor& visitor) {
    visitor.visit(this);
}

CCDictionary::ElementWalk::ElementWalk(const CCDictionary* dict) {
    // A null dictionary leaves m_walk empty, so next() returns null at once and a CCDICT_FOREACH
    // body does not run.
    if (dict != nullptr) m_walk.emplace(dict->m_elements);
}

CCDictElement* CCDictionary::ElementWalk::next() {
    if (!m_walk) return nullptr;
    Map::Entry* entry = m_walk->next();
    return entry != nullptr ? &entry->value : nullptr;
}

}  // namespace engine
