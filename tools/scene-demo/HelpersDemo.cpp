// The demo "helpers": the game helpers' digit nodes (plain, ten-thousands, prefixed, fraction),
// the six quality frames with their text colours beneath, a sprite with the shared shadow and
// a cell with the selection mark, all from the generated "demo-helpers" sheet.
#include "Classes/main/helper/GameHelper.h"
#include "engine/base/CCScene.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "tools/scene-demo/Demos.h"

using namespace engine;

namespace scenedemo {
namespace {

class HelpersDemo : public CCNode {
public:
    bool build(const DemoContext& context) {
        if (!CCNode::init()) return false;
        const CCSize area = context.design;
        CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("demo-helpers.plist");
        if (CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName("ft_0_1.png") == nullptr) {
            CCLog("scene-demo: demo-helpers.plist gave no frames (are the demo assets built?)");
        }
        addChild(CCLayerColor::createWithSize(ccc4(30, 34, 40, 255), area.width, area.height));

        // Number nodes, one row each: plain, ten-thousands (shortened), prefixed, fraction.
        const float left = area.width * 0.1f;
        float y = area.height * 0.85f;
        addAt(GameHelper::createNumberNode("12345", 1, 0, false, 2), left, y);
        addAt(GameHelper::createNumberNode("1234567", 1, 0, true, 2), left, y - 60);
        addAt(GameHelper::createPrefixedNumber("42", 1, 2), left + 6, y - 120);
        addAt(GameHelper::createFractionNode("7", "10", 1, false, 2), left + 6, y - 180);

        // The six quality frames with a swatch of each quality's text colour beneath.
        y = area.height * 0.45f;
        for (int q = 0; q < 6; ++q) {
            const float x = left + static_cast<float>(q) * 80 + 24;
            CCSprite* frame = CCSprite::createWithSpriteFrameName(GameHelper::getQualityBg(q).c_str());
            if (frame) {
                frame->setScale(2);
                frame->setPosition(CCPoint(x, y));
                addChild(frame);
            }
            const ccColor3B colour = GameHelper::getQualityColor(std::to_string(q));
            CCLayerColor* swatch = CCLayerColor::createWithSize(ccc4(colour.r, colour.g, colour.b, 255), 48, 16);
            swatch->setPosition(CCPoint(x - 24, y - 60));
            addChild(swatch);
        }

        // A shadowed sprite and a cell showing the selection mark.
        y = area.height * 0.15f;
        if (CCSprite* item = CCSprite::createWithSpriteFrameName("item.png")) {
            item->setPosition(CCPoint(left + 40, y));
            addChild(item);
            GameHelper::addShadowBg(item);
        }
        CCNode* cell = CCLayerColor::createWithSize(ccc4(70, 80, 100, 255), 160, 64);
        cell->setPosition(CCPoint(left + 160, y - 32));
        addChild(cell);
        GameHelper::setSelectedMark(cell, CCPoint(140, 32), true);
        return true;
    }

private:
    void addAt(CCNode* node, float x, float y) {
        node->setScale(2);
        node->setPosition(CCPoint(x, y));
        addChild(node);
    }
};

}  // namespace

CCScene* makeHelpersDemo(const DemoContext& context) { return sceneWith<HelpersDemo>(context); }

}  // namespace scenedemo
