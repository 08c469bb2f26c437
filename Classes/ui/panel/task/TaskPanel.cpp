/*
 * Builds the stage screen and carries events between its two tables and the data centre. init lays
 * out the nodes and registers the observers; onEnter then has the stage records fetched or builds
 * from those already held. A scene or row selection arrives as a notification carrying an index,
 * goes to the data centre, and comes back as a refresh notification whose handler hands the new
 * data to a table and redraws it.
 */
#include "Classes/ui/panel/task/TaskPanel.h"

#include "Classes/PanelFactory.h"
#include "Classes/PanelType.h"
#include "Classes/SmartRes.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/panel/messagebox/MessageCenter.h"
#include "Classes/ui/panel/task/TaskShared.h"
#include "Classes/ui/panel/task/data/TaskDataCenter.h"
#include "Classes/ui/panel/task/table/TaskLevelTable.h"
#include "Classes/ui/panel/task/table/TaskMenuTable.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCMacros.h"
#include "engine/support/CCNotificationCenter.h"
#include "extensions/controls/CCScale9Sprite.h"

using namespace engine;

namespace {

const char* const kBackground = "image/ui/common/disable/bg_034.jpg";
const char* const kBar = "image/ui/task/disable/bg_fuben_002.png";
// The bar and the description stand this far below the strip's middle.
constexpr float kBarDrop = 85;

}  // namespace

CCPanel* TaskPanel::create() { return panelCreate<TaskPanel>(); }

TaskPanel::~TaskPanel() {
    // Releasing null is harmless here, so a panel that never asked for its data centre, or that
    // has already left the scene, passes through unchanged.
    CC_SAFE_RELEASE(m_dataCenter);
    CC_SAFE_RELEASE(m_messageCenter);
    // The notification centre does not retain its observers, so without this a later post would
    // call into a destroyed panel.
    CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(this);
    CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(tasks::kTaskSheet);
}

bool TaskPanel::init() {
    if (!CCPanel::init()) return false;
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(tasks::kTaskSheet);
    setPanelType(PanelType_Task);
    setAnchorPoint(CCPoint(0.5f, 0.5f));

    if (CCSprite* background = CCSprite::create(kBackground)) {
        const CCSize screen = SmartRes::getInstance()->getScreenSize();
        background->addChild(CCLayerColor::createWithSize(ccc4(0, 0, 0, 120), screen.width, screen.height));
        addChild(background);
    }

    m_topNode = CCNode::create();
    m_topNode->retain();
    addChild(m_topNode);
    m_menuTable = TaskMenuTable::create();
    // A strip 150 high gives stripY = -75, which puts the bar and the description at -160.
    const float stripY = -m_menuTable->getContentSize().height / 2;
    m_menuTable->setPosition(CCPoint(-320, stripY));
    m_topNode->addChild(m_menuTable);
    if (auto* bar = extension::CCScale9Sprite::create(kBar)) {
        bar->setPreferredSize(CCSize(640, 60));
        bar->setPosition(CCPoint(0, stripY - kBarDrop));
        m_topNode->addChild(bar);
    }
    m_descLabel = CCLabelTTF::create("", "Helvetica-Bold", 20);
    m_descLabel->setColor(ccc3(255, 238, 215));
    // Height 0 lets the label grow with its wrapped lines, and the left-middle anchor keeps them
    // centred on the bar. The text runs from -300 to 300, inside the bar's 640.
    m_descLabel->setDimensions(CCSize(600, 0));
    m_descLabel->setHorizontalAlignment(kCCTextAlignmentLeft);
    m_descLabel->setAnchorPoint(CCPoint(0, 0.5f));
    m_descLabel->setPosition(CCPoint(-300, stripY - kBarDrop));
    m_topNode->addChild(m_descLabel);

    m_bottomNode = CCNode::create();
    m_bottomNode->retain();
    addChild(m_bottomNode);
    m_levelTable = TaskLevelTable::create();
    m_levelTable->setPosition(CCPoint(-320, 0));
    m_bottomNode->addChild(m_levelTable);

    CCNotificationCenter* centre = CCNotificationCenter::sharedNotificationCenter();
    // Registered last, since the refresh handlers use the tables and the label without a null
    // check.
    centre->addObserver(this, callfuncO_selector(TaskPanel::onGetLevelRecord), "UIGetLevelRecord", nullptr);
    centre->addObserver(this, callfuncO_selector(TaskPanel::onSceneSelect), "UI_Task_SceneSelect", nullptr);
    centre->addObserver(this, callfuncO_selector(TaskPanel::onLevelSelect), "UI_Task_LevelSelect", nullptr);
    centre->addObserver(this, callfuncO_selector(TaskPanel::onRefreshMenu), "UI_Task_RefreshMenu", nullptr);
    centre->addObserver(this, callfuncO_selector(TaskPanel::onRefreshLevel), "UI_Task_RefreshLevel", nullptr);
    centre->addObserver(this, callfuncO_selector(TaskPanel::onSetLevelFocus), "UI_Task_SetLevelFocus", nullptr);
    return true;
}

void TaskPanel::onEnter() {
    CCPanel::onEnter();
    // With stale records nothing is built yet: the lists follow when "UIGetLevelRecord" reaches
    // onGetLevelRecord.
    if (TaskManager::getInstance()->isLevelRecordsDirty()) {
        screenkit::Command("GetLevelRecords").send();
    } else {
        onGetLevelRecord(nullptr);
    }
    CC_ASSERT(m_messageCenter == nullptr, "m_messageCenter == NULL");
    m_messageCenter = MessageCenter::create();
    m_messageCenter->retain();
}

void TaskPanel::onExit() {
    // The pointer must become null as well, or the assertion in the next onEnter would fail.
    CC_SAFE_RELEASE_NULL(m_messageCenter);
    CCPanel::onExit();
}

TaskDataCenter* TaskPanel::getDataCenter() {
    // create returns an autoreleased object, so the retain keeps it beyond the current frame.
    if (m_dataCenter == nullptr) {
        m_dataCenter = TaskDataCenter::create();
        m_dataCenter->retain();
    }
    return m_dataCenter;
}

void TaskPanel::onGetLevelRecord(CCObject*) { getDataCenter()->refresh(); }

void TaskPanel::onSceneSelect(CCObject* object) {
    // The cast drops a post with no object or with one of another type. The index counts from 0.
    if (auto* index = dynamic_cast<CCInteger*>(object)) getDataCenter()->changeScene(index->getValue());
}

void TaskPanel::onLevelSelect(CCObject* object) {
    if (auto* index = dynamic_cast<CCInteger*>(object)) getDataCenter()->selectLevelRow(index->getValue());
}

void TaskPanel::onRefreshMenu(CCObject*) {
    m_menuTable->setMenuData(getDataCenter()->getMenuData());
    m_menuTable->refresh();
}

void TaskPanel::onRefreshLevel(CCObject*) {
    DT_TaskMenu* menu = getDataCenter()->getMenuData();
    // Scene ids start at 1 and strip indices at 0, so index 4 shows scene 5.
    TaskScene* scene = TaskManager::getInstance()->getTaskScene(menu->getCurSceneIndex() + 1);
    m_descLabel->setString(scene != nullptr ? scene->description.c_str() : "");
    // The list must be handed over each time, because a change of scene replaces the DT_TaskLevel
    // object.
    m_levelTable->setLevelData(menu->getLevelData());
    m_levelTable->refresh();
}

void TaskPanel::onSetLevelFocus(CCObject* object) {
    if (auto* stage = dynamic_cast<CCInteger*>(object)) getDataCenter()->setFocusToStage(stage->getValue());
}
