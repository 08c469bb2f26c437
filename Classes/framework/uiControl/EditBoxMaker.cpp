/*
 * Makes a platform edit box and applies the fixed settings and the caller's values before
 * returning it.
 */
#include "Classes/framework/uiControl/EditBoxMaker.h"

#include "extensions/controls/CCScale9Sprite.h"
#include "extensions/editbox/CCEditBox.h"

using engine::extension::CCEditBox;
using engine::extension::CCScale9Sprite;

CCEditBox* EditBoxMaker::createEditBox(const char* placeholder, const engine::CCPoint& position,
                                       const engine::CCSize& size, int maxLength) const {
    // Only the normal state gets a background; the two nulls leave the pressed and disabled states
    // without one.
    CCEditBox* box = CCEditBox::create(size, CCScale9Sprite::createEmpty(), nullptr, nullptr);
    if (box == nullptr) return nullptr;
    box->setPosition(position);
    box->setPlaceHolder(placeholder);
    box->setMaxLength(maxLength);
    box->setReturnType(kReturnType);
    box->setAnchorPoint(engine::CCPoint(0, 0));
    return box;
}
