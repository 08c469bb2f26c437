#pragma once
// Searches over a widget tree: by relative name among a widget's direct children (the
// relative layout's lookup) and by action tag through the whole tree (the action timelines').
namespace engine {
namespace ui {

class Widget;

class UIHelper {
public:
    // The first direct widget child of `root` whose relative layout parameter carries
    // `name` as its own relative name; grandchildren are not searched.  Null when none.
    static Widget* seekWidgetByRelativeName(Widget* root, const char* name);
    // `root` itself when its action tag is `tag`, else the first match depth first (parent
    // before children, children in array order).  Null when none.
    static Widget* seekActionWidgetByActionTag(Widget* root, int tag);
};

}  // namespace ui
}  // namespace engine
