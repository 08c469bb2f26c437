#pragma once
// The skeletal-animation data records the export readers build: placements, displays, bones,
// armatures, key frames, bone tracks, movements, animations, collision contours and
// sub-textures.  Plain reference-counted data; containers are held by value (nobody retains
// or releases one, and a pointer to it lives as long as its record) and retain what is put
// into them.
#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCObject.h"
#include "engine/base/ccTypes.h"
#include "engine/math/CCGeometry.h"

namespace engine {
namespace extension {

// The key a name is stored and found under in the records' and the manager's dictionaries:
// the dictionary keeps a name longer than its key limit under its last bytes, and lookups
// must use the same text to find it again.
inline std::string dictionaryKey(const std::string& name) {
    const size_t limit = engine::CCDictElement::kMaxKeyLength;
    return name.size() > limit ? name.substr(name.size() - limit) : name;
}
inline std::string dictionaryKey(const char* name) { return dictionaryKey(std::string(name ? name : "")); }

// The placement of a bone or key frame relative to its parent bone.  Angles in radians.
// Aligned so the placement and colour (bytes 24 to 76) lie in one cache line: every frame
// blends two of these into a third for each bone and reads them again in the bone's update.
class alignas(64) CCBaseData : public engine::CCObject {
public:
    CCBaseData() = default;
    ~CCBaseData() override;

    // Copies all thirteen fields.
    virtual void copy(const CCBaseData* node);
    // Makes this record the difference `to` minus `from` (see the source for the rules).
    virtual void subtract(CCBaseData* from, CCBaseData* to, bool limit);
    // Sets r, g, b and a; useColorInfo is left as it is.
    virtual void setColor(const ccColor4B& color);
    // The colour with each field cut to its low 8 bits.
    virtual ccColor4B getColor();

    float x = 0;
    float y = 0;
    int zOrder = 0;
    float skewX = 0;
    float skewY = 0;
    float scaleX = 1;
    float scaleY = 1;
    float tweenRotate = 0;
    bool useColorInfo = false;
    int a = 255;
    int r = 255;
    int g = 255;
    int b = 255;
};

enum DisplayType {
    CS_DISPLAY_SPRITE = 0,
    CS_DISPLAY_ARMATURE = 1,
    CS_DISPLAY_PARTICLE = 2,
    CS_DISPLAY_MAX = 3,
};

// One display a bone can show.
class CCDisplayData : public engine::CCObject {
public:
    CCDisplayData() = default;
    ~CCDisplayData() override;

    // Copies displayName and displayType.
    virtual void copy(CCDisplayData* displayData);

    int displayType = CS_DISPLAY_MAX;
    std::string displayName;
};

class CCSpriteDisplayData : public CCDisplayData {
public:
    CCSpriteDisplayData() { displayType = CS_DISPLAY_SPRITE; }
    ~CCSpriteDisplayData() override;

    // As CCDisplayData::copy; from another sprite display also every skinData field.
    void copy(CCDisplayData* displayData) override;

    // The sprite's placement inside its bone.
    CCBaseData skinData;
};

class CCArmatureDisplayData : public CCDisplayData {
public:
    CCArmatureDisplayData() { displayType = CS_DISPLAY_ARMATURE; }
    ~CCArmatureDisplayData() override;
};

class CCParticleDisplayData : public CCDisplayData {
public:
    CCParticleDisplayData() { displayType = CS_DISPLAY_PARTICLE; }
    ~CCParticleDisplayData() override;
};

// One bone of an armature; the placement is the bone's as exported.
class CCBoneData : public CCBaseData {
public:
    CCBoneData() = default;
    ~CCBoneData() override;

    // Empties displayDataList; true.
    virtual bool init();
    void addDisplayData(CCDisplayData* displayData);
    // The display at the index, or null.
    CCDisplayData* getDisplayData(int index);

    std::string name;
    std::string parentName;
    engine::CCArray displayDataList;
};

// One armature: its bones by name.
class CCArmatureData : public engine::CCObject {
public:
    CCArmatureData() = default;
    ~CCArmatureData() override;

    // A new empty record after init, autoreleased.
    static CCArmatureData* create();

    bool init();
    // Stores the bone under its name, replacing a bone of the same name.
    void addBoneData(CCBoneData* boneData);
    // The bone, or null.
    CCBoneData* getBoneData(const char* boneName);

    std::string name;
    engine::CCDictionary boneDataDic;
    float dataVersion = 0.1f;
};

// One key frame of one bone in one movement.
class CCFrameData : public CCBaseData {
public:
    CCFrameData() = default;
    ~CCFrameData() override;
    CCFrameData(const CCFrameData&) = delete;
    CCFrameData& operator=(const CCFrameData&) = delete;

    // The placement; from another frame also its duration, display index, easing (with a
    // copy of its parameters), blend factors and tween flag.  The start and the names stay.
    void copy(const CCBaseData* baseData) override;
    // copy() for a source known to be a frame, without the run-time type check.
    void copyFrame(const CCFrameData* frame);
    // Replaces the easing parameters with a copy of `count` floats (none for count <= 0).
    void setEasingParams(const float* params, int count);

    int frameID = 0;
    int duration = 1;
    int tweenEasing = 0;
    int easingParamNumber = 0;
    // easingParamNumber floats, owned by the frame; null when there are none.
    float* easingParams = nullptr;
    bool isTween = true;
    int displayIndex = 0;
    ccBlendFunc blendFunc{1, 771};
    std::string eventName;
    std::string movementName;
    std::string soundName;
    std::string soundEffectName;
};

// The track of one bone within one movement.
class CCMovementBoneData : public engine::CCObject {
public:
    CCMovementBoneData() = default;
    ~CCMovementBoneData() override;

    // Empties frameList; true.
    virtual bool init();
    void addFrameData(CCFrameData* frameData);
    // The frame at the index; an index outside the list is refused with null.
    CCFrameData* getFrameData(int index);

    float delay = 0;
    float scale = 1;
    float duration = 0;
    std::string name;
    engine::CCArray frameList;
};

// One named movement (animation clip).
class CCMovementData : public engine::CCObject {
public:
    CCMovementData() = default;
    ~CCMovementData() override;

    // Stores the track under its name, replacing a track of the same name.
    void addMovementBoneData(CCMovementBoneData* movBoneData);
    // The track, or null.
    CCMovementBoneData* getMovementBoneData(const char* boneName);

    std::string name;
    int duration = 0;
    float scale = 1;
    int durationTo = 0;
    int durationTween = 0;
    bool loop = true;
    int tweenEasing = 0;
    engine::CCDictionary movementBoneDataDic;
};

// All movements of one armature.
class CCAnimationData : public engine::CCObject {
public:
    CCAnimationData() = default;
    ~CCAnimationData() override;

    // A new empty record, autoreleased.
    static CCAnimationData* create();

    // Stores the movement under its name and lists the name (again, for a repeated name).
    void addMovement(CCMovementData* movData);
    // The movement, or null.
    CCMovementData* getMovement(const char* movementName);
    int getMovementCount() const { return static_cast<int>(movementDataDic.count()); }

    std::string name;
    engine::CCDictionary movementDataDic;
    std::vector<std::string> movementNames;
};

// One vertex of a collision contour.
class CCContourVertex2 : public engine::CCObject {
public:
    CCContourVertex2(float xx, float yy) : x(xx), y(yy) {}
    ~CCContourVertex2() override;

    float x;
    float y;
};

// One closed collision contour.
class CCContourData : public engine::CCObject {
public:
    CCContourData() = default;
    ~CCContourData() override;

    // Empties vertexList; true.
    virtual bool init();
    // Appends a vertex at the point.
    virtual void addVertex(const engine::CCPoint& vertex);

    engine::CCArray vertexList;
};

// One sub-texture (one image of a sprite sheet) as the animation export describes it.
class CCTextureData : public engine::CCObject {
public:
    CCTextureData() = default;
    ~CCTextureData() override;

    // Empties contourDataList; true.
    virtual bool init();
    void addContourData(CCContourData* contourData);
    // The contour at the index, or null.
    CCContourData* getContourData(int index);

    float height = 0;
    float width = 0;
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    std::string name;
    engine::CCArray contourDataList;
};

}  // namespace extension
}  // namespace engine
