// The demo "widgets": editor widgets built in code over a dark background: the four layout
// types, stencil and scissor clipping, backgrounds, image views, and a scroll view, a list
// view and a page view that take drags.  The images come from the generated "widgets/" demo
// assets.
#include "tools/widgets/WidgetsDemo.h"

#include "engine/base/CCScene.h"
#include "engine/layers/CCLayerColor.h"
#include "extensions/widgets/TouchGroup.h"
#include "tools/scene-demo/Demos.h"

namespace scenedemo {

engine::CCScene* makeWidgetsDemo(const DemoContext& context) {
    engine::CCScene* scene = engine::CCScene::create();
    scene->addChild(engine::CCLayerColor::createWithSize(engine::ccc4(16, 18, 24, 255), context.design.width,
                                                         context.design.height));
    scene->addChild(widgetdemo::createWidgetsDemo());
    return scene;
}

}  // namespace scenedemo
