#pragma once
// The content of one stage list row by its type: a stage row (TaskCellExLevel), the scene's
// three-star award (TaskCellExAward), its extra stage (TaskCellExLevelEx) and the way on to the
// next scene (TaskCellExBtn).  A row content draws nothing itself: it re-skins, fills and
// shows children of the list cell's nodes, and hands the cell the two images of its button
// (normal, pressed), on which it then puts its state mark.
//
// The base holds what the four share: the button images, the state mark, the frame style of
// the two backgrounds, the stage attack, and the tests of a stage's, a scene's, the
// attempts' and the stamina's state.  Main thread only.
#include <initializer_list>
#include <string>

#include "engine/actions/CCActionInstant.h"
#include "engine/base/CCNode.h"
#include "engine/base/CCObject.h"

namespace engine {
class CCSprite;
}  // namespace engine
class AwardV;
class Character;
class TaskLevel;
class TaskScene;

class TaskCellEx : public engine::CCObject {
public:
    // The tag of the state mark's holder on each button image.
    static constexpr int kMarkHolderTag = 1;
    // State marks: the attack caption, bought attempts, the award's claim, the extra stage's
    // attack and the next scene.
    enum State { kStateAttack = 2, kStateBuyTimes = 3, kStateClaim = 4, kStateExtra = 5, kStateNextScene = 6 };

    ~TaskCellEx() override;

    virtual engine::CCNode* getTaskNode() { return m_pTaskNode; }
    // Retains the node and releases the one held before.
    virtual void setTaskNode(engine::CCNode* node);
    virtual engine::CCSprite* getNormalSprite() { return m_pNormalSprite; }
    virtual void setNormalSprite(engine::CCSprite* sprite) { m_pNormalSprite = sprite; }
    virtual engine::CCSprite* getSelectedSprite() { return m_pSelectedSprite; }
    virtual void setSelectedSprite(engine::CCSprite* sprite) { m_pSelectedSprite = sprite; }
    virtual engine::CCCallFuncO* getBtnCallFunc() { return m_pBtnCallFunc; }
    // Retains the call and releases the one held before.
    virtual void setBtnCallFunc(engine::CCCallFuncO* call);
    // Fills the row from its list item's record.
    virtual void updateCell(engine::CCObject* record) = 0;
    // The row's button was pressed.
    virtual void onButton(engine::CCObject* record) = 0;
    // The row's icon was pressed: nothing, unless the row says otherwise.
    virtual void onIcon(engine::CCObject*) {}

    // One sprite per frame name, in order, handed to the cell's call (which builds the button).
    void setBtnImages(std::initializer_list<const char*> names);
    // The mark of `state` on both button images (an unknown state empties their holders).
    void setBtnState(int state);
    // Greys the mark of `state` on both images (it stays grey until the images are replaced).
    void greyBtnState(int state);
    // The two backgrounds' files by style: -1 the award row's, 0-2 the stage row's by
    // difficulty; any other style leaves them.
    void setFrameStyle(int style);
    // The attack on `stage`: with stamina, "AttackLevel <id>", the touch blocker and the
    // analytics' stage start; without, the stamina purchase is offered instead.
    void attackLevel(TaskLevel* stage);

    static bool isLevelOpen(TaskLevel* stage);
    static bool isSceneAllThreeStar(TaskScene* scene);
    static bool isAttackBlocked(TaskLevel* stage);
    static bool isBuyTimesBlocked(TaskLevel* stage);
    // Today's attempts are used up: the attack count's text is the daily limit's.
    static bool isUsedUp(TaskLevel* stage);

protected:
    TaskCellEx() = default;
    // The row's name in log lines.
    virtual const char* rowKind() const = 0;
    // The task node's child of `tag` as a T; null (one log line per row kind and tag) when the
    // scene file lacks it.
    template <class T>
    T* taskChild(int tag) {
        T* child = m_pTaskNode != nullptr ? dynamic_cast<T*>(m_pTaskNode->getChildByTag(tag)) : nullptr;
        if (child == nullptr) logMissing(rowKind(), tag);
        return child;
    }
    static void logMissing(const char* rowKind, int tag);

    engine::CCNode* m_pTaskNode = nullptr;        // retained
    engine::CCSprite* m_pNormalSprite = nullptr;  // the button's
    engine::CCSprite* m_pSelectedSprite = nullptr;
    engine::CCCallFuncO* m_pBtnCallFunc = nullptr;  // retained
};

// A stage row: the stage's name, stars, frame style by difficulty, the portrait of its
// companion, and the attack button (or the purchase of more attempts).
class TaskCellExLevel : public TaskCellEx {
public:
    static TaskCellExLevel* create();
    void updateCell(engine::CCObject* record) override;
    void onButton(engine::CCObject* record) override;

    void refreshBtn(TaskLevel* stage);
    // Stars below `count` lit, the others (up to three) unlit; the count is taken as 0-3.
    void setStars(int count);
    void setPortrait(Character* companion);

protected:
    const char* rowKind() const override { return "stage row"; }
};

// The extra stage row: a fixed title and the attack button, usable once every ordinary
// stage of the scene has three stars and while attempts are left (they cannot be bought).
class TaskCellExLevelEx : public TaskCellEx {
public:
    static TaskCellExLevelEx* create();
    void updateCell(engine::CCObject* record) override;
    void onButton(engine::CCObject* record) override;

protected:
    const char* rowKind() const override { return "extra stage row"; }
};

// The next-scene row: one button that shows the next scene.
class TaskCellExBtn : public TaskCellEx {
public:
    static TaskCellExBtn* create();
    void updateCell(engine::CCObject* record) override;
    // Posts "UI_Task_SceneSelect" with the row's own CCInteger.
    void onButton(engine::CCObject* record) override;

protected:
    const char* rowKind() const override { return "next-scene row"; }
};

// The award row: the scene's three-star award with its icon and the claim button.
class TaskCellExAward : public TaskCellEx {
public:
    static TaskCellExAward* create();
    void updateCell(engine::CCObject* record) override;
    void onButton(engine::CCObject* record) override;
    // The award's information, whatever the stars.
    void onIcon(engine::CCObject* record) override;

    void setAwardIcon(AwardV* award);

protected:
    const char* rowKind() const override { return "award row"; }
};
