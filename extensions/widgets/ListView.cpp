/*
 * Keeps an ordered array of items beside the scroll view's content children and derives their
 * placement from it. Changes to items, gravity, margin or size only set m_refreshViewDirty; the
 * next sortAllChildren then calls refreshView, which rewrites z-orders and layout parameters from
 * the array indices and resizes the content. Touches travel the other way: interceptTouchEvent
 * climbs from the touched widget to its item, stores the index and notifies the listener.
 */
#include "extensions/widgets/ListView.h"

#include "engine/base/CCArray.h"
#include "engine/support/CCAssert.h"

namespace engine {
namespace ui {

ListView::ListView() = default;

ListView::~ListView() {
    // The array exists only once init has got past the scroll view's init, so a list deleted after
    // a failed init can arrive here with null.
    if (m_items != nullptr) {
        m_items->removeAllObjects();
        m_items->release();
    }
    if (m_model != nullptr) m_model->release();
}

ListView* ListView::create() {
    ListView* view = new ListView();
    if (!view->init()) {
        delete view;
        return nullptr;
    }
    view->autorelease();
    return view;
}

CCObject* ListView::createInstance() { return create(); }

bool ListView::init() {
    if (!ScrollView::init()) return false;
    m_items = new CCArray();
    setLayoutType(kLayoutLinearVertical);
    return true;
}

std::string ListView::getDescription() const { return "ListView"; }

void ListView::setListViewEventListener(CCObject* target, SEL_ListViewEvent selector) {
    // The target is not retained, so it must outlive the list or be cleared with null first.
    m_listViewEventListener = target;
    m_listViewEventSelector = selector;
}

void ListView::selectedItemEvent(ListViewEventType event) {
    if (m_listViewEventListener != nullptr && m_listViewEventSelector != nullptr) {
        (m_listViewEventListener->*m_listViewEventSelector)(this, event);
    }
}

void ListView::setDirection(ScrollViewDirection direction) {
    // The layout type decides how children are placed, while the margins and content size follow
    // m_direction, so both change together or not at all.
    switch (direction) {
        case kScrollViewDirectionVertical:
            setLayoutType(kLayoutLinearVertical);
            break;
        case kScrollViewDirectionHorizontal:
            setLayoutType(kLayoutLinearHorizontal);
            break;
        default:
            return;
    }
    ScrollView::setDirection(direction);
}

void ListView::setGravity(ListViewGravity gravity) {
    if (gravity == m_gravity) return;
    m_gravity = gravity;
    m_refreshViewDirty = true;
}

void ListView::setItemsMargin(float margin) {
    if (margin == m_itemsMargin) return;
    m_itemsMargin = margin;
    m_refreshViewDirty = true;
}

void ListView::pushBackCustomItem(Widget* item) {
    CC_REFUSE_IF(item == nullptr, "ListView::pushBackCustomItem: null item");
    // The item must be in the array before remedyLayoutParameter runs. Otherwise getIndex returns
    // -1 instead of 0 for the first item, and it would get a leading margin.
    m_items->addObject(item);
    remedyLayoutParameter(item);
    addChild(item);
    m_refreshViewDirty = true;
}

int ListView::getIndex(Widget* item) const {
    if (item == nullptr) return -1;
    const unsigned int index = m_items->indexOfObject(item);
    // An index at or past the count means the array did not find the item.
    return index < m_items->count() ? static_cast<int>(index) : -1;
}

void ListView::setItemModel(Widget* model) {
    if (model == nullptr) return;
    // Retaining before releasing keeps the object alive when the same model is set again.
    model->retain();
    if (m_model != nullptr) m_model->release();
    m_model = model;
}

void ListView::remedyLayoutParameter(Widget* item) {
    if (item == nullptr) return;
    if (m_direction != kScrollViewDirectionVertical && m_direction != kScrollViewDirectionHorizontal) return;
    const bool vertical = m_direction == kScrollViewDirectionVertical;
    // A gravity meant for the other direction leaves the parameter's gravity as it was. For
    // example, the default CenterHorizontal in a horizontal list leaves a new parameter at None,
    // which that layout treats as top.
    auto setGravityOf = [this, vertical](LinearLayoutParameter* parameter) {
        switch (m_gravity) {
            case kListViewGravityLeft:
                if (vertical) parameter->setGravity(kLinearGravityLeft);
                break;
            case kListViewGravityRight:
                if (vertical) parameter->setGravity(kLinearGravityRight);
                break;
            case kListViewGravityCenterHorizontal:
                if (vertical) parameter->setGravity(kLinearGravityCenterHorizontal);
                break;
            case kListViewGravityTop:
                if (!vertical) parameter->setGravity(kLinearGravityTop);
                break;
            case kListViewGravityBottom:
                if (!vertical) parameter->setGravity(kLinearGravityBottom);
                break;
            case kListViewGravityCenterVertical:
                if (!vertical) parameter->setGravity(kLinearGravityCenterVertical);
                break;
            default:
                break;
        }
    };
    Margin margin;
    // The gap goes before each item except the first, so nothing is added at either end of the
    // list.
    if (getIndex(item) != 0) {
        if (vertical) {
            margin.top = m_itemsMargin;
        } else {
            margin.left = m_itemsMargin;
        }
    }
    auto* parameter = static_cast<LinearLayoutParameter*>(item->getLayoutParameter(kLayoutParameterLinear));
    if (parameter == nullptr) {
        parameter = LinearLayoutParameter::create();
        setGravityOf(parameter);
        parameter->setMargin(margin);
        item->setLayoutParameter(parameter);
    } else {
        // This replaces all four sides, so a margin set on the item by hand is lost at each
        // refresh.
        parameter->setMargin(margin);
        setGravityOf(parameter);
    }
}

void ListView::refreshView() {
    for (unsigned int i = 0; i < m_items->count(); ++i) {
        Widget* item = static_cast<Widget*>(m_items->objectAtIndex(i));
        // The z-order equals the list index, so sorting the children by z-order keeps them in list
        // order.
        item->setZOrder(static_cast<int>(i));
        remedyLayoutParameter(item);
    }
    updateInnerContainerSize();
}

void ListView::updateInnerContainerSize() {
    const unsigned int count = m_items->count();
    // There is one gap fewer than there are items: three items 50 high with a margin of 10 give 2
    // * 10 + 150 = 170. Across the list, the content takes the list's own size.
    const float margins = (static_cast<float>(count) - 1.0f) * m_itemsMargin;
    if (m_direction == kScrollViewDirectionHorizontal) {
        float width = margins;
        for (unsigned int i = 0; i < count; ++i)
            width += static_cast<Widget*>(m_items->objectAtIndex(i))->getSize().width;
        setInnerContainerSize(CCSize(width, m_size.height));
    } else if (m_direction == kScrollViewDirectionVertical) {
        float height = margins;
        for (unsigned int i = 0; i < count; ++i)
            height += static_cast<Widget*>(m_items->objectAtIndex(i))->getSize().height;
        setInnerContainerSize(CCSize(m_size.width, height));
    }
}

void ListView::sortAllChildren() {
    ScrollView::sortAllChildren();
    if (m_refreshViewDirty) {
        refreshView();
        // Cleared after the refresh, so a change flagged while refreshView runs does not cause a
        // second one.
        m_refreshViewDirty = false;
    }
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    // The content copies the list's width or height across its direction, so a new size needs a
    // refresh.
    m_refreshViewDirty = true;
}

void ListView::interceptTouchEvent(int handleState, Widget* sender, const CCPoint& touchPoint) {
    ScrollView::interceptTouchEvent(handleState, sender, touchPoint);
    if (handleState == kTouchEventMoved) return;
    // The item is the widget on the way up whose parent is the content.
    Widget* widget = sender;
    // A label in a button in the third item climbs label, button, item and selects index 2. If the
    // climb never meets the content, the previous index stays and the event below is still sent.
    while (widget != nullptr) {
        Widget* parent = widget->getWidgetParent();
        if (parent == m_innerContainer) {
            m_curSelectedIndex = getIndex(widget);
            break;
        }
        widget = parent;
    }
    // Moves have already returned, so every state other than began, a cancel included, reports the
    // end event.
    selectedItemEvent(handleState == kTouchEventBegan ? kListViewEventSelectedItemBegan
                                                      : kListViewEventSelectedItemEnded);
}

Widget* ListView::createCloneInstance() { return create(); }

void ListView::copyClonedWidgetChildren(Widget* widget) {
    auto* model = dynamic_cast<ListView*>(widget);
    if (model == nullptr) return;
    CCArray* items = model->getItems();
    for (unsigned int i = 0; i < items->count(); ++i) {
        // Going through pushBackCustomItem puts each clone in the item array as well as among the
        // children, in the same order.
        pushBackCustomItem(static_cast<Widget*>(items->objectAtIndex(i))->clone());
    }
}

void ListView::copySpecialProperties(Widget* widget) {
    auto* model = dynamic_cast<ListView*>(widget);
    if (model == nullptr) return;
    ScrollView::copySpecialProperties(model);
    // The model is shared, not cloned: both lists hold a reference to the same widget. The
    // listener is not copied here.
    setItemModel(model->m_model);
    setItemsMargin(model->m_itemsMargin);
    setGravity(model->m_gravity);
}

}  // namespace ui
}  // namespace engine
