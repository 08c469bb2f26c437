// The demo "newfun": the new-function pop-up's temple guide (NewFunStep) on the client's
// design size over a stand-in main interface: a white area with the temple entry's caption
// where the real home panel has its button.  The screen is dimmed except the hole over that
// entry, 571 points above the bottom edge on every screen height; the demo logs where the hole
// and the finger lie.  Nothing listens for the guide's rebuild of the main interface, and
// without a connection its button's command goes nowhere.
#include "Classes/SmartRes.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/ui/guide/NewFunStep.h"
#include "engine/base/CCScene.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/layers/CCMenu.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "tools/scene-demo/Demos.h"

using namespace engine;

namespace scenedemo {
namespace {

class NewFunDemo : public CCNode {
public:
    bool build(const DemoContext&) {
        if (!CCNode::init()) return false;
        // The client's pictures, not the demo assets'.
        CCFileUtils::sharedFileUtils()->setSearchPaths({""});
        SmartRes* metrics = SmartRes::getInstance();
        metrics->initResolution();
        // The texts the client loads at start-up, among them the text box's.
        LangMgr::getInstance()->loadLangFile();
        const CCSize area = metrics->getScreenSize();
        addChild(CCLayerColor::createWithSize(ccc4(255, 255, 255, 255), area.width, area.height));
        CCLabelTTF* entry = CCLabelTTF::create("神殿", "Helvetica", 28);
        entry->setColor(ccc3(120, 60, 20));
        entry->setPosition(CCPoint(area.width / 2, 571));
        addChild(entry);

        NewFunStep* step = NewFunStep::create();
        if (step == nullptr) return false;
        addChild(step, NewFunStep::kZOrder);
        step->setPosition(metrics->getCenter());
        step->setStep(0);
        const CCPoint button = step->convertToWorldSpace(step->getButton()->getPosition());
        const CCPoint finger = step->convertToWorldSpace(step->getFinger()->getPosition());
        CCLog("newfun demo: hole at (%.0f, %.0f), finger at (%.0f, %.0f), screen %.0fx%.0f", button.x, button.y,
              finger.x, finger.y, area.width, area.height);
        return true;
    }
};

}  // namespace

CCScene* makeNewFunDemo(const DemoContext& context) { return sceneWith<NewFunDemo>(context); }

}  // namespace scenedemo
