// The demo "toolkit-effects": the toolkit's effects and navigation on the client's design size
// over the game bundle and its sample tables.  A paged panel of six coloured test pages (kinds
// 1, 2, 3, 8, 10, 17) with its icon bar, the looping effect of type 3, at frame 30 (after a
// script's swipe) a stamina purchase prompt (price 20) over the pop-up host, and from frame 45
// a speech bubble typing a line beside a speaker.  The demo's player has currency and purchases left; the
// prompt's OK centre is logged ("toolkit demo: OK at x,y") so a script can tap it, and the
// demo's command hook logs the command's first word ("toolkit demo: command BuyStamina").
#include <string>

#include "Classes/Singleton.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCScrollPanel.h"
#include "Classes/framework/uiControl/ToolkitHooks.h"
#include "Classes/framework/uiControl/Typewriter.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/messagebox/MessageBox.h"
#include "Classes/ui/panel/messagebox/MessageBoxPanel.h"
#include "Classes/ui/panel/messagebox/MessageCenter.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCScene.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/layers/CCMenu.h"
#include "engine/support/CCLog.h"
#include "tools/scene-demo/Demos.h"

using namespace engine;

namespace scenedemo {
namespace {

constexpr int kPromptFrame = 30;
constexpr int kBubbleFrame = 45;
constexpr int kLoopingEffect = 3;

// A page of the paged panel: a full page of one colour.
class DemoPage : public PanelCell {
public:
    static DemoPage* create(int kind, const ccColor4B& colour) {
        auto* page = new DemoPage();
        page->init();
        page->setPageType(kind);
        page->autorelease();
        CCLayerColor* face = CCLayerColor::createWithSize(colour, 600, 600);
        face->setPosition(CCPoint(-300, -420));
        page->addChild(face, -1);
        return page;
    }
};

class ToolkitEffectsDemo : public CCNode {
public:
    ~ToolkitEffectsDemo() override {
        if (m_centre != nullptr) m_centre->release();
        if (PersonManager::getInstance()->getPerson() == m_person) PersonManager::getInstance()->setPerson(nullptr);
        delete m_person;
        toolkit::setHooks(m_previousHooks);
    }

    bool build(const DemoContext&) {
        if (!CCNode::init()) return false;
        useClientData();

        ToolkitHooks hooks = toolkit::hooks();
        hooks.topBarHeight = [] { return 74.0f; };
        hooks.bottomBarHeight = [] { return 96.0f; };
        hooks.sendCommand = [](const char* command) {
            const std::string text = command != nullptr ? command : "";
            CCLog("toolkit demo: command %s", text.substr(0, text.find(' ')).c_str());
        };
        m_previousHooks = toolkit::setHooks(hooks);

        m_person = new Person();
        m_person->vip = "1";
        m_person->dollar = "1000";
        m_person->buystaminatime = "1";  // the second price, 20
        m_person->buyqitime = "0";
        m_person->buygodstaminatime = "0";
        PersonManager::getInstance()->setPerson(m_person);

        addChild(CCLayerColor::createWithSize(ccc4(24, 24, 32, 255), 640, 1136), -1);

        CCScrollPanel* panel = CCScrollPanel::create();
        if (panel == nullptr) return false;
        const ccColor4B colours[] = {ccc4(170, 60, 50, 255), ccc4(60, 140, 70, 255), ccc4(60, 80, 160, 255),
                                     ccc4(150, 120, 40, 255), ccc4(120, 60, 140, 255), ccc4(40, 130, 140, 255)};
        const int kinds[] = {1, 2, 3, 8, 10, 17};
        const CCSize screen = SmartRes::getInstance()->getScreenSize();
        for (int i = 0; i < 6; ++i)
            panel->addPanel(DemoPage::create(kinds[i], colours[i]), CCRect(0, 0, screen.width, screen.height), 0);
        addChild(panel);
        panel->showPage(1);

        // The speaker (its bubble comes later) and the looping effect, moved from its own place
        // above the centre to below the prompt so both show.
        m_speaker = CCLayerColor::createWithSize(ccc4(230, 230, 230, 255), 60, 60);
        m_speaker->setPosition(CCPoint(560, 200));
        addChild(m_speaker, 5);
        CCNode* effects = CCNode::create();
        addChild(effects, 5);
        UIEffectsManager::getInstance()->playEffect(kLoopingEffect, effects, true);
        if (CCNode* effect = effects->getChildByTag(kLoopingEffect)) effect->setPosition(CCPoint(140, 220));

        // This node plays the hub: the pop-up host on it at z-order 800.
        TipManager::getInstance()->releaseTipLayer();
        addChild(TipManager::getInstance()->getTipLayer(), 800);
        m_centre = MessageCenter::create();
        m_centre->retain();
        scheduleUpdate();
        return true;
    }

    void update(float) override {
        ++m_frames;
        // The bubble claims every touch while it shows: it starts after the scripts' swipe and
        // tap, and is still typing at frame 60.
        if (m_frames == kBubbleFrame) showTypewriterSpeak(this, m_speaker, 0, "天地玄黄，宇宙洪荒，日月盈昃，辰宿列张。寒来暑往，秋收冬藏。");
        if (m_frames != kPromptFrame) return;
        m_centre->askBuy(2);
        MessageBoxPanel* panel = Singleton<MessageBoxManager>::getInstance()->getCurrentPanel();
        MessageBox* box = panel != nullptr ? panel->getMessageBox() : nullptr;
        CCArray* items = box != nullptr ? box->getTwoButtonMenu()->getChildren() : nullptr;
        if (items == nullptr || items->count() == 0) {
            CCLog("toolkit demo: no prompt");
            return;
        }
        auto* ok = static_cast<CCNode*>(items->objectAtIndex(0));
        const CCPoint centre =
            ok->convertToWorldSpace(CCPoint(ok->getContentSize().width / 2, ok->getContentSize().height / 2));
        CCLog("toolkit demo: OK at %d,%d", static_cast<int>(centre.x), static_cast<int>(centre.y));
    }

private:
    ToolkitHooks m_previousHooks;
    Person* m_person = nullptr;
    MessageCenter* m_centre = nullptr;
    CCNode* m_speaker = nullptr;  // a child
    int m_frames = 0;
};

}  // namespace

CCScene* makeToolkitEffectsDemo(const DemoContext& context) { return sceneWith<ToolkitEffectsDemo>(context); }

}  // namespace scenedemo
