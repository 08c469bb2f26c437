/*
 * Finds a widget by walking the arrays that getChildren answers, either one level deep or
 * recursively, and hands back a borrowed pointer that is not retained.
 */
#include "extensions/widgets/UIHelper.h"

#include <cstring>

#include "engine/base/CCArray.h"
#include "extensions/widgets/Widget.h"

namespace engine {
namespace ui {

Widget* UIHelper::seekWidgetByRelativeName(Widget* root, const char* name) {
    if (root == nullptr || name == nullptr) return nullptr;
    CCArray* children = root->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        Widget* child = static_cast<Widget*>(children->objectAtIndex(i));
        // A child without a relative parameter is passed over; it does not end the search.
        auto* parameter =
            static_cast<RelativeLayoutParameter*>(child->getLayoutParameter(kLayoutParameterRelative));
        if (parameter != nullptr && std::strcmp(parameter->getRelativeName(), name) == 0) return child;
    }
    return nullptr;
}

Widget* UIHelper::seekActionWidgetByActionTag(Widget* root, int tag) {
    if (root == nullptr) return nullptr;
    // Widgets start with action tag 0, so a search for 0 stops at the first one never given a tag.
    if (root->getActionTag() == tag) return root;
    CCArray* children = root->getChildren();
    for (unsigned int i = 0; i < children->count(); ++i) {
        if (Widget* found =
                seekActionWidgetByActionTag(static_cast<Widget*>(children->objectAtIndex(i)), tag)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace ui
}  // namespace engine
