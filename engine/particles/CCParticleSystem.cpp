/*
 * Emits, moves and retires the particles of one emitter in a fixed pool of records. Settings come
 * from a property list, whose texture is looked up as a file first and then as an embedded
 * picture. Each update emits what is due, steps the live records and passes every survivor to
 * updateQuadWithParticle, then calls afterUpdate when there is no batch node; both hooks are empty
 * here and left to subclasses. Live records fill the front of the pool without gaps, and emission,
 * stepping and removal depend on that.
 */
#include "engine/particles/CCParticleSystem.h"

#include <zlib.h>

#include <cmath>
#include <cstdlib>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/math/Angles.h"
#include "engine/math/CCPointExtension.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/CCImage.h"
#include "engine/support/Base64.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"
#include "engine/support/Random.h"
#include "engine/support/ResourceName.h"
#include "engine/support/ZipUtils.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"

namespace engine {

namespace {

constexpr float kRadiansToDegrees = 57.29578f;

// −1 ≤ R < 1 in single precision, one draw of the random source.
float randomMinus1To1() {
    // Scales the draw by 1/2^31 and stretches it around 0: a draw of 1073741824 gives 0.5, and 0.5
    // * 2 - 1 = 0.
    return static_cast<float>(nextRandom()) * (1.0f / 2147483648.0f) * 2.0f - 1.0f;
}

// a ± b: a + b × R with a fresh R.
float vary(float a, float b) { return a + b * randomMinus1To1(); }

// NaN fails both comparisons and comes back unchanged, unlike in positiveOrZero.
float clamp01(float value) {
    if (value < 0.0f) return 0.0f;
    if (value > 1.0f) return 1.0f;
    return value;
}

// The value when above 0, else 0 (NaN included).
float positiveOrZero(float value) { return value > 0.0f ? value : 0.0f; }

// Key readers of the property list: a missing key reads as the empty string.
float floatOf(CCDictionary* dictionary, const char* key) { return dictionary->valueForKey(key)->floatValue(); }
int intOf(CCDictionary* dictionary, const char* key) { return dictionary->valueForKey(key)->intValue(); }

// Frees a new[] buffer at the end of a scope.
struct ArrayDeleter {
    // Handed to the decoders as an output pointer. Null is fine to delete, so an early return
    // before it is filled needs no special case; the struct must not be copied, as both copies
    // would free the buffer.
    unsigned char* bytes = nullptr;
    ~ArrayDeleter() { delete[] bytes; }
};

}  // namespace

CCParticleSystem::CCParticleSystem() = default;

CCParticleSystem::~CCParticleSystem() {
    // The records come from calloc, so they go back through free. The batch node is not released,
    // because setBatchNode takes no reference.
    std::free(m_pParticles);
    m_pParticles = nullptr;
    if (m_pTexture != nullptr) m_pTexture->release();
}

bool CCParticleSystem::init() { return initWithTotalParticles(150); }

bool CCParticleSystem::initWithTotalParticles(unsigned int numberOfParticles) {
    // Checked before anything is freed, so a refused count leaves the existing pool as it was.
    CC_REFUSE_IF_RET(numberOfParticles > kMaxParticles, "initWithTotalParticles: more than 16384 particles", false);
    std::free(m_pParticles);
    m_pParticles = nullptr;
    // A pool made again starts empty: nothing of the old one is counted or drawn.
    m_uAllocatedParticles = 0;
    // The counters are cleared before the allocation, so a failure leaves an empty system rather
    // than counts that point at freed records.
    m_uParticleCount = 0;
    m_uParticleIdx = 0;
    m_uTotalParticles = 0;
    // Zero particles is a valid size: the pool stays null and the call still succeeds.
    if (numberOfParticles > 0) {
        m_pParticles = static_cast<CCParticleRecord*>(std::calloc(numberOfParticles, sizeof(CCParticleRecord)));
        if (m_pParticles == nullptr) {
            CCLog("particle system: cannot allocate %u particles", numberOfParticles);
            return false;
        }
    }
    m_uTotalParticles = numberOfParticles;
    m_uAllocatedParticles = numberOfParticles;
    if (m_pBatchNode != nullptr) {
        // Record i owns atlas slot i. The removal in update keeps this pairing.
        for (unsigned int i = 0; i < m_uTotalParticles; ++i) m_pParticles[i].atlasIndex = i;
    }
    m_bIsActive = true;
    m_ePositionType = kCCPositionTypeFree;
    m_tBlendFunc = kCCBlendFuncPremultiplied;
    m_nEmitterMode = kCCParticleModeGravity;
    m_bIsAutoRemoveOnFinish = false;
    return true;
}

bool CCParticleSystem::initWithFile(const char* plistFile) {
    if (plistFile == nullptr) return false;
    m_sPlistFile = CCFileUtils::sharedFileUtils()->fullPathForFilename(plistFile);
    CCDictionary* dictionary = CCDictionary::createWithContentsOfFileThreadSafe(m_sPlistFile.c_str());
    if (dictionary == nullptr) {
        CCLog("particle system: cannot read the property list %s", plistFile);
        return false;
    }
    // The folder is taken from the name as given, not from the resolved path: "fx/smoke.plist"
    // yields "fx/", and a bare file name yields no folder.
    const std::string name(plistFile);
    const size_t slash = name.rfind('/');
    const std::string dirname = slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
    const bool ok = initWithDictionary(dictionary, dirname.c_str());
    // The dictionary is this method's own reference and is needed only while the settings are
    // read.
    dictionary->release();
    return ok;
}

bool CCParticleSystem::initWithDictionary(CCDictionary* dictionary, const char* dirname) {
    if (dictionary == nullptr) return false;
    // Read as an int, -1 would otherwise become 4294967295 records.
    const int maxParticles = intOf(dictionary, "maxParticles");
    // The sign is tested first, so the cast to unsigned only sees values from 0 up.
    if (maxParticles < 0 || static_cast<unsigned int>(maxParticles) > kMaxParticles) {
        CCLog("particle system: maxParticles %d outside 0 ... %u", maxParticles, kMaxParticles);
        return false;
    }
    // Must come before the settings are read, since it puts the blend function, emitter mode and
    // position type back to their defaults.
    if (!initWithTotalParticles(static_cast<unsigned int>(maxParticles))) return false;

    m_fAngle = floatOf(dictionary, "angle");
    m_fAngleVar = floatOf(dictionary, "angleVariance");
    m_fDuration = floatOf(dictionary, "duration");
    // Stored as read: updateBlendFunc runs only when a texture is set.
    m_tBlendFunc.src = static_cast<GLenum>(intOf(dictionary, "blendFuncSource"));
    m_tBlendFunc.dst = static_cast<GLenum>(intOf(dictionary, "blendFuncDestination"));

    m_tStartColor = ccColor4F{floatOf(dictionary, "startColorRed"), floatOf(dictionary, "startColorGreen"),
                              floatOf(dictionary, "startColorBlue"), floatOf(dictionary, "startColorAlpha")};
    m_tStartColorVar =
        ccColor4F{floatOf(dictionary, "startColorVarianceRed"), floatOf(dictionary, "startColorVarianceGreen"),
                  floatOf(dictionary, "startColorVarianceBlue"), floatOf(dictionary, "startColorVarianceAlpha")};
    m_tEndColor = ccColor4F{floatOf(dictionary, "finishColorRed"), floatOf(dictionary, "finishColorGreen"),
                            floatOf(dictionary, "finishColorBlue"), floatOf(dictionary, "finishColorAlpha")};
    m_tEndColorVar =
        ccColor4F{floatOf(dictionary, "finishColorVarianceRed"), floatOf(dictionary, "finishColorVarianceGreen"),
                  floatOf(dictionary, "finishColorVarianceBlue"), floatOf(dictionary, "finishColorVarianceAlpha")};

    m_fStartSize = floatOf(dictionary, "startParticleSize");
    m_fStartSizeVar = floatOf(dictionary, "startParticleSizeVariance");
    m_fEndSize = floatOf(dictionary, "finishParticleSize");
    m_fEndSizeVar = floatOf(dictionary, "finishParticleSizeVariance");

    const float x = floatOf(dictionary, "sourcePositionx");
    const float y = floatOf(dictionary, "sourcePositiony");
    // The source position in the list moves the node itself. The offset that initParticle scatters
    // particles around, m_tSourcePosition, is not read from the list.
    setPosition(CCPoint(x, y));
    m_tPosVar = CCPoint(floatOf(dictionary, "sourcePositionVariancex"), floatOf(dictionary, "sourcePositionVariancey"));

    m_fStartSpin = floatOf(dictionary, "rotationStart");
    m_fStartSpinVar = floatOf(dictionary, "rotationStartVariance");
    m_fEndSpin = floatOf(dictionary, "rotationEnd");
    m_fEndSpinVar = floatOf(dictionary, "rotationEndVariance");

    // Only the settings of the chosen mode are read below. An unknown type fails after the pool
    // and the common settings have already been replaced, so a false result does not mean the
    // system is unchanged.
    m_nEmitterMode = intOf(dictionary, "emitterType");
    if (m_nEmitterMode == kCCParticleModeGravity) {
        m_tGravity = CCPoint(floatOf(dictionary, "gravityx"), floatOf(dictionary, "gravityy"));
        m_fSpeed = floatOf(dictionary, "speed");
        m_fSpeedVar = floatOf(dictionary, "speedVariance");
        m_fRadialAccel = floatOf(dictionary, "radialAcceleration");
        m_fRadialAccelVar = floatOf(dictionary, "radialAccelVariance");
        m_fTangentialAccel = floatOf(dictionary, "tangentialAcceleration");
        m_fTangentialAccelVar = floatOf(dictionary, "tangentialAccelVariance");
        m_bRotationIsDir = dictionary->valueForKey("rotationIsDir")->boolValue();
    } else if (m_nEmitterMode == kCCParticleModeRadius) {
        // The list's maxRadius is where particles start and its minRadius is where they end. The
        // end has no variance of its own, so it is set to 0.
        m_fStartRadius = floatOf(dictionary, "maxRadius");
        m_fStartRadiusVar = floatOf(dictionary, "maxRadiusVariance");
        m_fEndRadius = floatOf(dictionary, "minRadius");
        m_fEndRadiusVar = 0.0f;
        m_fRotatePerSecond = floatOf(dictionary, "rotatePerSecond");
        m_fRotatePerSecondVar = floatOf(dictionary, "rotatePerSecondVariance");
    } else {
        CCLog("particle system: unknown emitterType %d", m_nEmitterMode);
        return false;
    }

    m_fLife = floatOf(dictionary, "particleLifespan");
    m_fLifeVar = floatOf(dictionary, "particleLifespanVariance");
    // Emits just fast enough to keep the pool full: 100 particles living 2 seconds give 50 per
    // second. A lifespan of 0 makes the rate infinite, and update then fills the pool in one step.
    m_fEmissionRate = static_cast<float>(m_uTotalParticles) / m_fLife;

    // With a batch node set, this system loads no texture of its own.
    if (m_pBatchNode != nullptr) return true;
    return loadTexture(dictionary, dirname != nullptr ? std::string(dirname) : std::string());
}

bool CCParticleSystem::loadTexture(CCDictionary* dictionary, const std::string& dirname) {
    m_bOpacityModifyRGB = false;
    // Only the part after the last "/" is used, placed in the list's own folder: a folder
    // written on the authoring machine (absolute or not) plays no part.
    const std::string fileName = dictionary->valueForKey("textureFileName")->getCString();
    // A list in "fx/" that names "art/star.png" looks for "fx/star.png".
    const size_t slash = fileName.rfind('/');
    const std::string baseName = slash == std::string::npos ? fileName : fileName.substr(slash + 1);
    std::string textureName;
    // A refused name leaves textureName empty. That skips the file lookup but still lets the
    // embedded picture be used, without a cache key.
    if (isSafeResourceName(baseName)) {
        textureName = dirname + baseName;
    } else if (!fileName.empty()) {
        CCLog("particle system: refused texture name %s", fileName.c_str());
    }

    if (!textureName.empty()) {
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        const bool notify = files->isPopupNotify();
        // A missing file is no error here, as the picture may be embedded instead, so the notice
        // is switched off for this one lookup and then put back as it was.
        files->setPopupNotify(false);
        CCTexture2D* texture = CCTextureCache::sharedTextureCache()->addImage(textureName.c_str());
        files->setPopupNotify(notify);
        if (texture != nullptr) {
            setTexture(texture);
            return true;
        }
    }

    const CCString* data = dictionary->valueForKey("textureImageData");
    if (data->length() == 0) return true;  // no texture: the system draws nothing
    return loadEmbeddedTexture(data, textureName);
}

bool CCParticleSystem::loadEmbeddedTexture(const CCString* data, const std::string& textureName) {
    // Base64 text becomes compressed bytes, then image bytes, then an image and a texture. A step
    // that fails logs and returns false, and the two holders free their buffers on every path.
    ArrayDeleter decoded;
    const size_t decodedLength =
        base64Decode(reinterpret_cast<const unsigned char*>(data->getCString()), data->length(), &decoded.bytes);
    if (decoded.bytes == nullptr || decodedLength == 0) {
        CCLog("particle system: textureImageData is not Base64");
        return false;
    }
    ArrayDeleter inflated;
    unsigned int inflatedLength = 0;
    // The size limit bounds the inflated output, so a short text cannot expand into an arbitrarily
    // large buffer.
    const int status = ZipUtils::inflateMemoryWithHintCore(decoded.bytes, static_cast<unsigned int>(decodedLength),
                                                           &inflated.bytes, &inflatedLength,
                                                           ZipUtils::kDefaultInflateHint, kMaxEmbeddedImageBytes);
    if (status != Z_OK || inflated.bytes == nullptr) {
        CCLog("particle system: textureImageData does not inflate (at most %zu bytes)", kMaxEmbeddedImageBytes);
        return false;
    }
    CCImage* image = new CCImage();
    if (!image->initWithImageData(inflated.bytes, static_cast<long>(inflatedLength))) {
        image->release();
        CCLog("particle system: textureImageData is not an image");
        return false;
    }
    // Without a usable name the texture stays out of the cache: an empty key would hand one
    // list's picture to every other list without a name.
    CCTextureCache* cache = CCTextureCache::sharedTextureCache();
    if (textureName.empty()) {
        CCTexture2D* texture = cache->addUIImage(image, nullptr);
        setTexture(texture);
        if (texture != nullptr) texture->release();  // the system holds its own reference
    } else {
        // Unlike the texture made without a name, this one is not released here; the system adds
        // its own reference in setTexture.
        setTexture(cache->addUIImage(image, textureName.c_str()));
    }
    image->release();
    return true;
}

// ---- emission ----

bool CCParticleSystem::addParticle() {
    // The first free record is the one just past the live ones, so a full pool has no valid slot
    // to fill.
    if (isFull()) return false;
    initParticle(&m_pParticles[m_uParticleCount]);
    ++m_uParticleCount;
    return true;
}

// Fills a record that is not counted yet. atlasIndex is left alone because it belongs to the slot,
// not to the particle.
void CCParticleSystem::initParticle(CCParticleRecord* particle) {
    particle->timeToLive = positiveOrZero(vary(m_fLife, m_fLifeVar));

    // The position is an offset from the emitter; where the emitter stood is kept apart in
    // startPos.
    particle->pos.x = vary(m_tSourcePosition.x, m_tPosVar.x);
    particle->pos.y = vary(m_tSourcePosition.y, m_tPosVar.y);

    ccColor4F start;
    start.r = clamp01(vary(m_tStartColor.r, m_tStartColorVar.r));
    start.g = clamp01(vary(m_tStartColor.g, m_tStartColorVar.g));
    start.b = clamp01(vary(m_tStartColor.b, m_tStartColorVar.b));
    start.a = clamp01(vary(m_tStartColor.a, m_tStartColorVar.a));
    ccColor4F end;
    end.r = clamp01(vary(m_tEndColor.r, m_tEndColorVar.r));
    end.g = clamp01(vary(m_tEndColor.g, m_tEndColorVar.g));
    end.b = clamp01(vary(m_tEndColor.b, m_tEndColorVar.b));
    end.a = clamp01(vary(m_tEndColor.a, m_tEndColorVar.a));
    // The changes below are per second of life. A lifetime of 0 makes these divisions infinite or
    // NaN, but such a record is dropped by update before a change is applied.
    const float ttl = particle->timeToLive;
    particle->color = start;
    particle->deltaColor = ccColor4F{(end.r - start.r) / ttl, (end.g - start.g) / ttl, (end.b - start.b) / ttl,
                                     (end.a - start.a) / ttl};

    particle->size = positiveOrZero(vary(m_fStartSize, m_fStartSizeVar));
    // A marker value for the end size means the particle keeps its start size, and no random
    // number is drawn for the end.
    if (m_fEndSize == kCCParticleStartSizeEqualToEndSize) {
        particle->deltaSize = 0.0f;
    } else {
        const float endSize = positiveOrZero(vary(m_fEndSize, m_fEndSizeVar));
        particle->deltaSize = (endSize - particle->size) / ttl;
    }

    const float startSpin = vary(m_fStartSpin, m_fStartSpinVar);
    const float endSpin = vary(m_fEndSpin, m_fEndSpinVar);
    particle->rotation = startSpin;
    particle->deltaRotation = (endSpin - startSpin) / ttl;

    // Records the emitter's place at birth, in the parent's space or in the world. Other position
    // types leave it unset, and update does not read it for them.
    if (m_ePositionType == kCCPositionTypeRelative) {
        particle->startPos = m_obPosition;
    } else if (m_ePositionType == kCCPositionTypeFree) {
        particle->startPos = convertToWorldSpace(CCPointZero);
    }

    const float a = vary(m_fAngle, m_fAngleVar) * kDegreesToRadians;

    if (m_nEmitterMode == kCCParticleModeGravity) {
        const float speed = vary(m_fSpeed, m_fSpeedVar);
        // This is a velocity, not a unit direction: speed 100 at 90 degrees gives about (0, 100).
        particle->dir = CCPoint(cosf(a), sinf(a)) * speed;
        particle->radialAccel = vary(m_fRadialAccel, m_fRadialAccelVar);
        particle->tangentialAccel = vary(m_fTangentialAccel, m_fTangentialAccelVar);
        // Replaces the start spin with the flight direction. The sign is flipped from atan2's
        // counterclockwise angle, so a particle flying straight up gets -90. deltaRotation still
        // turns it from there.
        if (m_bRotationIsDir) particle->rotation = atan2f(particle->dir.y, particle->dir.x) * -kRadiansToDegrees;
    } else {
        particle->radius = vary(m_fStartRadius, m_fStartRadiusVar);
        const float endRadius = vary(m_fEndRadius, m_fEndRadiusVar);
        // The marker is compared with the configured end radius, not with the varied one, and
        // keeps the radius constant.
        particle->deltaRadius = m_fEndRadius == kCCParticleStartRadiusEqualToEndRadius
                                    ? 0.0f
                                    : (endRadius - particle->radius) / ttl;
        particle->angle = a;
        // Despite its name the field holds radians per second, which update adds directly to the
        // angle.
        particle->degreesPerSecond = vary(m_fRotatePerSecond, m_fRotatePerSecondVar) * kDegreesToRadians;
    }
}

// Ends emission only; particles already alive go on until their time runs out. Clearing the emit
// counter keeps left-over time from releasing particles after a restart.
void CCParticleSystem::stopSystem() {
    m_bIsActive = false;
    m_fElapsed = m_fDuration;
    m_fEmitCounter = 0;
}

void CCParticleSystem::resetSystem() {
    m_bIsActive = true;
    m_fElapsed = 0;
    // The records are only marked as dead. The next visible update removes them through its usual
    // path, which keeps the atlas slots in order.
    for (unsigned int i = 0; i < m_uParticleCount; ++i) m_pParticles[i].timeToLive = 0;
}

// ---- the step ----

CCPoint CCParticleSystem::currentEmitterPosition() {
    // Must use the same space as startPos in initParticle for each position type, since update
    // subtracts one from the other.
    if (m_ePositionType == kCCPositionTypeFree) return convertToWorldSpace(CCPointZero);
    if (m_ePositionType == kCCPositionTypeRelative) return m_obPosition;
    return CCPointZero;
}

void CCParticleSystem::update(float dt) {
    if (m_bIsActive && m_fEmissionRate != 0.0f) {
        // Seconds per particle. At 50 per second this is 0.02, so a step of 0.05 from an empty
        // counter emits two and carries 0.01 over to the next step.
        const float rate = 1.0f / m_fEmissionRate;
        // The counter does not grow while the pool is full, so waiting time does not build up into
        // a burst.
        if (m_uParticleCount < m_uTotalParticles) {
            m_fEmitCounter += dt;
            while (m_uParticleCount < m_uTotalParticles && m_fEmitCounter > rate) {
                addParticle();
                m_fEmitCounter -= rate;
            }
        }
        m_fElapsed += dt;
        // Elapsed time grows only while the system is active with a rate other than 0. The
        // comparison is strict, and the infinite marker never stops the system.
        if (m_fDuration != kCCParticleDurationInfinity && m_fDuration < m_fElapsed) stopSystem();
    }

    m_uParticleIdx = 0;
    const CCPoint currentPosition = currentEmitterPosition();

    // While hidden, particles neither age nor move, but the emission above goes on until the pool
    // is full.
    if (m_bVisible) {
        while (m_uParticleIdx < m_uParticleCount) {
            CCParticleRecord* p = &m_pParticles[m_uParticleIdx];
            // Particles emitted a moment ago in this same call also lose the full dt.
            p->timeToLive -= dt;
            if (p->timeToLive > 0) {
                if (m_nEmitterMode == kCCParticleModeGravity) {
                    CCPoint radial = CCPointZero;
                    // A particle exactly at the origin has no outward direction, and normalising a
                    // zero vector would divide by zero.
                    if (p->pos.x != 0.0f || p->pos.y != 0.0f) radial = pointNormalize(p->pos);
                    // The outward direction turned a quarter counterclockwise: (1, 0) becomes (0,
                    // 1). It needs the unit vector, so it comes before the next line scales it.
                    const CCPoint tangential = CCPoint(-radial.y, radial.x) * p->tangentialAccel;
                    radial = radial * p->radialAccel;
                    // The velocity changes first and the position then uses the new velocity.
                    // Swapping the two would alter every path.
                    p->dir = p->dir + (radial + tangential + m_tGravity) * dt;
                    p->pos = p->pos + p->dir * dt;
                } else {
                    p->angle += p->degreesPerSecond * dt;
                    p->radius += p->deltaRadius * dt;
                    // The minus signs put the particle opposite its angle: angle 0 with radius 10
                    // gives (-10, 0).
                    p->pos.x = -cosf(p->angle) * p->radius;
                    p->pos.y = -sinf(p->angle) * p->radius;
                }
                p->color.r += p->deltaColor.r * dt;
                p->color.g += p->deltaColor.g * dt;
                p->color.b += p->deltaColor.b * dt;
                p->color.a += p->deltaColor.a * dt;
                p->size = positiveOrZero(p->size + p->deltaSize * dt);
                p->rotation += p->deltaRotation * dt;

                CCPoint newPosition = p->pos;
                if (m_ePositionType == kCCPositionTypeFree || m_ePositionType == kCCPositionTypeRelative) {
                    // Takes back what the emitter has moved since the birth, so the particle does
                    // not follow it. Born at 100 with offset 5, and the emitter now at 130: 5 - 30
                    // = -25, which still shows at 105.
                    newPosition = p->pos - (currentPosition - p->startPos);
                }
                // In a batch the node's own position is not applied by a transform of its own, so
                // it is added here.
                if (m_pBatchNode != nullptr) newPosition = newPosition + m_obPosition;
                // m_uParticleIdx still names this record during the call, which is why it is
                // advanced only afterwards.
                updateQuadWithParticle(p, newPosition);
                ++m_uParticleIdx;
            } else {
                // The last live record fills the hole and is stepped in this same pass.
                const unsigned int last = m_uParticleCount - 1;
                if (m_uParticleIdx != last) {
                    // The moved record takes over the slot number of the place it lands in, so in
                    // a batch the pool position and the atlas slot stay paired.
                    const unsigned int atlasIndex = p->atlasIndex;
                    *p = m_pParticles[last];
                    if (m_pBatchNode != nullptr) p->atlasIndex = atlasIndex;
                }
                --m_uParticleCount;
                // Reached only when a record dies in this pass, so a system that has not emitted
                // anything yet is not removed.
                if (m_uParticleCount == 0 && m_bIsAutoRemoveOnFinish) {
                    unscheduleUpdate();
                    if (m_pParent != nullptr) {
                        // The parent may hold the last reference: keep this system alive
                        // until the frame's pool drains, after the scheduler is done with it.
                        retain();
                        autorelease();
                        m_pParent->removeChild(this, true);
                    }
                    // Returns at once, skipping afterUpdate, since the system has left its parent.
                    return;
                }
            }
        }
    }

    if (m_pBatchNode == nullptr) afterUpdate();
}

// Moves nothing, but refreshes the quads of live particles and drops records with no time left,
// for instance after resetSystem.
void CCParticleSystem::updateWithZeroTime() { update(0.0f); }

void CCParticleSystem::updateQuadWithParticle(CCParticleRecord*, const CCPoint&) {}

void CCParticleSystem::afterUpdate() {}

void CCParticleSystem::onEnter() {
    CCNode::onEnter();
    // The update is tied to being in the scene: onExit unschedules it, so a system outside the
    // scene is not stepped.
    scheduleUpdateWithPriority(1);
}

void CCParticleSystem::onExit() {
    unscheduleUpdate();
    CCNode::onExit();
}

// ---- texture and blending ----

void CCParticleSystem::setTexture(CCTexture2D* texture) {
    if (texture == m_pTexture) return;
    // Retained before the old one is released, so the new texture cannot be lost in the swap. The
    // blend function follows, as it depends on how this texture stores its alpha.
    if (texture != nullptr) texture->retain();
    if (m_pTexture != nullptr) m_pTexture->release();
    m_pTexture = texture;
    updateBlendFunc();
}

void CCParticleSystem::setBlendFunc(_ccBlendFunc blendFunc) {
    if (m_tBlendFunc.src == blendFunc.src && m_tBlendFunc.dst == blendFunc.dst) return;
    m_tBlendFunc = blendFunc;
    updateBlendFunc();
}

void CCParticleSystem::updateBlendFunc() {
    if (m_pTexture == nullptr) return;
    m_bOpacityModifyRGB = false;
    // Only the premultiplied pair is adapted to the texture; any other pair was chosen on purpose
    // and stays. The flag ends up true only when both the pair and the texture are premultiplied.
    if (ccBlendFuncEqual(m_tBlendFunc, kCCBlendFuncPremultiplied)) {
        if (m_pTexture->hasPremultipliedAlpha()) {
            m_bOpacityModifyRGB = true;
        } else {
            m_tBlendFunc = kCCBlendFuncAlphaNonPremultiplied;
        }
    }
}

bool CCParticleSystem::isBlendAdditive() { return m_tBlendFunc.src == GL_SRC_ALPHA && m_tBlendFunc.dst == GL_ONE; }

void CCParticleSystem::setBlendAdditive(bool additive) {
    if (additive) {
        m_tBlendFunc = _ccBlendFunc{GL_SRC_ALPHA, GL_ONE};
    } else if (m_pTexture != nullptr && !m_pTexture->hasPremultipliedAlpha()) {
        m_tBlendFunc = kCCBlendFuncAlphaNonPremultiplied;
    } else {
        // Also the choice without a texture: updateBlendFunc can still switch this pair when a
        // texture without premultiplied alpha arrives.
        m_tBlendFunc = kCCBlendFuncPremultiplied;
    }
}

void CCParticleSystem::setBatchNode(CCNode* batchNode) {
    if (batchNode == m_pBatchNode) return;
    // Held without a reference, so the batch node must outlive its use here or be cleared with
    // null.
    m_pBatchNode = batchNode;
    if (batchNode != nullptr) {
        // Numbers the slots afresh for the new batch, since the pool may have been made before any
        // batch was set.
        for (unsigned int i = 0; i < m_uTotalParticles; ++i) m_pParticles[i].atlasIndex = i;
    }
}

void CCParticleSystem::setTotalParticles(unsigned int totalParticles) {
    CC_REFUSE_IF(totalParticles > kMaxParticles, "setTotalParticles: more than 16384 particles");
    // This class has no way to grow the pool: a total beyond it would emit past the records.
    CC_REFUSE_IF(totalParticles > m_uAllocatedParticles, "setTotalParticles: beyond the allocated particles");
    // May be lowered and raised again within the allocation. A total below the live count removes
    // nothing; it only holds back emission until enough particles have died.
    m_uTotalParticles = totalParticles;
}

}  // namespace engine
