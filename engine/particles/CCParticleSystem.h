#pragma once
// A node that emits, moves, ages and recolours a bounded pool of particles once per frame.
// This class runs the simulation only and never touches GL: drawing belongs to
// CCParticleSystemQuad, which writes one quad per live particle in updateQuadWithParticle and
// uploads them in afterUpdate.
//
// Two emitter modes: gravity (particles fly out with a speed, pulled by gravity and by radial
// and tangential accelerations) and radius (particles circle the emitter origin while their
// radius changes).  A system is configured from a particle property list or setter by setter.
//
// The pool is one array of total-particles records; the live particles are its first
// particle-count records.  Emission takes the next record, a death moves the last live record
// into the hole, so no allocation happens per frame.  The pool holds at most
// kMaxParticles records, which is what 16-bit quad indices reach.
//
// Every random draw goes through engine::nextRandom() (engine/support/Random.h), in the order
// initParticle lists, so a seeded source makes a run reproducible.
#include <cstdint>
#include <string>

#include "engine/base/CCNode.h"
#include "engine/base/CCProtocols.h"
#include "engine/base/ccTypes.h"

namespace engine {

class CCDictionary;
class CCString;
class CCTexture2D;

// One particle.  `pos` is the offset from the emitter origin in the emitter's space;
// `startPos` the emitter origin at emission (see the position types).  The mode fields hold
// gravity-mode (`dir`, `radialAccel`, `tangentialAccel`) or radius-mode (`angle`,
// `degreesPerSecond` in radians per second, `radius`, `deltaRadius`) state.
struct CCParticleRecord {
    CCPoint pos;
    CCPoint startPos;
    ccColor4F color;
    ccColor4F deltaColor;
    float size;
    float deltaSize;
    float rotation;
    float deltaRotation;
    float timeToLive;
    unsigned int atlasIndex;
    // Gravity mode.
    CCPoint dir;
    float radialAccel;
    float tangentialAccel;
    // Radius mode.
    float angle;
    float degreesPerSecond;
    float radius;
    float deltaRadius;
};

// The emitter modes.
enum { kCCParticleModeGravity = 0, kCCParticleModeRadius = 1 };

// Where particles live once emitted: type 0 ("free") takes off the shift of the emitter's
// world position since emission, so particles do not follow the emitter in the world; type 1
// ("relative") does the same with the node's position in its parent, so they follow the
// parent but not the node; type 2 ("grouped") moves them with the emitter.
enum { kCCPositionTypeFree = 0, kCCPositionTypeRelative = 1, kCCPositionTypeGrouped = 2 };

// Duration for ever; an end size or end radius equal to the start one.
inline constexpr float kCCParticleDurationInfinity = -1.0f;
inline constexpr float kCCParticleStartSizeEqualToEndSize = -1.0f;
inline constexpr float kCCParticleStartRadiusEqualToEndRadius = -1.0f;

class CCParticleSystem : public CCNode, public CCTextureProtocol {
public:
    // The most particles a pool holds: 16-bit indices reach 16384 quads (the last index is
    // 4 × 16383 + 3 = 65535).
    static constexpr unsigned int kMaxParticles = 16384;
    // "textureImageData" inflates to at most this many bytes.
    static constexpr size_t kMaxEmbeddedImageBytes = 16u * 1024u * 1024u;

    CCParticleSystem();
    // Frees the particle array and releases the texture.
    ~CCParticleSystem() override;
    CCParticleSystem(const CCParticleSystem&) = delete;
    CCParticleSystem& operator=(const CCParticleSystem&) = delete;

    // initWithTotalParticles (150).
    bool init() override;
    // A pool of n zeroed records; active, position type 0, blend GL_ONE /
    // GL_ONE_MINUS_SRC_ALPHA, gravity mode, no auto remove.  False (one log line) for n above
    // kMaxParticles and when the records cannot be allocated.  Never releases the system: the
    // creator does that when it answers false.
    virtual bool initWithTotalParticles(unsigned int numberOfParticles);
    // Reads the property list `plistFile` (looked up by the file utilities) and configures
    // the system from it; the texture is looked up in the folder part of `plistFile`.
    bool initWithFile(const char* plistFile);
    // Configures the system from a particle property list.  `dirname` is the folder the
    // texture name is looked up in ("" or ending in "/").  False when "maxParticles" lies
    // outside 0 … kMaxParticles, "emitterType" is neither 0 nor 1, or the embedded image
    // does not decode.
    bool initWithDictionary(CCDictionary* dictionary, const char* dirname);

    // Emits a new particle when the pool has room.
    bool addParticle();
    void initParticle(CCParticleRecord* particle);
    // Stops emitting: active false, elapsed = duration, emit counter 0.  Live particles
    // keep moving until they die.
    void stopSystem();
    // Restarts emitting: active, elapsed 0, every live particle's time to live 0 (they die in
    // the next update).  The emit counter is left alone.
    void resetSystem();
    bool isFull() const { return m_uParticleCount == m_uTotalParticles; }

    // The simulation step (scheduled every frame while running, priority 1).
    void update(float dt) override;
    virtual void updateWithZeroTime();
    void onEnter() override;
    void onExit() override;

    // Writes the particle at the current particle index; nothing in this class.
    virtual void updateQuadWithParticle(CCParticleRecord* particle, const CCPoint& newPosition);
    // After a step (without a batch node); nothing in this class.
    virtual void afterUpdate();
    // Chooses opacity-modify-RGB and the blend pair from the texture (only with a texture).
    virtual void updateBlendFunc();

    // ---- accessors (none checks the emitter mode) ----
    virtual CCNode* getBatchNode() { return m_pBatchNode; }
    virtual void setBatchNode(CCNode* batchNode);
    virtual unsigned int getAtlasIndex() { return m_uAtlasIndex; }
    virtual void setAtlasIndex(unsigned int index) { m_uAtlasIndex = index; }
    virtual unsigned int getParticleCount() { return m_uParticleCount; }
    virtual float getDuration() { return m_fDuration; }
    virtual void setDuration(float duration) { m_fDuration = duration; }
    virtual const CCPoint& getSourcePosition() { return m_tSourcePosition; }
    virtual void setSourcePosition(const CCPoint& position) { m_tSourcePosition = position; }
    virtual const CCPoint& getPosVar() { return m_tPosVar; }
    virtual void setPosVar(const CCPoint& posVar) { m_tPosVar = posVar; }
    virtual float getLife() { return m_fLife; }
    virtual void setLife(float life) { m_fLife = life; }
    virtual float getLifeVar() { return m_fLifeVar; }
    virtual void setLifeVar(float lifeVar) { m_fLifeVar = lifeVar; }
    virtual float getAngle() { return m_fAngle; }
    virtual void setAngle(float angle) { m_fAngle = angle; }
    virtual float getAngleVar() { return m_fAngleVar; }
    virtual void setAngleVar(float angleVar) { m_fAngleVar = angleVar; }

    virtual const CCPoint& getGravity() { return m_tGravity; }
    virtual void setGravity(const CCPoint& gravity) { m_tGravity = gravity; }
    virtual float getSpeed() { return m_fSpeed; }
    virtual void setSpeed(float speed) { m_fSpeed = speed; }
    virtual float getSpeedVar() { return m_fSpeedVar; }
    virtual void setSpeedVar(float speedVar) { m_fSpeedVar = speedVar; }
    virtual float getTangentialAccel() { return m_fTangentialAccel; }
    virtual void setTangentialAccel(float t) { m_fTangentialAccel = t; }
    virtual float getTangentialAccelVar() { return m_fTangentialAccelVar; }
    virtual void setTangentialAccelVar(float t) { m_fTangentialAccelVar = t; }
    virtual float getRadialAccel() { return m_fRadialAccel; }
    virtual void setRadialAccel(float t) { m_fRadialAccel = t; }
    virtual float getRadialAccelVar() { return m_fRadialAccelVar; }
    virtual void setRadialAccelVar(float t) { m_fRadialAccelVar = t; }
    virtual bool getRotationIsDir() { return m_bRotationIsDir; }
    virtual void setRotationIsDir(bool t) { m_bRotationIsDir = t; }

    virtual float getStartRadius() { return m_fStartRadius; }
    virtual void setStartRadius(float r) { m_fStartRadius = r; }
    virtual float getStartRadiusVar() { return m_fStartRadiusVar; }
    virtual void setStartRadiusVar(float r) { m_fStartRadiusVar = r; }
    virtual float getEndRadius() { return m_fEndRadius; }
    virtual void setEndRadius(float r) { m_fEndRadius = r; }
    virtual float getEndRadiusVar() { return m_fEndRadiusVar; }
    virtual void setEndRadiusVar(float r) { m_fEndRadiusVar = r; }
    virtual float getRotatePerSecond() { return m_fRotatePerSecond; }
    virtual void setRotatePerSecond(float degrees) { m_fRotatePerSecond = degrees; }
    virtual float getRotatePerSecondVar() { return m_fRotatePerSecondVar; }
    virtual void setRotatePerSecondVar(float degrees) { m_fRotatePerSecondVar = degrees; }

    virtual bool isActive() { return m_bIsActive; }
    // True exactly for GL_SRC_ALPHA / GL_ONE.
    virtual bool isBlendAdditive();
    // True: GL_SRC_ALPHA / GL_ONE.  False: GL_SRC_ALPHA / GL_ONE_MINUS_SRC_ALPHA with a
    // texture without premultiplied alpha, else GL_ONE / GL_ONE_MINUS_SRC_ALPHA.
    virtual void setBlendAdditive(bool additive);

    virtual float getStartSize() { return m_fStartSize; }
    virtual void setStartSize(float size) { m_fStartSize = size; }
    virtual float getStartSizeVar() { return m_fStartSizeVar; }
    virtual void setStartSizeVar(float size) { m_fStartSizeVar = size; }
    virtual float getEndSize() { return m_fEndSize; }
    virtual void setEndSize(float size) { m_fEndSize = size; }
    virtual float getEndSizeVar() { return m_fEndSizeVar; }
    virtual void setEndSizeVar(float size) { m_fEndSizeVar = size; }
    virtual const ccColor4F& getStartColor() { return m_tStartColor; }
    virtual void setStartColor(const ccColor4F& color) { m_tStartColor = color; }
    virtual const ccColor4F& getStartColorVar() { return m_tStartColorVar; }
    virtual void setStartColorVar(const ccColor4F& color) { m_tStartColorVar = color; }
    virtual const ccColor4F& getEndColor() { return m_tEndColor; }
    virtual void setEndColor(const ccColor4F& color) { m_tEndColor = color; }
    virtual const ccColor4F& getEndColorVar() { return m_tEndColorVar; }
    virtual void setEndColorVar(const ccColor4F& color) { m_tEndColorVar = color; }
    virtual float getStartSpin() { return m_fStartSpin; }
    virtual void setStartSpin(float spin) { m_fStartSpin = spin; }
    virtual float getStartSpinVar() { return m_fStartSpinVar; }
    virtual void setStartSpinVar(float spin) { m_fStartSpinVar = spin; }
    virtual float getEndSpin() { return m_fEndSpin; }
    virtual void setEndSpin(float spin) { m_fEndSpin = spin; }
    virtual float getEndSpinVar() { return m_fEndSpinVar; }
    virtual void setEndSpinVar(float spin) { m_fEndSpinVar = spin; }
    virtual float getEmissionRate() { return m_fEmissionRate; }
    virtual void setEmissionRate(float rate) { m_fEmissionRate = rate; }
    virtual unsigned int getTotalParticles() { return m_uTotalParticles; }
    // Stores the count (the quad system reallocates).  Above kMaxParticles, or here above the
    // allocated particles, it is refused with one log line and nothing changes.
    virtual void setTotalParticles(unsigned int totalParticles);

    CCTexture2D* getTexture() override { return m_pTexture; }
    // A different texture is retained (the old one released) and updateBlendFunc runs.
    void setTexture(CCTexture2D* texture) override;
    _ccBlendFunc getBlendFunc() override { return m_tBlendFunc; }
    void setBlendFunc(_ccBlendFunc blendFunc) override;
    virtual bool isOpacityModifyRGB() { return m_bOpacityModifyRGB; }
    virtual void setOpacityModifyRGB(bool value) { m_bOpacityModifyRGB = value; }
    virtual int getPositionType() { return m_ePositionType; }
    virtual void setPositionType(int type) { m_ePositionType = type; }
    virtual bool isAutoRemoveOnFinish() { return m_bIsAutoRemoveOnFinish; }
    virtual void setAutoRemoveOnFinish(bool value) { m_bIsAutoRemoveOnFinish = value; }
    virtual int getEmitterMode() { return m_nEmitterMode; }
    virtual void setEmitterMode(int mode) { m_nEmitterMode = mode; }

    // Test and tool access: the elapsed time, the emit counter, the particle index of the
    // last step, the full path of the property list and the records.
    float getElapsed() const { return m_fElapsed; }
    float getEmitCounter() const { return m_fEmitCounter; }
    unsigned int getParticleIndex() const { return m_uParticleIdx; }
    unsigned int getAllocatedParticles() const { return m_uAllocatedParticles; }
    const std::string& getPlistFile() const { return m_sPlistFile; }
    CCParticleRecord* getParticles() { return m_pParticles; }

protected:
    // Loads "textureFileName" (falling back to "textureImageData") for initWithDictionary.
    bool loadTexture(CCDictionary* dictionary, const std::string& dirname);
    bool loadEmbeddedTexture(const CCString* data, const std::string& textureName);
    // The emitter origin that start positions are measured from, per position type.
    CCPoint currentEmitterPosition();

    std::string m_sPlistFile;
    float m_fElapsed = 0;
    // Gravity mode.
    CCPoint m_tGravity;
    float m_fSpeed = 0;
    float m_fSpeedVar = 0;
    float m_fTangentialAccel = 0;
    float m_fTangentialAccelVar = 0;
    float m_fRadialAccel = 0;
    float m_fRadialAccelVar = 0;
    bool m_bRotationIsDir = false;
    // Radius mode.
    float m_fStartRadius = 0;
    float m_fStartRadiusVar = 0;
    float m_fEndRadius = 0;
    float m_fEndRadiusVar = 0;
    float m_fRotatePerSecond = 0;
    float m_fRotatePerSecondVar = 0;

    CCParticleRecord* m_pParticles = nullptr;
    float m_fEmitCounter = 0;
    unsigned int m_uParticleIdx = 0;
    CCNode* m_pBatchNode = nullptr;
    unsigned int m_uAtlasIndex = 0;
    unsigned int m_uAllocatedParticles = 0;
    bool m_bIsActive = true;
    unsigned int m_uParticleCount = 0;
    float m_fDuration = 0;
    CCPoint m_tSourcePosition;
    CCPoint m_tPosVar;
    float m_fLife = 0;
    float m_fLifeVar = 0;
    float m_fAngle = 0;
    float m_fAngleVar = 0;
    float m_fStartSize = 0;
    float m_fStartSizeVar = 0;
    float m_fEndSize = 0;
    float m_fEndSizeVar = 0;
    ccColor4F m_tStartColor{0, 0, 0, 0};
    ccColor4F m_tStartColorVar{0, 0, 0, 0};
    ccColor4F m_tEndColor{0, 0, 0, 0};
    ccColor4F m_tEndColorVar{0, 0, 0, 0};
    float m_fStartSpin = 0;
    float m_fStartSpinVar = 0;
    float m_fEndSpin = 0;
    float m_fEndSpinVar = 0;
    float m_fEmissionRate = 0;
    unsigned int m_uTotalParticles = 0;
    CCTexture2D* m_pTexture = nullptr;
    _ccBlendFunc m_tBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA};
    bool m_bOpacityModifyRGB = false;
    int m_ePositionType = kCCPositionTypeFree;
    bool m_bIsAutoRemoveOnFinish = false;
    int m_nEmitterMode = kCCParticleModeGravity;
};

}  // namespace engine
