// The award row: a scene's three-star award.
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/kit/Gate.h"
#include "Classes/ui/kit/Views.h"
#include "Classes/ui/panel/task/TaskCellEx.h"
#include "Classes/ui/panel/task/TaskShared.h"
#include "engine/layers/CCMenu.h"
#include "engine/sprites/CCSprite.h"

using namespace engine;

namespace {


}  // namespace

// Autoreleased: a caller that keeps the row must retain it.
TaskCellExAward* TaskCellExAward::create() {
    auto* row = new TaskCellExAward();
    row->autorelease();
    return row;
}

void TaskCellExAward::updateCell(CCObject* record) {
    auto* scene = dynamic_cast<TaskScene*>(record);
    if (scene == nullptr) return;
    tasks::setVisible(m_pTaskNode, true);
    // Stage and award rows dress the same kind of task node, so both parts are set each time;
    // otherwise a reused node would keep showing the other row's part.
    tasks::setVisible(taskChild<CCNode>(tasks::kStagePartTag), false);
    tasks::setVisible(taskChild<CCNode>(tasks::kAwardPartTag), true);
    if (AwardV* award = GameHelper::createAwardV(scene->awardStr)) {
        setAwardIcon(award);
        // The award belongs to this method and is needed only while its pictures are copied to the
        // icon.
        award->release();
    } else if (CCNode* holder = taskChild<CCNode>(tasks::kIconHolderTag)) {
        // No award to show: the holder keeps its pictures and its icon does nothing.
        if (auto* menu = dynamic_cast<CCMenu*>(holder->getChildByTag(tasks::kIconMenuTag))) menu->setTouchEnabled(false);
    }
    const bool enabled = isSceneAllThreeStar(scene);
    if (enabled) {
        setBtnImages({"bt_normal_005.png", "bt_down_005.png"});
    } else {
        setBtnImages({"bt_disable_005.png", "bt_disable_005.png"});
    }
    setBtnState(kStateClaim);
    setFrameStyle(-1);
    // Must follow setBtnState, which creates the mark that is greyed here.
    if (!enabled) greyBtnState(kStateClaim);
}

void TaskCellExAward::setAwardIcon(AwardV* award) {
    CCNode* holder = taskChild<CCNode>(tasks::kIconHolderTag);
    if (holder == nullptr || award == nullptr) return;
    // A frame the cache lacks leaves the picture as it was.
    screenkit::setFrameFirstOf(dynamic_cast<CCSprite*>(holder->getChildByTag(tasks::kIconFrameTag)), {award->frame});
    screenkit::setFrameFirstOf(dynamic_cast<CCSprite*>(holder->getChildByTag(tasks::kIconHeadTag)), {award->image});
    // Switches the icon back on, since a stage row or a scene without an award may have switched
    // it off on this holder.
    if (auto* menu = dynamic_cast<CCMenu*>(holder->getChildByTag(tasks::kIconMenuTag))) menu->setTouchEnabled(true);
}

void TaskCellExAward::onButton(CCObject* record) {
    auto* scene = dynamic_cast<TaskScene*>(record);
    if (scene == nullptr) return;
    // The disabled look is only a pair of images and does not stop presses, so the stars are
    // tested again here.
    if (!isSceneAllThreeStar(scene)) {
        screenkit::refuse(199);
        return;
    }
    // No touch blocker and no post: the reply refreshes the stage records.
    screenkit::Command("EatPeach").id(scene->id).send();
}

void TaskCellExAward::onIcon(CCObject* record) {
    auto* scene = dynamic_cast<TaskScene*>(record);
    if (scene == nullptr) return;
    // The award is built afresh from the scene's text for each press and released after use; the
    // row keeps none between calls.
    AwardV* award = GameHelper::createAwardV(scene->awardStr);
    if (award == nullptr) return;
    GameHelper::showTemplateInfo(award->type, award->id, 2);
    award->release();
}
