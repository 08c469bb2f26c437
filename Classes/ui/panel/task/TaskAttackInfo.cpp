/*
 * Builds the sweep result pop-up from a common frame and an award table, and passes both the data
 * and the touch priority on to them. init must succeed before any other call, since the other
 * methods use the two children without checking them.
 */
#include "Classes/ui/panel/task/TaskAttackInfo.h"

#include "Classes/framework/uiControl/TouchPriorities.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/panel/task/TaskAwardTable.h"
#include "Classes/ui/panel/task/TaskShared.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCMacros.h"

using namespace engine;

TaskAttackInfo* TaskAttackInfo::create() {
    auto* popup = new TaskAttackInfo();
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

TaskAttackInfo::~TaskAttackInfo() { CC_SAFE_RELEASE(m_awardTable); }

bool TaskAttackInfo::init() {
    // No dim of its own: the frame brings one.
    if (!TipLayer::init(0)) return false;
    m_commonInfo = dynamic_cast<CommonInfo*>(
        GameHelper::createNodeFromCCB("ccb/", "CommonInfo", CommonInfoLoader::loader(), nullptr));
    if (m_commonInfo == nullptr) {
        CCLog("stage: the sweep result's frame cannot be read");
        return false;
    }
    addChild(m_commonInfo);
    m_commonInfo->setPopupSize(CCSize(kPopupWidth, kPopupHeight));
    // Buttons 1 and 3 share one handler, so both ways out send the same messages.
    m_commonInfo->setBtnCallBack(1, this, menu_selector(TaskAttackInfo::closeInfo));
    m_commonInfo->setBtnCallBack(3, this, menu_selector(TaskAttackInfo::closeInfo));
    m_commonInfo->setSubTitle("", false);
    m_commonInfo->setTitle("ft_fuben_002.png", true);
    m_commonInfo->setBtnMode(1);

    m_awardTable = TaskAwardTable::create();
    m_awardTable->retain();
    // The list's view sits 10 to the right inside the table and is 526 wide, so it spans x from
    // -263 to 263, centred on the pop-up's origin.
    m_awardTable->setPosition(CCPoint(-273, -268));
    addChild(m_awardTable);
    m_awardTable->setTouchPriority(touchprio::kHostBase);
    return true;
}

void TaskAttackInfo::setLayerPriority(int priority) {
    TipLayer::setLayerPriority(priority);
    // Lower numbers get touches first: with priority -200 the frame has -201 and the list -202.
    m_commonInfo->setPriority(priority - 1);
    m_awardTable->setTouchPriority(priority - 2);
}

void TaskAttackInfo::setAwardList(CCArray* list) {
    // The rows read sweep records only; anything else the array holds is left out.
    CCArray* rounds = CCArray::create();
    for (unsigned int i = 0; list != nullptr && i < list->count(); ++i) {
        if (auto* round = dynamic_cast<TaskAttackAwardData*>(list->objectAtIndex(i))) rounds->addObject(round);
    }
    // This is a new array on each call, so the table never takes it for the one it holds; a null
    // list gives an empty table.
    m_awardTable->setAwardList(rounds);
    m_awardTable->reloadTable();
}

void TaskAttackInfo::closeInfo(CCObject*) {
    tasks::post("UIUpdateFightResult");
    tasks::post("UI_Task_RefreshLevel");
    // Removal comes last because it may free the pop-up.
    removeFromParentAndCleanup(true);
}
