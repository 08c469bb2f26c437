/*
 * Keeps the one application object and turns its launch into a blocking frame loop. The
 * constructor publishes the object through a static pointer and the destructor clears it, so it
 * must be constructed before sharedApplication is called. Frame pacing is left to the director
 * caller, the language comes from the environment, and the platform number from the device facts.
 */
#include "engine/platform/CCApplication.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/platform/CCDevice.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCLog.h"

namespace engine {

CCApplication* CCApplication::sm_pSharedApplication = nullptr;

CCApplication::CCApplication() {
    CC_ASSERT(!sm_pSharedApplication, "! sm_pSharedApplication");
    sm_pSharedApplication = this;
}

CCApplication::~CCApplication() {
    CC_ASSERT(this == sm_pSharedApplication, "this == sm_pSharedApplication");
    sm_pSharedApplication = nullptr;
}

CCApplication* CCApplication::sharedApplication() {
    CC_ASSERT(sm_pSharedApplication, "sm_pSharedApplication");
    return sm_pSharedApplication;
}

int CCApplication::run() {
    if (!applicationDidFinishLaunching()) {
        CCLog("application: the launch answered false; no frame loop");
        return 0;
    }
    // existingDirectorCaller never creates a caller, so this call makes sure the loop below has
    // one to start with.
    CCDirectorCaller::sharedDirectorCaller()->startMainLoop();
    // Frames come until the purge destroys the caller (CCEGLView::end).
    while (CCDirectorCaller* caller = CCDirectorCaller::existingDirectorCaller()) {
        // The caller may be deleted by the time runOnce returns, so the loop condition looks it up
        // again before each frame.
        caller->runOnce();
    }
    return 0;
}

void CCApplication::setAnimationInterval(double interval) {
    CCDirectorCaller::sharedDirectorCaller()->setAnimationInterval(interval);
}

ccLanguageType CCApplication::languageFromLocale(const char* locale) {
    if (locale == nullptr) return kLanguageEnglish;
    // Without a separator this is the full length: "pt_BR.UTF-8" gives "pt" and "fr" stays whole.
    // The comparison below is case-sensitive.
    size_t length = strcspn(locale, "_.@-:");
    std::string code(locale, length);
    // The order of the comparisons is the engine's; the codes are distinct, so it only
    // matters for who reads this table.
    static const struct {
        const char* code;
        ccLanguageType language;
    } kTable[] = {
        {"zh", kLanguageChinese}, {"en", kLanguageEnglish},   {"fr", kLanguageFrench},
        {"it", kLanguageItalian}, {"de", kLanguageGerman},    {"es", kLanguageSpanish},
        {"nl", kLanguageDutch},   {"ru", kLanguageRussian},   {"ko", kLanguageKorean},
        {"ja", kLanguageJapanese}, {"hu", kLanguageHungarian}, {"pt", kLanguagePortuguese},
        {"ar", kLanguageArabic},
    };
    for (const auto& entry : kTable) {
        if (code == entry.code) return entry.language;
    }
    return kLanguageEnglish;
}

ccLanguageType CCApplication::getCurrentLanguage() {
    // LANGUAGE is a colon-separated preference list: its first entry is the first choice.
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    for (const char* name : names) {
        const char* value = getenv(name);
        // A leading colon skips the whole variable, not just its empty first entry. The first
        // usable value decides even when the table lacks its language: LANGUAGE=sv with LANG=fr_FR
        // gives English.
        if (value == nullptr || *value == '\0' || *value == ':') continue;
        return languageFromLocale(value);
    }
    return kLanguageEnglish;
}

TargetPlatform CCApplication::getTargetPlatform() {
    return deviceInfo().idiom == DeviceInfo::Pad ? kTargetIpad : kTargetIphone;
}

}  // namespace engine
