#pragma once
// Records the scene reader builds from a file and the animation manager plays: boxed values
// and colours, keyframes, per-property keyframe lists and named sequences.
#include <string>

#include "engine/base/CCObject.h"
#include "engine/base/ccTypes.h"

namespace engine {

class CCArray;

// One scalar or text read from a scene file.  The kind comes from the file, so a getter of
// another kind is refused (one log line per call site) and answers 0 or false.
class CCBValue : public CCObject {
public:
    enum {
        kIntValue = 0,
        kFloatValue = 1,
        kBoolValue = 2,
        kUnsignedCharValue = 3,
        kStringValue = 4,
    };

    static CCBValue* create(int value);
    static CCBValue* create(float value);
    static CCBValue* create(bool value);
    static CCBValue* create(unsigned char value);
    static CCBValue* create(const char* text);

    int getType() const { return mType; }
    int getIntValue();
    float getFloatValue();
    bool getBoolValue();
    unsigned char getByteValue();
    // The text of a string value; empty for the other kinds.
    const char* getStringValue() const { return m_strValue.c_str(); }

private:
    CCBValue() = default;
    union {
        int nValue;
        float floatValue;
    } mValue{0};
    std::string m_strValue;
    int mType = kIntValue;
};

class ccColor3BWapper : public CCObject {
public:
    static ccColor3BWapper* create(const ccColor3B& color);
    const ccColor3B& getColor() const { return color; }

private:
    ccColor3B color{0, 0, 0};
};

class CCBKeyframe : public CCObject {
public:
    CCBKeyframe();
    ~CCBKeyframe() override;

    CCObject* getValue() { return mValue; }
    // Retains the new value, then releases the old one.
    void setValue(CCObject* value);
    float getTime() const { return mTime; }
    void setTime(float time) { mTime = time; }
    int getEasingType() const { return mEasingType; }
    void setEasingType(int type) { mEasingType = type; }
    float getEasingOpt() const { return mEasingOpt; }
    void setEasingOpt(float opt) { mEasingOpt = opt; }

private:
    CCObject* mValue = nullptr;
    float mTime = 0;
    int mEasingType = 0;
    float mEasingOpt = 0;
};

// The keyframes of one animated property of a node in one sequence; with an empty name and
// type 0 it is a sequence's callback or sound channel.
class CCBSequenceProperty : public CCObject {
public:
    CCBSequenceProperty();
    ~CCBSequenceProperty() override;
    virtual bool init();

    const char* getName() const { return mName.c_str(); }
    void setName(const char* name) { mName = name != nullptr ? name : ""; }
    int getType() const { return mType; }
    void setType(int type) { mType = type; }
    CCArray* getKeyframes() { return mKeyframes; }

private:
    std::string mName;
    int mType = 0;
    CCArray* mKeyframes = nullptr;
};

class CCBSequence : public CCObject {
public:
    CCBSequence() = default;
    ~CCBSequence() override;

    float getDuration() const { return mDuration; }
    void setDuration(float duration) { mDuration = duration; }
    const char* getName() const { return mName.c_str(); }
    void setName(const char* name) { mName = name != nullptr ? name : ""; }
    int getSequenceId() const { return mSequenceId; }
    void setSequenceId(int id) { mSequenceId = id; }
    int getChainedSequenceId() const { return mChainedSequenceId; }
    void setChainedSequenceId(int id) { mChainedSequenceId = id; }
    CCBSequenceProperty* getCallbackChannel() { return mCallbackChannel; }
    void setCallbackChannel(CCBSequenceProperty* channel);
    CCBSequenceProperty* getSoundChannel() { return mSoundChannel; }
    void setSoundChannel(CCBSequenceProperty* channel);

private:
    float mDuration = 0;
    std::string mName;
    int mSequenceId = 0;
    int mChainedSequenceId = 0;
    CCBSequenceProperty* mCallbackChannel = nullptr;
    CCBSequenceProperty* mSoundChannel = nullptr;
};

}  // namespace engine
