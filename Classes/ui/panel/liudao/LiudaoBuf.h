#pragma once
// The level run's two buff pages.  Both only post the player's choice ("UI_LIUDAO_CHOICEBUF"
// with a CCString of the number); the level-run screen sends it as "ChooseBuff <number>".
//
// LiudaoStartBuf ("ccb/LiudaoStartBuf"): at the start of a day whose yesterday left a buff to
// inherit; yesterday's stars and the inherited percentage, and four buttons choosing which
// buff kind receives it (box 0 hit points, 1 attack, 2 defence, 3 magic; the number posted is
// the buff type 2, 0, 1, 3).  Filled once, when its scene file has been read.
//
// LiudaoPlayBuf ("ccb/LiudaoPlayBuf"): the server's offer during the run: three offers for 3,
// 15 and 30 of the remaining stars (the number posted is the tier 0 to 2), each a buff kind;
// an offer the player cannot pay looks disabled and toasts "星星不够".  Refilled on every
// showing.
#include <string>

#include "Classes/ui/panel/liudao/LiudaoAutoNode.h"
#include "extensions/CCBReader/CCStandardLoaders.h"

namespace engine {
class CCLabelTTF;
class CCSprite;
}  // namespace engine

namespace liudao {

// The touch priority of the pages' buttons: in front of the trials hub's pages.
inline constexpr int kButtonPriority = -522;

// The buff type a start-buff box posts (box 0 hit points gives 2 ...); -1 outside 0 to 3.
int startBuffTypeOfBox(int box);
// The buff image of a buff type ("ft_liudao_002.png" for attack ...); "" outside 0 to 3.
const char* buffImage(int buffType);
// The stars an offer tier costs: 3, 15, 30; 0 outside 0 to 2.
int buffCost(int tier);
// The buff type the server offers in a tier (LiudaoManager's three, fifteen, thirty); -1
// outside 0 to 2.
int offeredBuff(int tier);
// "12%".
std::string percent(int value);
// The label shows `value` in decimal; nothing for a null label.
void showNumber(engine::CCLabelTTF* label, int value);
// The four buff percentages in presentation order (hit points, attack, defence, magic) on the
// labels (tag 0) of the boxes 0 to 3 of `plusNode`.
void showPlus(engine::CCNode* plusNode, const char* member);
// The sprite shows the frame `name`; a frame no loaded sheet has keeps its picture (logged).
void showFrame(engine::CCSprite* sprite, const std::string& name);
// Posts "UI_LIUDAO_CHOICEBUF" with the number as text.
void postChoice(int number);

}  // namespace liudao

class LiudaoStartBuf : public LiudaoAutoNode,
                       public engine::CCBMemberVariableAssigner,
                       public engine::CCBSelectorResolver {
public:
    static LiudaoStartBuf* create();
    ~LiudaoStartBuf() override;

    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject*, const char*) override { return nullptr; }
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject* target,
                                                                         const char* name) override;

    // A box's button: its parent's tag chooses the buff type.
    void onStartBuf(engine::CCObject* sender, int event);

    engine::CCNode* getInfoNode() const { return m_infoNode; }
    engine::CCNode* getBtnNode() const { return m_btnNode; }

private:
    void fill();

    engine::CCNode* m_infoNode = nullptr;
    engine::CCNode* m_btnNode = nullptr;
};

class LiudaoPlayBuf : public LiudaoAutoNode,
                      public engine::CCBMemberVariableAssigner,
                      public engine::CCBSelectorResolver {
public:
    static LiudaoPlayBuf* create();
    ~LiudaoPlayBuf() override;

    void onEnter() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }

    // An offer's button: its tag is the tier.
    void onPlayBuf(engine::CCObject* sender);

    engine::CCNode* getInfoNode() const { return m_infoNode; }
    engine::CCNode* getBtnNode() const { return m_btnNode; }
    engine::CCNode* getPlusNode() const { return m_plusNode; }

private:
    void showInfo();
    void fillBuffButton(int tier);

    engine::CCNode* m_infoNode = nullptr;
    engine::CCNode* m_btnNode = nullptr;
    engine::CCNode* m_plusNode = nullptr;
};

class LiudaoStartBufLoader
    : public engine::CCNodeLoaderFor<LiudaoStartBufLoader, LiudaoStartBuf, engine::CCNodeLoader> {};
class LiudaoPlayBufLoader : public engine::CCNodeLoaderFor<LiudaoPlayBufLoader, LiudaoPlayBuf, engine::CCNodeLoader> {};
