#pragma once
// The temple task dialogue (tag 10087 in the pop-up host, read from "ccb/TempleRun_wish"): the
// current task played out as a two-page conversation, then carried out.  Page 0 shows the
// task's figure with its name and request; the first touch anywhere turns to page 1, the
// player with the player's name and answer; the next touch carries the task out by its type:
// "0" sends "CompleteBattleTempleTask <id>", "1" and "2" open the shake and slash mini-games
// in the pop-up host, "3" (or any other) does nothing; the dialogue then closes.  With god
// stamina below 1 (empty or not a number too) it closes and posts "UIBuyGodStamina" instead.
//
// A current task without a row in the task table leaves nothing to play: the dialogue closes
// on the next frame without a command.  The whole pop-up answers touches (-2048, swallowing);
// it has no buttons and no close button.
#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/TipLayer.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine
class TempleRun;
class TempleTaskData;

class TempleRun_wish : public TipLayer,
                       public engine::CCBMemberVariableAssigner,
                       public engine::CCBSelectorResolver,
                       public engine::CCNodeLoaderListener {
public:
    static constexpr int kTouchPriority = -2048;

    static TempleRun_wish* create();
    ~TempleRun_wish() override;

    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    bool onAssignCCBCustomProperty(engine::CCObject*, const char*, engine::CCBValue*) override { return false; }
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;

    bool init() override;
    using TipLayer::init;
    void setLayerPriority(int priority) override;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;

    // The screen that opened it (not retained, not used by the dialogue itself).
    void setTempleRun(TempleRun* screen) { m_pTempleRun = screen; }
    TempleRun* getTempleRun() const { return m_pTempleRun; }

    // Carries the current task out and closes (also the tutorial's step, by tag 10087).
    void onHelpClick();
    void initDialogue();
    void showDialogue(int page);

    bool isReplyShown() const { return m_bReplyShown; }
    engine::CCSprite* getLeftSprite() const { return leftSprite; }
    engine::CCSprite* getRightSprite() const { return rightSprite; }
    engine::CCLabelTTF* getDes() const { return des; }
    engine::CCLabelTTF* getLeftName() const { return leftName; }
    engine::CCLabelTTF* getRightName() const { return rightName; }

private:
    static TempleTaskData* currentRow();
    void closeWithoutTask();

    engine::CCNode* dialogueNode = nullptr;
    engine::CCSprite* leftSprite = nullptr;
    engine::CCSprite* rightSprite = nullptr;
    engine::CCLabelTTF* des = nullptr;
    engine::CCLabelTTF* leftName = nullptr;
    engine::CCLabelTTF* rightName = nullptr;
    bool m_bReplyShown = false;
    bool m_bClosing = false;
    TempleRun* m_pTempleRun = nullptr;
};

class TempleRun_wishLoader : public PanelLoader<TempleRun_wishLoader, TempleRun_wish> {};
