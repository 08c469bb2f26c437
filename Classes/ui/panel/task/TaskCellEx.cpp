/*
 * Gives the list rows their common button, background and attack handling. A row's refresh needs a
 * fixed order: setBtnImages sends new sprites through the stored call, setBtnState marks the two
 * sprites last stored by the setters, and greyBtnState then greys that mark, which it finds by its
 * state tag. The static tests read the stage record's texts and the player's stamina and VIP
 * level; rows use them both to pick the button's look and to decide what a press may do.
 */
#include "Classes/ui/panel/task/TaskCellEx.h"

#include <climits>
#include <set>
#include <string>
#include <utility>

#include "Classes/Kelvoran_Analytics.h"
#include "Classes/UILoading.h"
#include "Classes/main/helper/nodes/SpriteGrey.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/ui/kit/Command.h"
#include "Classes/ui/panel/task/TaskShared.h"
#include "Classes/ui/panel/task/data/TaskDataCenter.h"
#include "engine/base/CCArray.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCMacros.h"
#include "extensions/controls/CCScale9Sprite.h"

using namespace engine;

namespace {

// The backgrounds' tags under the task node.
constexpr int kFrontTag = 3;
constexpr int kBackTag = 4;

// The state marks' text: font, size and colour.
constexpr const char* kMarkFont = "Helvetica-Bold";
constexpr float kMarkFontSize = 32;
const ccColor3B kMarkColour = {255, 233, 155};

// The language text of a text mark; 0 for a state without one.
int markText(int state) {
    switch (state) {
        case TaskCellEx::kStateAttack: return 290;
        case TaskCellEx::kStateClaim: return 520;
        case TaskCellEx::kStateExtra: return 534;
        case TaskCellEx::kStateNextScene: return 511;
        default: return 0;
    }
}

// Keep the cases in step with markText: setBtnState asks markText whether there is a caption at
// all and takes the caption itself from here.
std::string markString(int state) {
    LangMgr* lang = LangMgr::getInstance();
    switch (state) {
        case TaskCellEx::kStateAttack: return lang->getText(290);
        case TaskCellEx::kStateClaim: return lang->getText(520);
        case TaskCellEx::kStateExtra: return lang->getText(534);
        case TaskCellEx::kStateNextScene: return lang->getText(511);
        default: return std::string();
    }
}

// A style's back and front background files.
struct FrameFiles {
    int style;
    const char* back;
    const char* front;
};
constexpr FrameFiles kFrameStyles[] = {
    {-1, "image/ui/common/disable/bg_071.png", "image/ui/common/disable/bg_021.png"},
    {0, "image/ui/common/disable/bg_070.png", "image/ui/common/disable/bg_019.png"},
    {1, "image/ui/common/disable/bg_070.png", "image/ui/common/disable/bg_19.png"},
    {2, "image/ui/common/disable/bg_071.png", "image/ui/common/disable/bg_020.png"},
};

// The holder is made once per image and found again by its tag, but centred on every call. A 100 x
// 60 image puts it at (50, 30), so a mark added at the holder's origin sits in the middle.
CCNode* markHolder(CCSprite* image) {
    CCNode* holder = image->getChildByTag(TaskCellEx::kMarkHolderTag);
    if (holder == nullptr) {
        holder = CCNode::create();
        image->addChild(holder, 10, TaskCellEx::kMarkHolderTag);
    }
    const CCSize size = image->getContentSize();
    holder->setPosition(CCPoint(size.width / 2, size.height / 2));
    return holder;
}

}  // namespace

// The two button sprites are plain pointers that were never retained here, so only the node and
// the call are released.
TaskCellEx::~TaskCellEx() {
    CC_SAFE_RELEASE(m_pTaskNode);
    CC_SAFE_RELEASE(m_pBtnCallFunc);
}

void TaskCellEx::setTaskNode(CCNode* node) {
    if (node == m_pTaskNode) return;
    // Retained before the old node is released, because that release could otherwise free the new
    // one, for instance when it is a child of the old.
    CC_SAFE_RETAIN(node);
    CC_SAFE_RELEASE(m_pTaskNode);
    m_pTaskNode = node;
}

void TaskCellEx::setBtnCallFunc(CCCallFuncO* call) {
    if (call == m_pBtnCallFunc) return;
    CC_SAFE_RETAIN(call);
    CC_SAFE_RELEASE(m_pBtnCallFunc);
    m_pBtnCallFunc = call;
}

void TaskCellEx::logMissing(const char* rowKind, int tag) {
    // Lives as long as the program, so refilling rows while the list scrolls does not repeat a
    // line.
    static std::set<std::pair<std::string, int>> reported;
    if (reported.insert({rowKind, tag}).second) CCLog("stage: the %s finds no child %d under its node", rowKind, tag);
}

// The sprites are not stored here: setBtnState works on what setNormalSprite and setSelectedSprite
// last received.
void TaskCellEx::setBtnImages(std::initializer_list<const char*> names) {
    CCArray* images = CCArray::create();
    for (const char* name : names) {
        CCSprite* image = CCSprite::createWithSpriteFrameName(name);
        if (image == nullptr) {
            CCLog("stage: no button frame %s", name);
            // Leaves before the call runs, so the cell is never handed an incomplete pair.
            return;
        }
        images->addObject(image);
    }
    if (m_pBtnCallFunc == nullptr) return;
    m_pBtnCallFunc->setObject(images);
    m_pBtnCallFunc->execute();
}

void TaskCellEx::setBtnState(int state) {
    for (CCSprite* image : {m_pNormalSprite, m_pSelectedSprite}) {
        if (image == nullptr) continue;
        CCNode* holder = markHolder(image);
        // A mark already there is kept as it is, grey included; only fresh images or another state
        // bring an ungreyed one.
        if (holder->getChildByTag(state) != nullptr) continue;
        holder->removeAllChildren();
        if (state == kStateBuyTimes) {
            if (CCSprite* mark = CCSprite::createWithSpriteFrameName("ft_normal_037.png")) holder->addChild(mark, 0, state);
            continue;
        }
        // The holder was emptied just above, so a state without a caption ends with no mark.
        if (markText(state) == 0) continue;
        if (CCLabelTTF* mark = CCLabelTTF::create(markString(state).c_str(), kMarkFont, kMarkFontSize)) {
            mark->setColor(kMarkColour);
            holder->addChild(mark, 0, state);
        }
    }
}

// Makes no mark itself, so setBtnState must have run with the same state before.
void TaskCellEx::greyBtnState(int state) {
    for (CCSprite* image : {m_pNormalSprite, m_pSelectedSprite}) {
        CCNode* holder = image != nullptr ? image->getChildByTag(kMarkHolderTag) : nullptr;
        if (holder != nullptr) greySprite(dynamic_cast<CCSprite*>(holder->getChildByTag(state)));
    }
}

void TaskCellEx::setFrameStyle(int style) {
    const FrameFiles* files = nullptr;
    for (const FrameFiles& row : kFrameStyles) {
        if (row.style == style) files = &row;
    }
    if (files == nullptr) return;
    if (auto* back = taskChild<extension::CCScale9Sprite>(kBackTag)) {
        // Loading a file resets the sprite to the image's own size, so the laid-out size is saved
        // first and put back afterwards.
        const CCSize size = back->getContentSize();
        // An image that cannot be loaded leaves the background as it was.
        back->initWithFile(files->back);
        back->setPreferredSize(size);
    }
    if (auto* front = taskChild<extension::CCScale9Sprite>(kFrontTag)) {
        const CCSize size = front->getContentSize();
        front->initWithFile(files->front);
        // Set after the load, which resets the insets. The borders given here keep their size
        // while the middle stretches.
        front->setInsetLeft(50);
        front->setInsetTop(30);
        front->setInsetRight(60);
        front->setInsetBottom(40);
        front->setPreferredSize(size);
    }
}

void TaskCellEx::attackLevel(TaskLevel* stage) {
    if (stage == nullptr) return;
    if (tasks::playerStamina() < 1) {
        tasks::post("UIBuyStamina");
        return;
    }
    // The blocker and the analytics start follow only a command that was really sent.
    if (!screenkit::Command("AttackLevel").id(stage->id).send()) return;
    UILoadingOfLocal::getInstance()->showLoading(true, false);
    Kelvoran_Analytics::getInstance()->onStageBegin(stage->id);
}

// Compares texts, not numbers: "5" of "5" is used up, "4" of "5" is not.
bool TaskCellEx::isUsedUp(TaskLevel* stage) { return stage->attackCountToday == stage->dailyLimit; }

// A stage with stars is open; otherwise the stage with the id one lower decides. Stage 1005 with
// star "0" opens once 1004 has a star other than "0", or when the table has no 1004.
bool TaskCellEx::isLevelOpen(TaskLevel* stage) {
    if (stage->star != "0") return true;
    // An id outside the int range has no stage before it in the table.
    const int64_t id = tasks::number(stage->id);
    // INT_MIN itself is excluded because id - 1 would no longer fit an int.
    TaskLevel* previous = id > INT_MIN && id <= INT_MAX
                              ? TaskManager::getInstance()->getTaskLevel(static_cast<int>(id - 1))
                              : nullptr;
    return previous == nullptr || previous->star != "0";
}

// True unless an ordinary stage is found below three stars, so a null scene or an empty stage list
// also gives true.
bool TaskCellEx::isSceneAllThreeStar(TaskScene* scene) {
    CCArray* stages = scene != nullptr ? scene->getLevels() : nullptr;
    for (unsigned int i = 0; stages != nullptr && i < stages->count(); ++i) {
        auto* stage = dynamic_cast<TaskLevel*>(stages->objectAtIndex(i));
        // The extra stage is left out because its own row waits for this test; counting it would
        // keep that row locked.
        if (stage != nullptr && !isExtraStageId(stage->id) && stage->star != "3") return false;
    }
    return true;
}

bool TaskCellEx::isAttackBlocked(TaskLevel* stage) { return isUsedUp(stage) || tasks::playerStamina() <= 0; }

// False while attempts are left, whatever the stamina. Rows rely on this: with stamina 0 and
// attempts left the attack is blocked but this is not, so the button stays live and a press leads
// to the stamina purchase.
bool TaskCellEx::isBuyTimesBlocked(TaskLevel* stage) {
    if (!isUsedUp(stage)) return false;
    return isExtraStageId(stage->id) || tasks::playerVip() < 2;
}
