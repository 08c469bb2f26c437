/*
 * Supplies the neutral answers of a scene-file layer: the name lookups decline with false or null,
 * and the load, update, parameter and message-box hooks do nothing.
 */
#include "Classes/framework/uiControl/CommonLayer.h"

// Builds a plain CommonLayer, so a derived class needs its own create. The layer joins the
// autorelease pool only after init succeeds; before that, delete is the way to free it.
CommonLayer* CommonLayer::create() {
    auto* layer = new CommonLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool CommonLayer::onAssignCCBMemberVariable(engine::CCObject*, const char*, engine::CCNode*) { return false; }

engine::SEL_MenuHandler CommonLayer::onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) {
    return nullptr;
}

engine::extension::SEL_CCControlHandler CommonLayer::onResolveCCBCCControlSelector(engine::CCObject*,
                                                                                   const char*) {
    return nullptr;
}

void CommonLayer::onNodeLoaded(engine::CCNode*, engine::CCNodeLoader*) {}

void CommonLayer::updateLayer(int, engine::CCObject*) {}

void CommonLayer::msgBoxCallBackOK(engine::CCObject*) {}
void CommonLayer::msgBoxCallBackCancel(engine::CCObject*) {}
void CommonLayer::msgBoxCallBackClose(engine::CCObject*) {}

void CommonLayer::setLayerParam(int, void*) {}

bool CommonLayer::init() {
    engine::CCLayer::init();
    return true;
}
