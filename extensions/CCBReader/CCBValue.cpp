/*
 * Implements the ownership rules of the records a scene file is read into. Each create() returns
 * an autoreleased object, so a caller that keeps one must retain it. A box stores its kind beside
 * the value, and the typed getters check that kind before they read the union. Keyframes,
 * properties and sequences own one reference to what they hold: setters swap it and destructors
 * give it back.
 */
#include "extensions/CCBReader/CCBValue.h"

#include "engine/base/CCArray.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCMacros.h"
#include "extensions/CCBReader/CCData.h"

namespace engine {

// Copies the bytes, so the caller keeps its own buffer; a null pointer or zero size leaves the
// data empty.
CCData::CCData(const unsigned char* bytes, unsigned long size) {
    if (bytes != nullptr && size > 0) m_bytes.assign(bytes, bytes + size);
}

CCData::CCData(std::vector<unsigned char>&& bytes) : m_bytes(std::move(bytes)) {}

CCData::~CCData() = default;

CCBValue* CCBValue::create(int v) {
    CCBValue* value = new CCBValue();
    value->mValue.nValue = v;
    value->mType = kIntValue;
    value->autorelease();
    return value;
}

CCBValue* CCBValue::create(float v) {
    CCBValue* value = new CCBValue();
    value->mValue.floatValue = v;
    value->mType = kFloatValue;
    value->autorelease();
    return value;
}

CCBValue* CCBValue::create(bool v) {
    CCBValue* value = new CCBValue();
    value->mValue.nValue = v ? 1 : 0;
    value->mType = kBoolValue;
    value->autorelease();
    return value;
}

CCBValue* CCBValue::create(unsigned char v) {
    CCBValue* value = new CCBValue();
    value->mValue.nValue = v;
    value->mType = kUnsignedCharValue;
    value->autorelease();
    return value;
}

CCBValue* CCBValue::create(const char* text) {
    CCBValue* value = new CCBValue();
    // A null pointer may not be assigned to std::string, so it is stored as empty text.
    value->m_strValue = text != nullptr ? text : "";
    value->mType = kStringValue;
    value->autorelease();
    return value;
}

int CCBValue::getIntValue() {
    // The union holds raw bits: without this check a stored 1.0f would be read as the integer
    // 1065353216.
    CC_REFUSE_IF_RET(mType != kIntValue, "mType == kIntValue", 0);
    return mValue.nValue;
}

float CCBValue::getFloatValue() {
    CC_REFUSE_IF_RET(mType != kFloatValue, "mType == kFloatValue", 0.0f);
    return mValue.floatValue;
}

bool CCBValue::getBoolValue() {
    CC_REFUSE_IF_RET(mType != kBoolValue, "mType == kBoolValue", false);
    return mValue.nValue == 1;
}

unsigned char CCBValue::getByteValue() {
    CC_REFUSE_IF_RET(mType != kUnsignedCharValue, "mType == kUnsignedCharValue", 0);
    return static_cast<unsigned char>(mValue.nValue);
}

ccColor3BWapper* ccColor3BWapper::create(const ccColor3B& color) {
    ccColor3BWapper* wrapper = new ccColor3BWapper();
    wrapper->color = color;
    wrapper->autorelease();
    return wrapper;
}

CCBKeyframe::CCBKeyframe() = default;

CCBKeyframe::~CCBKeyframe() { CC_SAFE_RELEASE(mValue); }

void CCBKeyframe::setValue(CCObject* value) {
    // Retaining first matters when the same object is set again: releasing its last reference
    // first would destroy it before it is stored.
    CC_SAFE_RETAIN(value);
    CC_SAFE_RELEASE(mValue);
    mValue = value;
}

CCBSequenceProperty::CCBSequenceProperty() { init(); }

CCBSequenceProperty::~CCBSequenceProperty() { CC_SAFE_RELEASE(mKeyframes); }

bool CCBSequenceProperty::init() {
    // A second init() keeps the existing list, so keyframes already added stay and nothing leaks.
    if (mKeyframes == nullptr) {
        mKeyframes = new CCArray();
    }
    return true;
}

CCBSequence::~CCBSequence() {
    CC_SAFE_RELEASE(mCallbackChannel);
    CC_SAFE_RELEASE(mSoundChannel);
}

// Null detaches the channel; the old one is still released.
void CCBSequence::setCallbackChannel(CCBSequenceProperty* channel) {
    CC_SAFE_RETAIN(channel);
    CC_SAFE_RELEASE(mCallbackChannel);
    mCallbackChannel = channel;
}

void CCBSequence::setSoundChannel(CCBSequenceProperty* channel) {
    CC_SAFE_RETAIN(channel);
    CC_SAFE_RELEASE(mSoundChannel);
    mSoundChannel = channel;
}

}  // namespace engine
