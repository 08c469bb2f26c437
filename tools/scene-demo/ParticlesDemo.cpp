// The demo "particles": a gravity-mode fountain, a radius-mode swirl, a system whose texture
// is embedded in its list and a burst that removes itself when finished, over a dark
// background.  The lists come from the generated "world/" demo assets; --seed fixes every
// particle's draws.
#include "engine/base/CCScene.h"
#include "engine/layers/CCLayerColor.h"
#include "tools/scene-demo/Demos.h"
#include "tools/world/ParticleDemo.h"

namespace scenedemo {

engine::CCScene* makeParticlesDemo(const DemoContext& context) {
    engine::CCScene* scene = engine::CCScene::create();
    scene->addChild(engine::CCLayerColor::createWithSize(engine::ccc4(16, 18, 32, 255), context.design.width,
                                                          context.design.height));
    scene->addChild(worlddemo::createParticlesDemo(context.design));
    return scene;
}

}  // namespace scenedemo
