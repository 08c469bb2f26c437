/*
 * Feeds a vertical table view with sweep rounds and draws each round in a row loaded from a scene
 * file. The owner calls setAwardList and then reloadTable; the view then asks for the count and
 * for cells, and tableCellAtIndex reuses a scrolled-out cell or loads a new one. Since rows are
 * reused, updateCell has to overwrite or restore what the previous round left, for which
 * onNodeLoaded saves the head's original pictures and description.
 */
#include "Classes/ui/panel/task/TaskAwardTable.h"

#include "Classes/framework/uiControl/ToolkitBinding.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/ControllerRecords.h"
#include "Classes/ui/kit/ChildByTag.h"
#include "Classes/ui/kit/Views.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCMacros.h"

using namespace engine;
using engine::extension::CCTableView;
using engine::extension::CCTableViewCell;

namespace {

constexpr int kFrameTag = 0;
constexpr int kIconTag = 1;
constexpr int kCompanionMarkTag = 2;
// These repeat the values of kFrameTag and kIconTag without a clash: they are looked up under
// m_basicAwardNode, the others under m_headNode.
constexpr int kExpTag = 0;
constexpr int kCoinTag = 1;

#define TASK_ROUND_BIND(member, expected) \
    toolkit::bindMember(name, expected, #member " (Classes/ui/panel/task/TaskAttackCell)", node, member)

}  // namespace

// ---- The list ----

TaskAwardTable* TaskAwardTable::create() {
    auto* table = new TaskAwardTable();
    if (!table->init()) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    return table;
}

TaskAwardTable::~TaskAwardTable() { CC_SAFE_RELEASE(m_awardList); }

bool TaskAwardTable::init() {
    if (!CCLayer::init()) return false;
    // The view is 560 high and a row 245, so two full rows and part of a third are visible.
    CCTableView* view = CCTableView::create(this, CCSize(kRowWidth, kViewHeight));
    view->setDirection(extension::kCCScrollViewDirectionVertical);
    view->setPosition(CCPoint(10, 0));
    view->setDelegate(this);
    view->setVerticalFillOrder(extension::kCCTableViewFillTopDown);
    addChild(view, 0, kViewTag);
    return true;
}

CCTableView* TaskAwardTable::getTableView() { return dynamic_cast<CCTableView*>(getChildByTag(kViewTag)); }

void TaskAwardTable::setTouchPriority(int priority) {
    if (CCTableView* view = getTableView()) view->setTouchPriority(priority);
}

void TaskAwardTable::setAwardList(CCArray* list) {
    if (list == m_awardList) return;
    // Retaining the new array before releasing the old one keeps it alive if the old array was its
    // last owner. The view is not told of the change: shown rows keep plain pointers to the old
    // records until reloadTable runs.
    CC_SAFE_RETAIN(list);
    CC_SAFE_RELEASE(m_awardList);
    m_awardList = list;
}

void TaskAwardTable::reloadTable() {
    if (CCTableView* view = getTableView()) view->reloadData();
}

unsigned int TaskAwardTable::numberOfCellsInTableView(CCTableView*) {
    // No list counts as an empty one, so the view can ask before setAwardList was ever called.
    return m_awardList != nullptr ? m_awardList->count() : 0;
}

CCSize TaskAwardTable::tableCellSizeForIndex(CCTableView*, unsigned int) { return CCSize(kRowWidth, kRowHeight); }

CCTableViewCell* TaskAwardTable::tableCellAtIndex(CCTableView* table, unsigned int index) {
    CCObject* round = m_awardList != nullptr && index < m_awardList->count() ? m_awardList->objectAtIndex(index) : nullptr;
    CCTableViewCell* cell = table->dequeueCell();
    // The row is the table cell's first child. A cell without one, such as the empty cell returned
    // after a failed load, is replaced by a new cell and the load is tried again.
    CCArray* children = cell != nullptr ? cell->getChildren() : nullptr;
    auto* row = children != nullptr && children->count() > 0 ? dynamic_cast<TaskAttackCell*>(children->objectAtIndex(0))
                                                             : nullptr;
    if (row == nullptr) {
        cell = CCTableViewCell::create();
        row = dynamic_cast<TaskAttackCell*>(
            GameHelper::createNodeFromCCB("ccb/", "TaskAttackCell", TaskAttackCellLoader::loader(), nullptr));
        if (row == nullptr) {
            CCLog("stage: a sweep round cannot be read");
            return cell;
        }
        // Puts the row's origin in the middle of its cell, at (263, 122.5).
        row->setPosition(CCPoint(kRowWidth / 2, kRowHeight / 2));
        cell->addChild(row);
    }
    row->updateCell(round);
    return cell;
}

// ---- A round ----

TaskAttackCell* TaskAttackCell::create() {
    auto* cell = new TaskAttackCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

TaskAttackCell::~TaskAttackCell() {
    // m_data is left out because the cell never retains it.
    toolkit::releaseMembers({m_headNode, m_basicAwardNode, m_titleLabel, m_desLabel, m_fileFrames[0], m_fileFrames[1]});
}

bool TaskAttackCell::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (target != this) return false;
    TASK_ROUND_BIND(m_basicAwardNode, "basicAwardNode") || TASK_ROUND_BIND(m_headNode, "headNode") ||
        TASK_ROUND_BIND(m_titleLabel, "titleLabel") || TASK_ROUND_BIND(m_desLabel, "desLabel");
    // A name that matches none of the four members is still answered with true; only another
    // target gets false.
    return true;
}

void TaskAttackCell::onNodeLoaded(CCNode*, CCNodeLoader*) {
    // The tag doubles as the index into m_fileFrames, so kFrameTag and kIconTag must stay 0 and 1.
    // A missing sprite leaves null there, which showHead skips.
    for (int tag : {kFrameTag, kIconTag}) {
        auto* sprite = dynamic_cast<CCSprite*>(m_headNode != nullptr ? m_headNode->getChildByTag(tag) : nullptr);
        CCSpriteFrame* frame = sprite != nullptr ? sprite->displayFrame() : nullptr;
        // Retained so that the picture outlasts the sprite's change to an award's frame.
        CC_SAFE_RETAIN(frame);
        m_fileFrames[tag] = frame;
    }
    if (m_desLabel != nullptr) m_fileDescription = m_desLabel->getString();
}

void TaskAttackCell::updateCell(CCObject* record) {
    auto* round = dynamic_cast<TaskAttackAwardData*>(record);
    if (round == nullptr) return;
    // Set before showHead, which reads the round's extra award from m_data.
    m_data = round;
    if (m_titleLabel != nullptr) {
        m_titleLabel->setString(LangMgr::getInstance()->formatText(73, "s", 100, round->battleIndex.c_str()).c_str());
    }
    showHead();
    if (auto* exp = screenkit::childByTag<CCLabelTTF>(m_basicAwardNode, kExpTag, "m_basicAwardNode")) {
        // Experience gets a plus sign and coins do not: "120" shows as "+120" above, but as "120"
        // in the coin label.
        exp->setString(("+" + round->exp).c_str());
    }
    if (auto* coin = screenkit::childByTag<CCLabelTTF>(m_basicAwardNode, kCoinTag, "m_basicAwardNode")) {
        coin->setString(round->coin.c_str());
    }
}

void TaskAttackCell::showHead() {
    if (m_headNode == nullptr) return;
    auto* frame = dynamic_cast<CCSprite*>(m_headNode->getChildByTag(kFrameTag));
    auto* icon = dynamic_cast<CCSprite*>(m_headNode->getChildByTag(kIconTag));
    CCNode* mark = m_headNode->getChildByTag(kCompanionMarkTag);
    AwardV* award = GameHelper::createAwardV(m_data->otherAward);
    // A reused row may still show the award of another round, so pictures, mark and description
    // all go back to the saved state.
    if (award == nullptr) {
        // A round without an extra award shows the head as its scene file has it.
        if (frame != nullptr && m_fileFrames[0] != nullptr) frame->setDisplayFrame(m_fileFrames[0]);
        if (icon != nullptr && m_fileFrames[1] != nullptr) icon->setDisplayFrame(m_fileFrames[1]);
        if (mark != nullptr) mark->setVisible(false);
        if (m_desLabel != nullptr) m_desLabel->setString(m_fileDescription.c_str());
        return;
    }
    if (frame != nullptr) screenkit::setFrameFirstOf(frame, {award->frame});
    // An icon the cache lacks leaves the picture as it was.
    if (icon != nullptr) screenkit::setFrameFirstOf(icon, {award->image});
    // Set for every award, not only type 2, so that a mark left visible by the row's previous
    // round goes away.
    if (mark != nullptr) mark->setVisible(award->type == 2);
    if (m_desLabel != nullptr) m_desLabel->setString(award->description.c_str());
    // The award belongs to this method; it is released only after its last string has been read.
    award->release();
}
