/*
 * Shows one row of the stage list through a content object chosen by the row's type. setLevelCell
 * stores the row, builds or reuses the content, fills it, and adds or removes the details. Button
 * pictures come back from the content through the relay to onBtnImages, which makes a menu item of
 * them; a press then goes through onBtn to the content. onBtn depends on m_touchInView, which the
 * cell's own touch handling sets, so the cell must see each touch before the menu does.
 */
#include "Classes/ui/panel/task/TaskCell.h"

#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/ui/panel/task/TaskCellEx.h"
#include "Classes/ui/panel/task/TaskInfo.h"
#include "Classes/ui/panel/task/data/TaskDataCenter.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCMacros.h"
#include "engine/touch/CCTouch.h"
#include "engine/touch/CCTouchDispatcher.h"
#include "extensions/scrollview/CCScrollView.h"

using namespace engine;

namespace {

// The content's tag that gives the cell its size and touch area.
constexpr int kSizeTag = 3;
// The button node's x: beside the content, or alone in the middle of a next-scene row.
constexpr float kButtonX = 215;

#define TASK_CELL_BIND(member, expected) \
    toolkit::bindMember(name, expected, #member " (Classes/ui/panel/task/TaskCell)", node, member)

// The world rectangle of a node's content, from its origin.
CCRect worldBox(CCNode* node) {
    const CCPoint origin = node->convertToWorldSpace(CCPoint(0, 0));
    const CCSize size = node->getContentSize();
    return CCRect(origin.x, origin.y, size.width, size.height);
}

}  // namespace

// Stands between the content's callback and the cell. It is reference counted on its own, so a
// callback that outlives the cell still has a valid target, and after drop() it forwards nothing.
class TaskCell::ImagesRelay : public CCObject {
public:
    explicit ImagesRelay(TaskCell* cell) : m_cell(cell) {}
    void forward(CCObject* images) {
        if (m_cell != nullptr) m_cell->onBtnImages(images);
    }
    void drop() { m_cell = nullptr; }

private:
    TaskCell* m_cell;  // not retained; cleared by the cell's destructor
};

TaskCell* TaskCell::create() {
    auto* cell = new TaskCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

TaskCell::~TaskCell() {
    if (m_relay != nullptr) {
        m_relay->drop();
        m_relay->release();
    }
    // m_buttonMenu is not listed: the cell never retains it, and it lives as a child of m_btnNode.
    toolkit::releaseMembers({m_taskNode, m_taskExNode, m_btnNode, m_btnLabel, m_levelCell, m_rowObject});
}

bool TaskCell::init() {
    if (!CCLayer::init()) return false;
    m_relay = new ImagesRelay(this);
    setTouchEnabled(true);
    return true;
}

void TaskCell::onEnter() { CCLayer::onEnter(); }

void TaskCell::onExit() {
    // Leaving the stage drops the content but keeps the row. Presses do nothing from then on,
    // until setLevelCell finds m_rowObject null and builds new content.
    CC_SAFE_RELEASE_NULL(m_rowObject);
    CCLayer::onExit();
}

void TaskCell::registerWithTouchDispatcher() {
    if (CCTouchDispatcher* dispatcher = CCDirector::sharedDirector()->getTouchDispatcher()) {
        // One step ahead of the engine's menus, so ccTouchEnded has set m_touchInView by the time
        // the menu calls onBtn. The touch is not swallowed; otherwise the button would never get
        // it.
        dispatcher->addTargetedDelegate(this, touchprio::kEngineMenu - 1, false);
    }
}

bool TaskCell::ccTouchBegan(CCTouch* touch, CCEvent*) {
    // Cleared at each new touch, so a touch that is refused here or cancelled later cannot leave
    // an old true behind.
    m_touchInView = false;
    CCNode* area = m_taskNode != nullptr ? m_taskNode->getChildByTag(kSizeTag) : nullptr;
    return area != nullptr && touch != nullptr && worldBox(area).containsPoint(touch->getLocation());
}

void TaskCell::ccTouchEnded(CCTouch* touch, CCEvent*) {
    // Table cell, container, view.
    CCNode* parent = getParent();
    CCNode* container = parent != nullptr ? parent->getParent() : nullptr;
    auto* view = dynamic_cast<extension::CCScrollView*>(container != nullptr ? container->getParent() : nullptr);
    // Outside a scroll view there is no visible part to test against, so the release counts as
    // outside and onBtn ignores it.
    if (view == nullptr || touch == nullptr) {
        m_touchInView = false;
        return;
    }
    const CCPoint origin = view->convertToWorldSpace(CCPoint(0, 0));
    const CCSize size = view->getViewSize();
    m_touchInView = CCRect(origin.x, origin.y, size.width, size.height).containsPoint(touch->getLocation());
}

bool TaskCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    return TASK_CELL_BIND(m_taskNode, "taskNode") || TASK_CELL_BIND(m_taskExNode, "taskExNode") ||
           TASK_CELL_BIND(m_btnNode, "btnNode") || TASK_CELL_BIND(m_btnLabel, "btnLabel");
}

SEL_MenuHandler TaskCell::onResolveCCBCCMenuItemSelector(CCObject* target, const char* name) {
    if (target == this && name != nullptr && std::string(name) == "onIcon") return menu_selector(TaskCell::onIcon);
    return nullptr;
}

void TaskCell::onNodeLoaded(CCNode*, CCNodeLoader*) {
    if (m_btnNode == nullptr) return;
    if (CCNode* parent = m_btnNode->getParent()) parent->reorderChild(m_btnNode, 10);
    // The menu starts empty and gets its item in onBtnImages. At z -1 it is drawn below the button
    // node's children of z 0, and the node itself is raised to 10 among its siblings.
    m_buttonMenu = CCMenu::create();
    m_buttonMenu->setPosition(CCPoint(0, 0));
    m_btnNode->addChild(m_buttonMenu, -1, kButtonMenuTag);
}

void TaskCell::setLevelCell(DT_TaskLevelCell* row) {
    if (row == nullptr) return;
    if (m_taskNode != nullptr) m_taskNode->setVisible(false);
    if (m_taskExNode != nullptr) m_taskExNode->setVisible(false);
    // Content is kept only while the row type stays the same. A missing m_rowObject also forces a
    // build, as after onExit or after a row type the switch does not know.
    const bool rebuild = m_levelCell == nullptr || m_levelCell->getType() != row->getType() || m_rowObject == nullptr;
    // Retain first: the list may hand over the row this cell already holds, and releasing it first
    // could free it.
    row->retain();
    CC_SAFE_RELEASE(m_levelCell);
    m_levelCell = row;

    if (rebuild) {
        CC_SAFE_RELEASE_NULL(m_rowObject);
        TaskCellEx* content = nullptr;
        CCNode* area = nullptr;
        switch (row->getType()) {
            case kTaskRowStage: content = TaskCellExLevel::create(); area = m_taskNode; break;
            case kTaskRowAward: content = TaskCellExAward::create(); area = m_taskNode; break;
            case kTaskRowExtra: content = TaskCellExLevelEx::create(); area = m_taskExNode; break;
            // This type gets no area node, so both task nodes stay hidden from above and the
            // content receives null.
            case kTaskRowNextScene: content = TaskCellExBtn::create(); break;
            default: CCLog("stage: no row content for row type %u", row->getType()); return;
        }
        // Set on every rebuild, because a reused cell may change type: x goes to 0 for a
        // next-scene row and back to 215 for the others.
        if (m_btnNode != nullptr) m_btnNode->setPositionX(row->getType() == kTaskRowNextScene ? 0 : kButtonX);
        content->setTaskNode(area);
        // The size comes from the scene file where it can be found, else from the constants; a
        // next-scene row keeps that width but has its own height.
        CCNode* sized = m_taskNode != nullptr ? m_taskNode->getChildByTag(kSizeTag) : nullptr;
        const CCSize size = sized != nullptr ? sized->getContentSize() : CCSize(kRowWidth, kRowHeight);
        setContentSize(row->getType() == kTaskRowNextScene ? CCSize(size.width, kNextSceneHeight) : size);
        content->setBtnCallFunc(CCCallFuncO::create(m_relay, callfuncO_selector(ImagesRelay::forward), nullptr));
        content->retain();
        // Stored before updateCell below, so that pictures the content sends while it is being
        // filled reach the new object in onBtnImages.
        m_rowObject = content;
    }
    m_rowObject->updateCell(row->getData());
    updateDetails();
}

void TaskCell::updateDetails() {
    auto* details = dynamic_cast<TaskInfo*>(getChildByTag(kDetailTag));
    // A reused cell may still carry the details of its previous row. They are removed if the new
    // row is closed, and refilled rather than loaded again if it is open.
    if (!m_levelCell->isOpen()) {
        if (details != nullptr) details->removeFromParentAndCleanup(true);
        return;
    }
    if (details == nullptr) {
        details = dynamic_cast<TaskInfo*>(GameHelper::createNodeFromCCB("ccb/", "TaskInfo", TaskInfoLoader::loader(), nullptr));
        if (details == nullptr) {
            CCLog("stage: the details cannot be read");
            return;
        }
        details->setPosition(CCPoint(0, kDetailY));
        addChild(details, -1, kDetailTag);
    }
    details->updateCell(m_levelCell->getData());
}

// Expects an array with the normal picture at 0 and the pressed one at 1. All checks come before
// the old item is removed, so bad input leaves the present button working.
void TaskCell::onBtnImages(CCObject* object) {
    auto* images = dynamic_cast<CCArray*>(object);
    if (images == nullptr || images->count() < 2 || m_buttonMenu == nullptr) return;
    auto* normal = dynamic_cast<CCSprite*>(images->objectAtIndex(0));
    auto* pressed = dynamic_cast<CCSprite*>(images->objectAtIndex(1));
    if (normal == nullptr || pressed == nullptr) return;
    CCMenuItemSprite* item = CCMenuItemSprite::create(normal, pressed, this, menu_selector(TaskCell::onBtn));
    if (item == nullptr) return;
    item->setPosition(CCPoint(0, 0));
    // Emptying the menu first keeps it at one item, which is why getButton can take the child at
    // index 0.
    m_buttonMenu->removeAllChildrenWithCleanup(true);
    m_buttonMenu->addChild(item, 0);
    m_buttonMenu->setPosition(CCPoint(0, 0));
    if (m_rowObject != nullptr) {
        m_rowObject->setNormalSprite(normal);
        m_rowObject->setSelectedSprite(pressed);
    }
}

CCMenuItem* TaskCell::getButton() const {
    CCArray* items = m_buttonMenu != nullptr ? m_buttonMenu->getChildren() : nullptr;
    return items != nullptr && items->count() > 0 ? dynamic_cast<CCMenuItem*>(items->objectAtIndex(0)) : nullptr;
}

TaskInfo* TaskCell::getDetails() { return dynamic_cast<TaskInfo*>(getChildByTag(kDetailTag)); }

void TaskCell::onBtn(CCObject*) {
    // A press released outside the list's visible part is no press.
    if (!m_touchInView || m_rowObject == nullptr || m_levelCell == nullptr) return;
    // What the row does may refresh the list, which hands this cell another row.
    const RefPtr<TaskCell> self(this);
    // These references hold content and row until onButton returns, even if setLevelCell replaces
    // both members in the meantime.
    const RefPtr<TaskCellEx> content(m_rowObject);
    const RefPtr<DT_TaskLevelCell> row(m_levelCell);
    content->onButton(row->getData());
}

void TaskCell::onIcon(CCObject*) {
    if (m_rowObject == nullptr || m_levelCell == nullptr) return;
    const RefPtr<TaskCell> self(this);
    // Kept alive for the same reason as in onBtn, since the icon's action runs in the content too.
    const RefPtr<TaskCellEx> content(m_rowObject);
    const RefPtr<DT_TaskLevelCell> row(m_levelCell);
    content->onIcon(row->getData());
}
