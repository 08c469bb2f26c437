#pragma once
// The interface between the engine and the game's application delegate.
namespace engine {

// Language numbers of CCApplication::getCurrentLanguage.
enum ccLanguageType {
    kLanguageEnglish = 0,
    kLanguageChinese = 1,
    kLanguageFrench = 2,
    kLanguageItalian = 3,
    kLanguageGerman = 4,
    kLanguageSpanish = 5,
    kLanguageDutch = 6,
    kLanguageRussian = 7,
    kLanguageKorean = 8,
    kLanguageJapanese = 9,
    kLanguageHungarian = 10,
    kLanguagePortuguese = 11,
    kLanguageArabic = 12,
};

// Platform numbers of CCApplication::getTargetPlatform.
enum TargetPlatform {
    kTargetIphone = 4,
    kTargetIpad = 5,
};

class CCApplicationProtocol {
public:
    virtual ~CCApplicationProtocol() = default;

    // Set up the director, the view and the first scene; true to start the frame loop.
    virtual bool applicationDidFinishLaunching() = 0;
    // The window went away (minimised, hidden): pause.
    virtual void applicationDidEnterBackground() = 0;
    // The window is back.
    virtual void applicationWillEnterForeground() = 0;

    virtual void setAnimationInterval(double interval) = 0;
    virtual ccLanguageType getCurrentLanguage() = 0;
    virtual TargetPlatform getTargetPlatform() = 0;
};

}  // namespace engine
