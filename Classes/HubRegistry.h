#pragma once
// Where the screens above the hub hand it their classes: its panels by screen type, its
// pop-ups by kind, the common frame's loader and the parts of the main screen's frame.  The
// hub (in game_core) never links the screens; wireGameServices() fills this registry at
// start-up, so a screen that is not registered yet is simply not shown.
//
// Main thread only.
namespace engine {
class CCNode;
class CCNodeLoader;
class CCObject;
}  // namespace engine
class CCPanel;

// How the hub makes the panel of a screen type: by the class's create(), from the scene file
// "ccb/" + sceneName + ".ccbi" through the loader registered under that name, or not at all.
enum class PanelBuild { None, Create, SceneFile };

struct PanelBuildRow {
    PanelBuild kind;
    const char* sceneName;  // SceneFile only
    bool hubIsOwner;        // the file's members and callbacks go to the hub (else no owner)
};

// A panel class: its create() for a Create type, its loader() for a SceneFile type.
struct PanelMaker {
    CCPanel* (*create)() = nullptr;
    engine::CCNodeLoader* (*loader)() = nullptr;
};

enum class PopupKind {
    AwardList,     // a list of awards, and the preview of a list
    SingleAward,   // one award of display mode 0
    Card,          // a companion's card after its effect
    TenDraw,       // the ten-draw result
    PlayerInfo,    // a viewed player's team
    SweepResult,   // a stage sweep's awards
    MailWriter,    // the mail-writing pop-up
    NpcInfo,       // the companion info pop-up
    LevelUpAward,  // the level-up award
    NewFun,        // a newly opened function
    HorseCard,     // a won mount's card after its effect
};
constexpr int kPopupKindCount = 11;

// A pop-up class: its create() or its loader(), as its kind is made.
struct PopupMaker {
    engine::CCNode* (*create)() = nullptr;
    engine::CCNodeLoader* (*loader)() = nullptr;
};

// The parts of the main screen's frame.  The top bar is shared between hubs and released
// when a hub ends, so the next hub makes a new one.
struct HubFrame {
    engine::CCNode* (*topBar)() = nullptr;
    void (*releaseTopBar)() = nullptr;
    engine::CCNode* (*bottomBar)() = nullptr;
    engine::CCNode* (*effectLayer)() = nullptr;
};

class HubRegistry {
public:
    HubRegistry() = delete;

    // The build table's row of `type`; a None row for 11, 25 and any value outside 0 to 28.
    static const PanelBuildRow& buildRow(int type);

    // Registers the class of `type`.  Refused (false, one log line) for a maker of the wrong
    // kind (the member the row needs missing, or the other one set), for a type without a
    // panel or out of range, and for a type registered already.
    static bool registerPanel(int type, const PanelMaker& maker);
    static bool hasPanel(int type);
    // A new panel of `type`, autoreleased, or null: the type has no registered class, its
    // create() or scene file fails, or the file's root is no CCPanel.  `hub` is the owner of
    // a file whose row says so.
    static CCPanel* makePanel(int type, engine::CCObject* hub);

    // The scene file a kind is read from ("" for a create() kind), and whether the common
    // frame's pair is registered beside it.
    static const char* popupFile(PopupKind kind);
    static bool popupWithCommonFrame(PopupKind kind);
    // Registers the class of `kind`: refused (false, one log line) for the wrong kind of
    // maker, an unknown kind and a second registration.
    static bool registerPopup(PopupKind kind, const PopupMaker& maker);
    static bool hasPopup(PopupKind kind);
    // A new pop-up of `kind`, autoreleased, or null when the kind has no class, its read
    // fails, or it needs the common frame's loader and none is registered.
    static engine::CCNode* makePopup(PopupKind kind);

    // The loader of the common pop-up frame "CommonInfo", registered beside the kinds that
    // sit in it.  A second call replaces the first.
    static void registerCommonFrameLoader(engine::CCNodeLoader* (*loader)());
    // A new loader of the registered common frame (autoreleased), or null when none is.
    static engine::CCNodeLoader* makeCommonFrameLoader();

    // The frame's parts; a second call replaces the first.
    static void registerFrame(const HubFrame& frame);
    static const HubFrame& frame();

    // Tests: forgets the class of one screen type (a test's own panel then takes its place);
    // nothing for a type out of range.
    static void forgetPanel(int type);
    // Tests: forgets the maker of one pop-up kind (a test's own then takes its place); nothing
    // for an unknown kind.
    static void forgetPopup(PopupKind kind);
    // Tests: forgets every registration.
    static void clearAll();
};
