/*
 * Keeps one shared object that maps names to boxed values and mirrors the GPU facts in plain
 * fields. The first sharedConfiguration call runs init, which fills in the "engine." values;
 * gatherGPUInfo later asks the installed provider and adds the "gl." values. The typed getters all
 * go through getObject and choose a conversion by the stored object's class, falling back to the
 * caller's default. The provider lives outside the instance, so purging the instance does not
 * uninstall it.
 */
#include "engine/base/CCConfiguration.h"

#include <utility>

#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCPrettyPrinter.h"
#include "engine/base/CCString.h"

namespace engine {

namespace {

CCConfiguration* s_sharedConfiguration = nullptr;

// A function-local static is built on first use, so a provider can be installed even while other
// static objects are still being initialised.
CCConfiguration::GPUInfoProvider& provider() {
    static CCConfiguration::GPUInfoProvider instance;
    return instance;
}

// Stores a new value under `key`, handing the dictionary the only reference.
void store(CCDictionary* dict, CCObject* value, const char* key) {
    dict->setObject(value, key);
    value->release();
}

}  // namespace

const char* engineVersion() {
    return "engine 2.2.6";
}

CCConfiguration::~CCConfiguration() {
    if (m_pValueDict != nullptr) m_pValueDict->release();
}

CCConfiguration* CCConfiguration::sharedConfiguration() {
    if (s_sharedConfiguration == nullptr) {
        s_sharedConfiguration = new CCConfiguration();
        s_sharedConfiguration->init();
    }
    return s_sharedConfiguration;
}

void CCConfiguration::purgeConfiguration() {
    CCConfiguration* instance = s_sharedConfiguration;
    // The shared pointer is cleared before the release, so code run by the destructor cannot pick
    // up the dying instance through it.
    s_sharedConfiguration = nullptr;
    if (instance != nullptr) instance->release();
}

CCConfiguration::GPUInfoProvider CCConfiguration::setGPUInfoProvider(GPUInfoProvider newProvider) {
    // The move leaves the old slot in an unspecified state, which the assignment on the next line
    // replaces before anything reads it.
    GPUInfoProvider previous = std::move(provider());
    provider() = std::move(newProvider);
    return previous;
}

bool CCConfiguration::init() {
    // A repeated init drops the old dictionary with everything stored in it, including "gl." keys
    // and callers' own values; the capability fields are not reset.
    if (m_pValueDict != nullptr) m_pValueDict->release();
    m_pValueDict = new CCDictionary();
    store(m_pValueDict, new CCString(engineVersion()), "engine.version");
    store(m_pValueDict, new CCBool(false), "engine.compiled_with_profiler");
    store(m_pValueDict, new CCBool(true), "engine.compiled_with_gl_state_cache");
    return true;
}

void CCConfiguration::gatherGPUInfo() {
    const GPUInfoProvider& source = provider();
    if (!source) return;
    GPUInfo info;
    if (!source(info)) return;

    store(m_pValueDict, new CCString(info.vendor), "gl.vendor");
    store(m_pValueDict, new CCString(info.renderer), "gl.renderer");
    store(m_pValueDict, new CCString(info.version), "gl.version");

    // The text and its flag must be set before the checks below, because checkForGLExtension
    // answers false while m_bHaveExtensions is false.
    m_sGLExtensions = info.extensions;
    m_bHaveExtensions = true;

    m_nMaxTextureSize = info.maxTextureSize;
    store(m_pValueDict, new CCInteger(m_nMaxTextureSize), "gl.max_texture_size");
    m_nMaxTextureUnits = info.maxTextureUnits;
    store(m_pValueDict, new CCInteger(m_nMaxTextureUnits), "gl.max_texture_units");
    m_nMaxSamplesAllowed = info.maxSamples;
    store(m_pValueDict, new CCInteger(m_nMaxSamplesAllowed), "gl.max_samples_allowed");

    m_bSupportsPVRTC = checkForGLExtension("GL_IMG_texture_compression_pvrtc");
    store(m_pValueDict, new CCBool(m_bSupportsPVRTC), "gl.supports_PVRTC");
    m_bSupportsNPOT = true;
    store(m_pValueDict, new CCBool(m_bSupportsNPOT), "gl.supports_NPOT");
    m_bSupportsBGRA8888 = checkForGLExtension("GL_IMG_texture_format_BGRA888");
    store(m_pValueDict, new CCBool(m_bSupportsBGRA8888), "gl.supports_BGRA8888");
    m_bSupportsDiscardFramebuffer = checkForGLExtension("GL_EXT_discard_framebuffer");
    store(m_pValueDict, new CCBool(m_bSupportsDiscardFramebuffer), "gl.supports_discard_framebuffer");
    // The name has no vendor prefix, so the substring search accepts for example
    // "GL_OES_vertex_array_object".
    m_bSupportsShareableVAO = checkForGLExtension("vertex_array_object");
    store(m_pValueDict, new CCBool(m_bSupportsShareableVAO), "gl.supports_vertex_array_object");
}

bool CCConfiguration::checkForGLExtension(const std::string& name) const {
    return m_bHaveExtensions && m_sGLExtensions.find(name) != std::string::npos;
}

CCObject* CCConfiguration::getObject(const std::string& key) const {
    return m_pValueDict != nullptr ? m_pValueDict->objectForKey(key) : nullptr;
}

void CCConfiguration::setObject(const std::string& key, CCObject* value) {
    if (m_pValueDict != nullptr) m_pValueDict->setObject(value, key);
}

const char* CCConfiguration::getCString(const std::string& key, const char* defaultValue) const {
    // A missing key needs no test of its own: dynamic_cast of null yields null, which leads to the
    // default.
    if (auto* str = dynamic_cast<CCString*>(getObject(key))) return str->getCString();
    return defaultValue;
}

bool CCConfiguration::getBool(const std::string& key, bool defaultValue) const {
    CCObject* value = getObject(key);
    if (auto* b = dynamic_cast<CCBool*>(value)) return b->getValue();
    if (auto* str = dynamic_cast<CCString*>(value)) return str->boolValue();
    return defaultValue;
}

double CCConfiguration::getNumber(const std::string& key, double defaultValue) const {
    CCObject* value = getObject(key);
    // Classes are tried in turn: a CCInteger 30 gives 30.0, while a CCBool or CCFloat matches none
    // of them and gives the default.
    if (auto* d = dynamic_cast<CCDouble*>(value)) return d->getValue();
    if (auto* i = dynamic_cast<CCInteger*>(value)) return static_cast<double>(i->getValue());
    if (auto* str = dynamic_cast<CCString*>(value)) return str->doubleValue();
    return defaultValue;
}

std::string CCConfiguration::dumpInfo() const {
    CCPrettyPrinter printer(0);
    if (m_pValueDict != nullptr) m_pValueDict->acceptVisitor(printer);
    return printer.getResult();
}

}  // namespace engine
