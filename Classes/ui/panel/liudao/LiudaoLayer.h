#pragma once
// The level run's screen ("ccb/LiudaoLayer", LiudaoLayerLoader): a daily climb through groups of
// 40 layers, each with three difficulties.  The server keeps the run; the battle controller
// writes it into LiudaoManager and posts which page to show, and the screen puts up exactly one
// of its pages: the start page (its own scene), the start-buff and buff pages, the play page
// and the award page (each read from its own scene file on first use and kept).  The pages post
// the player's choices; the screen sends them ("ChooseBuff <n>", "AttackLiudao <d>"), or asks to
// buy revives when none is left.  It asks for the run's state ("LiudaoStatus") once, when its
// scene file has been read.
//
// Two hosts build it: the trials hub as one of its pages (with the hub's scroll view and
// rectangle, so a press that ends a swipe of the pages is no tap), and the hub for screen type
// 16 (without either: then no press is refused for lying outside a rectangle it does not have).
//
//   LiudaoLayer* page = LiudaoLayer::read();   // null when the scene file cannot be read
#include <string>

#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "extensions/CCBReader/CCBOwnerInterfaces.h"

class LiudaoAward;
class LiudaoPlay;
class LiudaoPlayBuf;
class LiudaoStartBuf;
class MessageCenter;
namespace engine {
class CCLabelTTF;
}  // namespace engine

class LiudaoLayer : public PanelCell, public engine::CCBSelectorResolver, public engine::CCNodeLoaderListener {
public:
    enum Page { kAwardPage = 1, kStartPage = 2, kStartBufPage = 3, kPlayPage = 4, kBuffPage = 5 };
    static constexpr int kPanelType = 16;
    // The screen's child whose height follows the extra screen height; the start node's info
    // node; the title bar's holder and label.
    static constexpr int kRaisedChild = 99;
    static constexpr int kStartInfo = 0;
    // Ahead of the pages' buttons (-522), so the screen sees every touch before them and can
    // tell a tap from a swipe; it never swallows.
    static constexpr int kTouchPriority = -530;
    // The sheet of the level run's pictures, loaded with the screen and dropped by it.
    static const char* const kSheet;
    static const char* const kSheetTexture;

    static LiudaoLayer* create();
    // The screen read from its scene file with no owner, as both hosts build it; null when the
    // file cannot be read or its root is no LiudaoLayer (logged).
    static LiudaoLayer* read();
    ~LiudaoLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool ccTouchBegan(engine::CCTouch* touch, engine::CCEvent* event) override;
    // With neither a scroll view nor a scroll rectangle (built by the hub) nothing is refused;
    // with them (a page of the trials hub) the panel's rule holds.
    bool isTouchForPanel() override;
    bool onAssignCCBMemberVariable(engine::CCObject* target, const char* name, engine::CCNode* node) override;
    engine::SEL_MenuHandler onResolveCCBCCMenuItemSelector(engine::CCObject* target, const char* name) override;
    engine::extension::SEL_CCControlHandler onResolveCCBCCControlSelector(engine::CCObject*, const char*) override {
        return nullptr;
    }
    void onNodeLoaded(engine::CCNode* node, engine::CCNodeLoader* loader) override;
    // The start page ("uiLiudaoStart" too).
    void refreshData(void* object) override;

    // Puts up the page of `kind` (1 to 5); any other kind is refused (logged).
    void showLayer(int kind);
    // Moves the rank button to a point given in world coordinates.
    void placeRankNode(const engine::CCPoint& world);

    // The buttons of the start page.
    void onRank(engine::CCObject* sender);
    void onStart(engine::CCObject* sender);
    // "UI_LIUDAO_CHOICEBUF" (a CCString) and "UI_LIUDAO_ATK" (a CCInteger).
    void onChooseBuff(engine::CCObject* object);
    void onAttack(engine::CCObject* object);
    // The notifications that put up a page.
    void onPlayBufNotice(engine::CCObject*) { showLayer(kBuffPage); }
    void onPlayNotice(engine::CCObject*) { showLayer(kPlayPage); }
    void onMeritNotice(engine::CCObject*) { showLayer(kAwardPage); }
    void onStartNotice(engine::CCObject*) { refreshData(nullptr); }

    // The group name's cut: GameHelper::utf8Prefix.
    static std::string utf8Prefix(const std::string& text, size_t count);

    engine::CCNode* getRankNode() const { return m_rankNode; }
    engine::CCNode* getStartNode() const { return m_startNode; }
    engine::CCNode* getRankPosNode() const { return m_rankPosNode; }
    engine::CCNode* getCurrentPage() const { return m_currentPage; }
    LiudaoAward* getAwardPage() const { return m_awardPage; }
    LiudaoPlay* getPlayPage() const { return m_playPage; }
    LiudaoPlayBuf* getPlayBufPage() const { return m_playBufPage; }
    LiudaoStartBuf* getStartBufPage() const { return m_startBufPage; }
    engine::CCLabelTTF* getTitleLabel() const;
    // The start page's progress line (the info node's child 0).
    engine::CCNode* getProgressLine() const;

private:
    // Built by the hub for type 16: no list and no rectangle of a host.
    bool isHubScreen() const;
    template <class PageClass, class Loader>
    PageClass* getPage(PageClass*& member, const char* className);
    void setTitle(bool groupName);
    void showStartPage();
    void buildProgressLine(engine::CCNode* line);

    engine::CCNode* m_rankNode = nullptr;
    engine::CCNode* m_startNode = nullptr;
    engine::CCNode* m_rankPosNode = nullptr;
    LiudaoAward* m_awardPage = nullptr;
    LiudaoPlay* m_playPage = nullptr;
    LiudaoPlayBuf* m_playBufPage = nullptr;
    LiudaoStartBuf* m_startBufPage = nullptr;
    engine::CCNode* m_currentPage = nullptr;  // not retained: one of the four pages
    MessageCenter* m_messageCenter = nullptr;
};

class LiudaoLayerLoader : public PanelLoader<LiudaoLayerLoader, LiudaoLayer> {};
