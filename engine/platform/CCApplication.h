#pragma once
// The engine's application object.  The game derives its delegate from CCApplication; the
// program entry creates the delegate and the view, then calls run.
//
// Exactly one application exists at a time: constructing a second one stops the program
// ("! sm_pSharedApplication"), as do destroying one that is not the shared one and asking
// for the shared one before it exists.  Main thread only.
#include "engine/platform/CCApplicationProtocol.h"

namespace engine {

class CCApplication : public CCApplicationProtocol {
public:
    CCApplication();
    ~CCApplication() override;
    CCApplication(const CCApplication&) = delete;
    CCApplication& operator=(const CCApplication&) = delete;

    static CCApplication* sharedApplication();
    // Whether an application exists (asks without asserting).
    static bool hasSharedApplication() { return sm_pSharedApplication != nullptr; }

    // Calls applicationDidFinishLaunching.  When it answers true, starts the frame driver
    // and blocks until the frame driver is destroyed (the director's purge, reached through
    // CCDirector::end); when it answers false, logs one line and returns at once.
    // Always answers 0.
    virtual int run();

    // Forwards to the frame driver (CCDirectorCaller::setAnimationInterval).
    void setAnimationInterval(double interval) override;
    // From the first of LANGUAGE (its first entry), LC_ALL, LC_MESSAGES and LANG that is set
    // and not empty: the language code before "_", ".", "@" or "-", matched against the
    // table of ccLanguageType; anything else, or nothing set, is English (0).
    ccLanguageType getCurrentLanguage() override;
    // 5 on a tablet idiom, 4 otherwise (the device-information seam, CCDevice.h).
    TargetPlatform getTargetPlatform() override;

    // The language number of a locale text such as "pt_BR.UTF-8" (0 for no match).
    static ccLanguageType languageFromLocale(const char* locale);

protected:
    static CCApplication* sm_pSharedApplication;
};

}  // namespace engine
