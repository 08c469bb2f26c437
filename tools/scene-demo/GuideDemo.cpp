// The demo "guide": the tutorial overlay at one step (--step N, 0-14) over a white design area
// and a grey test panel, as the tutorial shows it while the player must press: guide touch on,
// the dimmed screen with one lit hole, the button in it, the finger bobbing beside it and, for
// the steps that tell a story, the text box.  Step 14 shows the view the overlay starts from.
// A press on the button logs the step it completes and shows the next one.
#include "Classes/ui/guide/NewPlayerGuideManager.h"
#include "engine/base/CCScene.h"
#include "engine/base/CCString.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "tools/scene-demo/Demos.h"

using namespace engine;

namespace scenedemo {
namespace {

class GuideDemo : public CCNode {
public:
    ~GuideDemo() override { CCNotificationCenter::sharedNotificationCenter()->removeObserver(this, "UINewPlaerGuide"); }
    bool build(const DemoContext& context) {
        if (!CCNode::init()) return false;
        // The guide sheet and the hole image are in the game bundle.
        const CCSize area = addClientWhiteArea(this);
        CCLayerColor* panel = CCLayerColor::createWithSize(ccc4(160, 160, 160, 255), area.width - 80, area.height / 3);
        panel->setPosition(CCPoint(40, 40));
        addChild(panel);
        m_step = context.step;
        CCNotificationCenter::sharedNotificationCenter()->addObserver(
            this, callfuncO_selector(GuideDemo::onPress), "UINewPlaerGuide", nullptr);
        // The overlay goes on the running scene, which this node's scene becomes on entering.
        scheduleOnce(schedule_selector(GuideDemo::showOverlay), 0);
        return true;
    }

private:
    void showOverlay(float) {
        NewPlayerGuideManager* guide = NewPlayerGuideManager::getInstance();
        guide->jumpStep(m_step < 14 ? m_step : 0);
        guide->setStep(m_step);
        guide->setTouchEnable(true);
        guide->setGuideTouchEnable(true);
        CCLog("guide demo: step %d shown", m_step);
    }
    void onPress(CCObject* object) {
        auto* step = dynamic_cast<CCString*>(object);
        CCLog("guide demo: step %s pressed", step != nullptr ? step->getCString() : "?");
    }

    int m_step = 0;
};

}  // namespace

CCScene* makeGuideDemo(const DemoContext& context) { return sceneWith<GuideDemo>(context); }

}  // namespace scenedemo
