/*
 * Opens pop-ups on the TipManager host, hands touch priorities down to their parts and lays out
 * their common frame. The openPopup template runs readPopup, casts and fills the root, then ends
 * in placeOnHost; showPopup joins at that last step with a node built in code.
 * PriorityChain::apply and applyFrame work on pop-ups that already exist. The names already logged
 * as not made are kept in one process-wide set.
 */
#include "Classes/ui/kit/Popups.h"

#include <set>
#include <string>

#include "Classes/SmartRes.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "engine/layers/CCLayer.h"
#include "engine/support/CCLog.h"

namespace screenkit {

namespace {

std::set<std::string>& loggedPopupNames() {
    static std::set<std::string> names;
    return names;
}

}  // namespace

namespace detail {

void popupNotMade(const char* name) {
    // A null name gets the key "(null)", because a std::string must not be built from a null
    // pointer.
    const std::string key = name != nullptr ? name : "(null)";
    if (loggedPopupNames().insert(key).second) CCLog("popup %s: not made", key.c_str());
}

engine::CCNode* readPopup(const char* name, engine::CCNodeLoader* loader) {
    // The host is checked before the file is read, so no node tree is built that nothing could
    // show.
    if (name == nullptr || !TipManager::getInstance()->hasTipLayer()) {
        popupNotMade(name);
        return nullptr;
    }
    engine::CCNode* root =
        GameHelper::createNodeFromCCB("ccb/", name, loader, nullptr, "CommonInfo", CommonInfoLoader::loader());
    if (root == nullptr) popupNotMade(name);
    return root;
}

void placeOnHost(engine::CCNode* node, int tag) {
    node->setPosition(SmartRes::getInstance()->getCenter());
    if (tag == -1) {
        TipManager::getInstance()->addTip(node);
    } else {
        TipManager::getInstance()->addTip(node, tag);
    }
}

}  // namespace detail

bool showPopup(engine::CCNode* node, int tag) {
    if (node == nullptr || !TipManager::getInstance()->hasTipLayer()) {
        CCLog("popup not shown: %s", node == nullptr ? "no pop-up" : "no pop-up host");
        return false;
    }
    detail::placeOnHost(node, tag);
    return true;
}

void forgetPopupLogLines() {
    loggedPopupNames().clear();
}

void PriorityChain::apply(int priority) const {
    for (const Link& link : m_links) {
        engine::CCNode* node = link.node();
        if (node == nullptr) continue;
        const int target = priority + link.offset;
        // A CommonInfo has to be caught before the layer test: setPriority also moves the frame's
        // own menu, which a plain setTouchPriority would leave behind. With priority -200 and
        // offset -3, either kind of node gets -203.
        if (auto* frame = dynamic_cast<CommonInfo*>(node)) {
            frame->setPriority(target);
        } else if (auto* layer = dynamic_cast<engine::CCLayer*>(node)) {
            layer->setTouchPriority(target);
        } else {
            CCLog("priority chain: a node of tag %d takes no touch priority", node->getTag());
        }
    }
}

bool applyFrame(CommonInfo* frame, const FrameSpec& spec) {
    if (frame == nullptr) {
        CCLog("popup frame: none to lay out");
        return false;
    }
    frame->setPopupSize(spec.size);
    frame->setTitle(spec.titleFrame != nullptr ? spec.titleFrame : "", spec.titleFrame != nullptr);
    frame->setSubTitle(spec.subTitle != nullptr ? spec.subTitle : "", spec.subTitle != nullptr);
    frame->setBtnMode(spec.buttonMode);
    for (int kind = 0; kind < 3; ++kind) {
        if (spec.captions[kind] != nullptr) frame->setBtnFontFrame(kind, spec.captions[kind]);
    }
    if (engine::CCMenuItemImage* close = frame->getButton(3)) close->setVisible(!spec.closeHidden);
    // Kinds of setBtnCallBack: 0 left, 1 middle, 2 right, 3 close.
    const FrameButton* buttons[4] = {&spec.left, &spec.middle, &spec.right, &spec.close};
    for (int kind = 0; kind < 4; ++kind) {
        // A null selector leaves the handler the button already has, so a spec cannot clear one.
        if (buttons[kind]->selector != nullptr) frame->setBtnCallBack(kind, buttons[kind]->target, buttons[kind]->selector);
    }
    return true;
}

}  // namespace screenkit
