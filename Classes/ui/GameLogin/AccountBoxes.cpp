/*
 * Creates the account layers' edit boxes and later finds them again by tag, so callers need not
 * keep pointers to them.
 */
#include "Classes/ui/GameLogin/AccountBoxes.h"

#include "extensions/editbox/CCEditBoxImpl.h"

using engine::CCNode;
using engine::extension::CCEditBox;

namespace loginui {

CCEditBox* addAccountBox(CCNode* layer, CCNode* marker, const BoxSpec& spec, const std::string& text) {
    if (layer == nullptr || marker == nullptr) return nullptr;
    // The marker's position is read as a world point: with an unscaled layer at (10, 20), a marker
    // at (110, 70) gives (100, 50).
    const engine::CCPoint at = layer->convertToNodeSpace(marker->getPosition());
    CCEditBox* box = EditBoxMaker().createEditBox(spec.placeholder, at, spec.size, kBoxMaxLength);
    if (box == nullptr) return nullptr;
    box->setAnchorPoint(spec.anchor);
    box->setFontColor(engine::ccc3(255, 238, 215));
    if (spec.password) box->setInputFlag(engine::extension::kEditBoxInputFlagPassword);
    box->setText(text.c_str());
    layer->addChild(box, 1, spec.tag);
    return box;
}

// A node of another type under the tag also counts as missing.
std::string boxText(CCNode* layer, int tag) {
    auto* box = layer != nullptr ? dynamic_cast<CCEditBox*>(layer->getChildByTag(tag)) : nullptr;
    return box != nullptr ? std::string(box->getText()) : std::string();
}

// Absent boxes are skipped, so a layer without the repeat-password box works too; the layer itself
// must not be null.
void setBoxPriority(CCNode* layer, int priority) {
    for (int tag : {kAccountBoxTag, kPasswordBoxTag, kRepasswordBoxTag}) {
        if (auto* box = dynamic_cast<CCEditBox*>(layer->getChildByTag(tag))) box->setTouchPriority(priority);
    }
}

}  // namespace loginui
