#pragma once
// The process-wide record of engine settings and GPU capabilities: a dictionary of named
// values holding the engine's own facts from creation, and what the GPU reports once the
// GL view exists.
//
// The GPU facts come from a provider installed with setGPUInfoProvider (the GL layer
// installs one that queries the driver).  Without a provider, or when it cannot answer,
// nothing GPU-related is stored: every "gl." key stays absent and every capability is
// false or 0.
#include <functional>
#include <string>

#include "engine/base/CCObject.h"

namespace engine {

class CCDictionary;

// What the GPU driver reports.  The texts are copies, owned by the record.
struct GPUInfo {
    std::string vendor;
    std::string renderer;
    std::string version;
    std::string extensions;
    int maxTextureSize = 0;
    int maxTextureUnits = 0;
    int maxSamples = 0;
};

// "engine 2.2.6".
const char* engineVersion();

class CCConfiguration : public CCObject {
public:
    using GPUInfoProvider = std::function<bool(GPUInfo&)>;

    ~CCConfiguration() override;

    // The instance, created (with every field zero, then init) on first use.
    static CCConfiguration* sharedConfiguration();
    // Releases the instance; the next sharedConfiguration makes a fresh one.  Nothing when
    // there is none.
    static void purgeConfiguration();

    // Installs the source of GPU facts for every later gatherGPUInfo (an empty function
    // removes it) and returns the previous one.  It outlives purgeConfiguration.
    static GPUInfoProvider setGPUInfoProvider(GPUInfoProvider provider);

    // Creates the value dictionary and stores the three "engine." keys.  Answers true.
    bool init();
    // Asks the provider and stores the "gl." keys and the capability fields.  Nothing
    // changes when there is no provider or it answers false.
    void gatherGPUInfo();

    // The extension text is known and contains `name`.
    bool checkForGLExtension(const std::string& name) const;

    int getMaxTextureSize() const { return m_nMaxTextureSize; }
    int getMaxTextureUnits() const { return m_nMaxTextureUnits; }
    int getMaxSamplesAllowed() const { return m_nMaxSamplesAllowed; }
    bool supportsPVRTC() const { return m_bSupportsPVRTC; }
    bool supportsNPOT() const { return m_bSupportsNPOT; }
    bool supportsBGRA8888() const { return m_bSupportsBGRA8888; }
    bool supportsDiscardFramebuffer() const { return m_bSupportsDiscardFramebuffer; }
    bool supportsShareableVAO() const { return m_bSupportsShareableVAO; }

    // The stored text when the value is a CCString, else `defaultValue`.
    const char* getCString(const std::string& key, const char* defaultValue = nullptr) const;
    // A CCBool's value or a CCString's boolValue; anything else or absence gives the default.
    bool getBool(const std::string& key, bool defaultValue = false) const;
    // A CCDouble's or CCInteger's value, or a CCString's doubleValue; anything else or
    // absence gives the default.
    double getNumber(const std::string& key, double defaultValue = 0.0) const;
    // The stored value (not retained for the caller), or null.
    CCObject* getObject(const std::string& key) const;
    // Stores `value` (retained) under `key`; null is refused by the dictionary.
    void setObject(const std::string& key, CCObject* value);

    // The value dictionary rendered by a CCPrettyPrinter at indent level 0.  Diagnostics
    // only: nothing shows it.
    std::string dumpInfo() const;

private:
    CCConfiguration() = default;

    int m_nMaxTextureSize = 0;
    bool m_bSupportsPVRTC = false;
    bool m_bSupportsNPOT = false;
    bool m_bSupportsBGRA8888 = false;
    bool m_bSupportsDiscardFramebuffer = false;
    bool m_bSupportsShareableVAO = false;
    int m_nMaxSamplesAllowed = 0;
    int m_nMaxTextureUnits = 0;
    // Empty until a provider has answered; checkForGLExtension is false while unknown.
    bool m_bHaveExtensions = false;
    std::string m_sGLExtensions;
    CCDictionary* m_pValueDict = nullptr;
};

}  // namespace engine
