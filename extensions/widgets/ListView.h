#pragma once
// A scroll view that keeps its children as an ordered list of items laid out in one column
// (vertical) or one row (horizontal): each item gets a linear layout parameter whose gravity
// follows the list's gravity and whose margin is the list's item margin (none for the first
// item), and the content is sized to the sum of the items.  A touch on any widget inside an
// item selects that item.  Changes take effect at the next draw.
#include "extensions/widgets/ScrollView.h"

namespace engine {
namespace ui {

// Where items sit across the list: 0 to 2 for a vertical list, 3 to 5 for a horizontal one.
enum ListViewGravity : int {
    kListViewGravityLeft = 0,
    kListViewGravityRight = 1,
    kListViewGravityCenterHorizontal = 2,
    kListViewGravityTop = 3,
    kListViewGravityBottom = 4,
    kListViewGravityCenterVertical = 5,
};

enum ListViewEventType : int {
    kListViewEventSelectedItemBegan = 0,
    kListViewEventSelectedItemEnded = 1,
};

typedef void (CCObject::*SEL_ListViewEvent)(CCObject* sender, ListViewEventType event);

}  // namespace ui
}  // namespace engine

#define listvieweventselector(_SELECTOR) static_cast<::engine::ui::SEL_ListViewEvent>(&_SELECTOR)

namespace engine {
namespace ui {

class ListView : public ScrollView {
public:
    ListView();
    ~ListView() override;
    static ListView* create();
    static CCObject* createInstance();

    // The scroll view's init, then a vertical linear layout on the content.
    bool init() override;

    // 1 and 2 only (the content's layout type follows); other directions are ignored.
    void setDirection(ScrollViewDirection direction) override;
    void setGravity(ListViewGravity gravity);
    ListViewGravity getGravity() const { return m_gravity; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return m_itemsMargin; }

    // Appends an item (null is refused) and adds it to the content.
    void pushBackCustomItem(Widget* item);
    CCArray* getItems() { return m_items; }
    // -1 for null or an item not in the list.
    int getIndex(Widget* item) const;
    // Kept (retained) and cloned; nothing makes items from it.
    void setItemModel(Widget* model);
    Widget* getItemModel() { return m_model; }
    int getCurSelectedIndex() const { return m_curSelectedIndex; }
    // Item z-orders and parameters from their indices, then the content size.
    void refreshView();
    // The listener's events go to (target->*selector)(this, event) while both are set.
    void setListViewEventListener(CCObject* target, SEL_ListViewEvent selector);

    // The layout's sort, then a pending refresh.
    void sortAllChildren() override;
    void interceptTouchEvent(int handleState, Widget* sender, const CCPoint& touchPoint) override;
    std::string getDescription() const override;

protected:
    void onSizeChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;
    void copyClonedWidgetChildren(Widget* model) override;

private:
    void remedyLayoutParameter(Widget* item);
    void updateInnerContainerSize();
    void selectedItemEvent(ListViewEventType event);

    Widget* m_model = nullptr;
    ListViewGravity m_gravity = kListViewGravityCenterHorizontal;
    float m_itemsMargin = 0;
    CCObject* m_listViewEventListener = nullptr;
    SEL_ListViewEvent m_listViewEventSelector = nullptr;
    int m_curSelectedIndex = 0;
    bool m_refreshViewDirty = true;
    CCArray* m_items = nullptr;
};

}  // namespace ui
}  // namespace engine
