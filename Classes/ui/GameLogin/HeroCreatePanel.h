#pragma once
// Character creation, read from "ccb/HeroCreatePanel": the player picks the male (sex 1) or
// female (sex 2) hero, takes a random name or types one, and starts.  Starting asks whether to
// skip the opening story (unless the server asked for the guide at login) and sends
// "CreateCharacter NAME 1090x" through the game manager; the root layer removes the panel when
// the character data arrives.
//
// A name goes into a blank-separated command line of at most 99 bytes, so it is checked before
// anything is sent (typedNameRefusal); a refused name changes no flag and leaves the menu on.
#include <string>

#include "Classes/framework/uiControl/CommonLayer.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCMenu;
class CCMenuItemImage;
class CCSprite;
}  // namespace engine

class HeroCreatePanel : public CommonLayer {
public:
    static HeroCreatePanel* create();
    ~HeroCreatePanel() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                          const char* name) override;
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    void onSelectHero(engine::CCObject* sender);
    void callBackStart(engine::CCObject* sender);
    void callBackRandomName(engine::CCObject* sender);
    void callBackName(engine::CCObject* sender);

    // "Data_FromUIAlertView": the text typed into the name alert.
    void onNameEntered(engine::CCObject* object);
    // "UICreateHeroResult": the server refused the name; the menu answers again.
    void onCreateHeroResult(engine::CCObject* object);

    // The creation question: confirmed skips the story, declined plays it.
    void msgBoxCallBackOK(engine::CCObject* sender) override;
    void msgBoxCallBackCancel(engine::CCObject* sender) override;
    void msgBoxCallBackClose(engine::CCObject* sender) override;

    // 0 when `name` may be sent; else the language text to show: 399 for an empty name, one
    // that is not valid UTF-8 or holds a blank, a control character (C0, DEL, C1) or any
    // Unicode white space; 384 when "CreateCharacter NAME 1090x" would pass 99 bytes.
    static int typedNameRefusal(const std::string& name);

    int getSex() const { return m_nSex; }
    float getMaxNameWidth() const { return m_fMaxNameWidth; }
    std::string getHeroName() const;
    engine::CCSprite* getHeroPic() const { return m_sHeroPic; }
    engine::CCMenu* getMenu() const { return m_pMenu; }
    engine::CCMenuItemImage* getHeroMan() const { return m_pHeroMan; }
    engine::CCMenuItemImage* getHeroLady() const { return m_pHeroLady; }
    engine::CCLabelTTF* getHeroNameLabel() const { return m_lHeroNameLabel; }
    engine::CCMenuItemImage* getNameButton() const { return m_pNameBtn; }
    engine::CCLabelTTF* getSexCaption() const { return m_FtName; }

    static constexpr const char* kNameSample = "拓拔野与姑射";
    static constexpr const char* kBackground = "image/ui/common/disable/bg_026.png";
    static constexpr const char* kSheet = "image/ui/login/heroCreate.plist";
    static constexpr const char* kSheetTexture = "image/ui/login/heroCreate.png";

private:
    void showRandomName();
    // The picture of the sex current when the fade-out ends.
    void showHeroFrame();
    void sendCreation();

    engine::CCSprite* m_sHeroPic = nullptr;
    engine::CCMenu* m_pMenu = nullptr;
    engine::CCMenuItemImage* m_pHeroMan = nullptr;
    engine::CCMenuItemImage* m_pHeroLady = nullptr;
    engine::CCLabelTTF* m_lHeroNameLabel = nullptr;
    engine::CCMenuItemImage* m_pNameBtn = nullptr;
    engine::CCSprite* typeName = nullptr;
    engine::CCLabelTTF* m_FtName = nullptr;
    int m_nSex = 1;
    float m_fMaxNameWidth = 0;
};

class HeroCreatePanelLoader : public engine::CCNodeLoaderFor<HeroCreatePanelLoader, HeroCreatePanel> {};
