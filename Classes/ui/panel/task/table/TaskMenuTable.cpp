/*
 * Draws the scenes as a sideways strip of buttons and posts the index of an open scene when it is
 * tapped. The button size measured in init() governs the cell size, the label position and the
 * scroll offset. Names, open count and current scene are read from the retained DT_TaskMenu
 * whenever a cell is built, so a change to them shows only after refresh().
 */
#include "Classes/ui/panel/task/table/TaskMenuTable.h"

#include <algorithm>

#include "Classes/ui/panel/task/data/TaskDataCenter.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCMacros.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/controls/CCScale9Sprite.h"

using namespace engine;
using engine::extension::CCTableView;
using engine::extension::CCTableViewCell;

namespace {

constexpr float kStripWidth = 640;
constexpr float kStripHeight = 110;
// The background spans -56 to 54, about evenly around the layer's y = 0, on which the buttons are
// centred.
constexpr float kStripY = -56;
constexpr float kViewWidth = 600;
constexpr float kViewX = 20;
// The gap to the right of each button.
constexpr float kGap = 5;
const char* const kStripBackground = "image/ui/task/disable/bg_fuben_001.png";

const ccColor3B kOpenColour = {250, 226, 83};
const ccColor3B kLockedColour = {132, 94, 60};

}  // namespace

TaskMenuTable* TaskMenuTable::create() {
    auto* table = new TaskMenuTable();
    if (!table->init()) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    return table;
}

TaskMenuTable::~TaskMenuTable() { CC_SAFE_RELEASE(m_menuData); }

bool TaskMenuTable::init() {
    if (!CCLayer::init()) return false;
    if (auto* background = extension::CCScale9Sprite::create(kStripBackground)) {
        background->setPreferredSize(CCSize(kStripWidth, kStripHeight));
        background->setAnchorPoint(CCPoint(0, 0));
        background->setPositionY(kStripY);
        addChild(background);
    }
    setContentSize(CCSize(kStripWidth, kStripHeight));
    // This sprite is only measured and never added; its size becomes that of every button,
    // whatever frame the button later shows.
    if (CCSprite* sample = CCSprite::createWithSpriteFrameName("bt_fuben_normal001.png")) {
        m_buttonSize = sample->getContentSize();
    } else {
        CCLog("stage: no scene button frame; the strip stays empty");
    }
    CCTableView* table = CCTableView::create(this, CCSize(kViewWidth, m_buttonSize.height));
    table->setDirection(extension::kCCScrollViewDirectionHorizontal);
    table->setPosition(CCPoint(kViewX, -m_buttonSize.height / 2));
    table->setDelegate(this);
    addChild(table, 0, kTableTag);
    return true;
}

CCTableView* TaskMenuTable::getTableView() { return dynamic_cast<CCTableView*>(getChildByTag(kTableTag)); }

void TaskMenuTable::setMenuData(DT_TaskMenu* data) {
    if (data == m_menuData) return;
    CC_SAFE_RETAIN(data);
    CC_SAFE_RELEASE(m_menuData);
    m_menuData = data;
}

unsigned int TaskMenuTable::numberOfCellsInTableView(CCTableView*) {
    // Without buttons of a size there is nothing to lay out.
    if (m_menuData == nullptr || m_buttonSize.width <= 0) return 0;
    return m_menuData->getSceneCount();
}

CCSize TaskMenuTable::tableCellSizeForIndex(CCTableView*, unsigned int) {
    // The gap belongs to the cell, so refresh() has to count the same width per scene.
    return CCSize(m_buttonSize.width + kGap, m_buttonSize.height);
}

CCTableViewCell* TaskMenuTable::tableCellAtIndex(CCTableView* table, unsigned int index) {
    CCArray* names = m_menuData != nullptr ? m_menuData->getSceneNames() : nullptr;
    // A missing name leaves the button blank, as the scene count and the names are set separately
    // and may differ.
    auto* name = names != nullptr && index < names->count() ? dynamic_cast<CCString*>(names->objectAtIndex(index)) : nullptr;
    const char* text = name != nullptr ? name->getCString() : "";
    CCTableViewCell* cell = table->dequeueCell();
    if (cell == nullptr) {
        cell = CCTableViewCell::create();
        // The sprite starts empty because new and recycled cells both get their frame further
        // down.
        CCSprite* button = CCSprite::createEmpty();
        cell->addChild(button, 0, kButtonTag);
        if (CCLabelTTF* label = CCLabelTTF::create(text, "Helvetica-Bold", 30)) {
            label->setPosition(CCPoint(m_buttonSize.width / 2, m_buttonSize.height / 2));
            cell->addChild(label, 1, kNameTag);
        }
    } else if (auto* label = dynamic_cast<CCLabelTTF*>(cell->getChildByTag(kNameTag))) {
        label->setString(text);
    }
    const unsigned int open = m_menuData != nullptr ? m_menuData->getOpenSceneCount() : 0;
    // The index counts from 0: with 3 open scenes, 0 to 2 are lit and 3 is locked. The lock is
    // tested first, so a locked scene on show still gets the disabled image.
    const bool lit = index < open;
    const bool shown = m_menuData != nullptr && static_cast<int>(index) == m_menuData->getCurSceneIndex();
    const char* frame = !lit ? "bt_fuben_disable001.png" : shown ? "bt_fuben_normal001.png" : "bt_fuben_normal002.png";
    if (auto* button = dynamic_cast<CCSprite*>(cell->getChildByTag(kButtonTag))) {
        // Loading a frame resets the sprite's size and anchor, so both are set again after it.
        button->initWithSpriteFrameName(frame);
        button->setContentSize(m_buttonSize);
        button->setAnchorPoint(CCPoint(0, 0));
        button->setPosition(CCPoint(0, 0));
    }
    if (auto* label = dynamic_cast<CCLabelTTF*>(cell->getChildByTag(kNameTag))) {
        label->setColor(lit ? kOpenColour : kLockedColour);
    }
    return cell;
}

void TaskMenuTable::tableCellTouched(CCTableView*, CCTableViewCell* cell) {
    if (cell == nullptr || m_menuData == nullptr) return;
    if (cell->getIdx() >= m_menuData->getOpenSceneCount()) return;
    CCNotificationCenter::sharedNotificationCenter()->postNotification(
        "UI_Task_SceneSelect", CCInteger::create(static_cast<int>(cell->getIdx())));
}

void TaskMenuTable::refresh() {
    CCTableView* table = getTableView();
    if (table == nullptr) return;
    table->reloadData();
    // Index -1, before the first build, is treated as scene 0.
    const int current = m_menuData != nullptr ? std::max(0, m_menuData->getCurSceneIndex()) : 0;
    const float width = m_buttonSize.width + kGap;
    // Puts the middle of the current cell at the middle of the view. With cells 120 wide and 12
    // scenes, the lowest offset is 600 - 1440 = -840. Scene index 5 gives 300 - 60 - 600 = -360
    // and stands centred; index 0 gives 240, cut to 0, and index 11 gives -1080, raised to -840.
    float x = table->getViewSize().width / 2 - width / 2 - width * static_cast<float>(current);
    const CCPoint lowest = table->minContainerOffset();
    // A strip narrower than the view has a lowest offset above 0 and stays at the left edge.
    if (x > 0 || lowest.x > 0) {
        x = 0;
    } else if (x < lowest.x) {
        x = lowest.x;
    }
    table->setContentOffset(CCPoint(x, 0), false);
}
