// The demo "hub": the real hub over demo panels.  Panels 0, 3, 12 and 26 are registered (a
// colour over the design area with the type's number), and a demo award-list pop-up; the
// player stands at level 19.  Every second one "uiChangePanel" of 0, 3, 12, 26 and 11, then
// "uiBackPanel": 3 gives the gate toast of text 63, 11 the toast of text 577 and no panel (the
// demo logs toasts), and each "CHANGE_PANEL_RESULT" is logged.  At 6.5 s an
// award notice of three awards opens the list pop-up.  --type TEXT opens the Linux input alert
// and types TEXT into it ("\n" confirms; the posted text is logged).
//
// The demo panels' scene files ("MainInterface", "CommonInfo") are written at start into the
// writable folder's "hub-demo/", searched before the bundle.
#include <filesystem>
#include <string>
#include <vector>

#include "Classes/HelpPage.h"
#include "Classes/HubPorts.h"
#include "Classes/HubRegistry.h"
#include "Classes/PanelFactory.h"
#include "Classes/PlatformBridge.h"
#include "Classes/SmartRes.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Person.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/main/manager/TipManager.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCScene.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/linux/TextInputLinux.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/CCBReader/format/Document.h"
#include "tools/ccbi/Writer.h"
#include "tools/scene-demo/Demos.h"

using namespace engine;

namespace scenedemo {
namespace {

// The demo panels fill this area, and their number sits at its middle, (320, 480).
constexpr float kDesignWidth = 640;
constexpr float kDesignHeight = 960;

// Gives each type a fixed, opaque colour. The modulo keeps every channel within 180 steps above
// its floor, so the largest possible value is 239 and the cast to GLubyte never wraps. Type 3
// gives red 60 + 159 = 219, green 50 + 291 % 180 = 161 and blue 40 + 93 = 133.
ccColor4B demoColour(int type) {
    return ccc4(static_cast<GLubyte>(60 + (type * 53) % 180), static_cast<GLubyte>(50 + (type * 97) % 180),
                static_cast<GLubyte>(40 + (type * 31) % 180), 255);
}

// The type is a template argument so that each number has its own static create(), whose plain
// address can be put in a PanelMaker.
template <int Type>
class DemoPanel : public CCPanel {
public:
    static CCPanel* create() { return panelCreate<DemoPanel>(); }
    bool init() override {
        if (!CCLayer::init()) return false;
        setPanelType(Type);
        // The colour goes in before the number: children of equal z-order are drawn in the order
        // they were added, so the other way round the fill would hide the text.
        addChild(CCLayerColor::createWithSize(demoColour(Type), kDesignWidth, kDesignHeight));
        CCLabelTTF* number = CCLabelTTF::create(std::to_string(Type).c_str(), "Helvetica", 120);
        if (number != nullptr) {
            number->setPosition(CCPoint(kDesignWidth / 2, kDesignHeight / 2));
            addChild(number);
        }
        return true;
    }
};

class MainPanelLoader : public PanelLoader<MainPanelLoader, DemoPanel<0>> {};

// The award list: a dark card with the count of awards and its title.
class DemoAwardList : public CCLayerColor, public AwardListPort {
public:
    // A list that fails to initialise is deleted directly, as it is not yet in the autorelease
    // pool. One that succeeds is returned autoreleased, so the caller must add it to a parent or
    // retain it to keep it.
    static DemoAwardList* create() {
        auto* list = new DemoAwardList();
        if (!list->initWithColorWidthHeight(ccc4(30, 30, 40, 230), 440, 300)) {
            delete list;
            return nullptr;
        }
        // A layer by default takes its position as its lower left corner. With this off and the
        // anchor at one half, a position given to the card is that of its centre.
        list->ignoreAnchorPointForPosition(false);
        list->setAnchorPoint(CCPoint(0.5f, 0.5f));
        list->autorelease();
        return list;
    }
    // A null array counts as 0 awards. The text stands at y 150, half the card's height of 300.
    void setAwardList(CCArray* awards) override {
        const unsigned count = awards != nullptr ? awards->count() : 0;
        CCLog("hub demo: award list of %u", count);
        addText(("awards: " + std::to_string(count)).c_str(), 150);
    }
    // The title is only logged, not drawn; a null name is logged as empty text, because %s must
    // not be given a null pointer.
    void setTitle(const char* frameName, bool) override {
        CCLog("hub demo: award list titled %s", frameName != nullptr ? frameName : "");
    }
    void setSubTitle(const char*, bool) override {}
    void setButtonsVisible(bool) override {}

private:
    // x 220 is half the card's width of 440, which centres the label whatever its length.
    void addText(const char* text, float y) {
        if (CCLabelTTF* label = CCLabelTTF::create(text, "Helvetica", 40)) {
            label->setPosition(CCPoint(220, y));
            addChild(label);
        }
    }
};

class AwardListLoader : public PanelLoader<AwardListLoader, DemoAwardList> {};

// Writes a scene that has nothing but a root node of class `name`, to folder + "ccb/" + name +
// ".ccbi". The folder must end with a slash, since the parts are simply joined.
bool writeScene(const std::string& folder, const std::string& name) {
    ccbi::File file;
    file.root.cls = name;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ccbi::write(file, bytes, error)) return false;
    std::error_code ec;
    // The error code keeps this call from throwing. It is not read: if the directory is missing
    // afterwards, fopen fails and the function returns false.
    std::filesystem::create_directories(folder + "ccb", ec);
    FILE* out = fopen((folder + "ccb/" + name + ".ccbi").c_str(), "wb");
    if (out == nullptr) return false;
    const bool ok = fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // fclose comes first in the condition so that the file is closed even after a short write. Its
    // result counts too, because buffered bytes may fail to reach the disk only then.
    return fclose(out) == 0 && ok;
}

class HubDemo : public CCNode {
public:
    // The player is taken out of the manager only while it is still the current one, so a player
    // set by someone else since then stays in place.
    ~HubDemo() override {
        CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
        if (m_person != nullptr) {
            if (PersonManager::getInstance()->getPerson() == m_person) PersonManager::getInstance()->setPerson(nullptr);
            m_person->release();
        }
    }

    bool build(const DemoContext& context) {
        if (!CCNode::init()) return false;
        // Kept as a copy because update() needs the text after build() has returned.
        m_typeText = context.typeText;
        CCFileUtils* files = CCFileUtils::sharedFileUtils();
        const std::string folder = files->getWritablePath() + "hub-demo/";
        if (!writeScene(folder, "MainInterface") || !writeScene(folder, "CommonInfo")) {
            CCLog("scene-demo: hub demo: cannot write its scene files under %s", folder.c_str());
            return false;
        }
        files->setSearchPaths({folder, ""});
        SmartRes::getInstance()->initResolution();
        LangMgr::getInstance()->loadLangFile();

        PanelMaker main;
        // Panel 0 is made through a node loader, the other three through create().
        main.loader = []() -> CCNodeLoader* { return MainPanelLoader::loader(); };
        HubRegistry::registerPanel(0, main);
        PanelMaker panel;
        panel.create = &DemoPanel<3>::create;
        HubRegistry::registerPanel(3, panel);
        panel.create = &DemoPanel<12>::create;
        HubRegistry::registerPanel(12, panel);
        panel.create = &DemoPanel<26>::create;
        HubRegistry::registerPanel(26, panel);
        PopupMaker list;
        list.loader = []() -> CCNodeLoader* { return AwardListLoader::loader(); };
        HubRegistry::registerPopup(PopupKind::AwardList, list);

        // The gate of the training screen opens at 20.
        m_person = new Person();
        m_person->level = "19";
        PersonManager::getInstance()->setPerson(m_person);

        CCNotificationCenter* centre = CCNotificationCenter::sharedNotificationCenter();
        centre->addObserver(this, callfuncO_selector(HubDemo::onResult), "CHANGE_PANEL_RESULT", nullptr);
        centre->addObserver(this, callfuncO_selector(HubDemo::onAlertText), "Data_FromUIAlertView", nullptr);
        // The observer captures nothing, so it does not depend on this node's lifetime.
        MessageBoxManager::setToastObserver([](const std::string& text) { CCLog("toast: %s", text.c_str()); });
        HelpPage* hub = HelpPage::create();
        if (hub == nullptr) return false;
        addChild(hub, 0, 12);
        // The steps fall at about 1 to 6 s: five panel changes, then the return. The award notice
        // at 6.5 s therefore comes after the last of them; more steps would need a later notice.
        scheduleWithInterval(schedule_selector(HubDemo::step), 1.0f);
        scheduleOnce(schedule_selector(HubDemo::showAwards), 6.5f);
        scheduleUpdate();
        return true;
    }

private:
    // The counter is raised before the text is tested, so it advances on every frame and equals 2
    // just once; the text is typed a single time.
    void update(float) override {
        // The second frame: the scene runs, so the alert can go on it.
        if (++m_frames != 2 || m_typeText.empty()) return;
        // The alert is opened before the typing, so that there is an input to receive the text.
        PlatformBridge::showNameInputAlert("");
        platform::TextInputBridge::typeText(m_typeText.data(), m_typeText.size());
    }
    void step(float) {
        static const int kTypes[] = {0, 3, 12, 26, 11};
        CCNotificationCenter* centre = CCNotificationCenter::sharedNotificationCenter();
        // Steps 0 to 4 index kTypes, so this bound must follow the array's length. Step 5 goes
        // back, and later ticks of the repeating timer only raise the counter.
        if (m_step < 5) {
            CCLog("hub demo: uiChangePanel %d", kTypes[m_step]);
            centre->postNotification("uiChangePanel", CCInteger::create(kTypes[m_step]));
        } else if (m_step == 5) {
            CCLog("hub demo: uiBackPanel");
            centre->postNotification("uiBackPanel");
        }
        ++m_step;
    }
    void showAwards(float) {
        CCArray* awards = CCArray::create();
        for (const char* count : {"100", "20", "3"}) {
            auto* award = new AwardData();
            award->count = count;
            awards->addObject(award);
            // The array retains what is added to it, so this drops the reference from new and
            // leaves the array as the award's owner.
            award->release();
        }
        CCLog("hub demo: UIGetAwardRemind with 3 awards");
        CCNotificationCenter::sharedNotificationCenter()->postNotification("UIGetAwardRemind", awards);
    }
    void onResult(CCObject* object) {
        auto* type = dynamic_cast<CCInteger*>(object);
        // Logs -1 when the notification carries no object or one that is not a CCInteger.
        CCLog("hub demo: CHANGE_PANEL_RESULT %d", type != nullptr ? type->getValue() : -1);
    }
    void onAlertText(CCObject* object) {
        auto* text = dynamic_cast<CCString*>(object);
        CCLog("hub demo: Data_FromUIAlertView posted \"%s\"", text != nullptr ? text->getCString() : "");
    }

    std::string m_typeText;
    Person* m_person = nullptr;
    int m_step = 0;
    int m_frames = 0;
};

}  // namespace

CCScene* makeHubDemo(const DemoContext& context) { return sceneWith<HubDemo>(context); }

}  // namespace scenedemo
