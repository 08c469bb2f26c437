#pragma once
// hubtest: the hub's test classes.  Test panels of every screen type (a colour per type over
// the design area, their init and destruction recorded, init failing on demand), recording
// pop-ups for every port, a recording frame, and the scene files the scene-file types read,
// written at run time with the scene-file writer.
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/HubPorts.h"
#include "Classes/HubRegistry.h"
#include "Classes/PanelFactory.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "engine/base/ccTypes.h"
#include "engine/layers/CCLayer.h"

namespace hubtest {

// Everything the test classes did, in order: "init 3", "destroy 3", "AwardList.setTitle
// ft_055.png 1", "frame.topBar", …  Cleared by clearEvents.
std::vector<std::string>& events();
void clearEvents();
// How many entries of events() equal `event`.
int countEvent(const std::string& event);

// The colour a test panel of `type` fills the design area with (opaque, distinct per type).
engine::ccColor4B panelColour(int type);

// A panel of one screen type.  The implicit-construction members below start empty or null.
class TestPanel : public CCPanel {
public:
    explicit TestPanel(int type);
    ~TestPanel() override;
    bool init() override;

    // The type whose next inits fail (-1 none).
    static int& failingType();

    std::string firstText;
    std::string secondText;
    engine::CCNode* heldNode = nullptr;
    engine::CCObject* heldObject = nullptr;
    // With a colour layer (needs the GL context); off for GL-free suites.
    static bool& drawsColour();
};

// The create() of the test panel of `type`, and its loader (for the scene-file types).
CCPanel* (*panelCreator(int type))();
engine::CCNodeLoader* (*panelLoader(int type))();
// Registers the test panel of `type` by its build row (create() or loader); false when the
// registry refuses.
bool registerTestPanel(int type);

// Writes the scene file a scene-file type reads ("ccb/<name>.ccbi", root class <name>) under
// `root`.
void writePanelScene(const std::string& root, int type);
// Writes the scene file of a pop-up kind read from a file under `root`.
void writePopupScene(const std::string& root, PopupKind kind);
// Writes "ccb/<name>.ccbi" with one root node of class `className`.
void writeScene(const std::string& root, const std::string& name, const std::string& className);

// Registers a recording pop-up for every kind that has no maker yet (a kind the wiring
// registered keeps its own) and, where no common frame loader is installed, a plain layer's.
void registerRecordingPopups();
// Registers the recording frame: a top bar, its release, a bottom bar and an effect layer,
// each a plain layer (the bars tagged 4001 and 4002, the effect layer 4003).
void registerRecordingFrame();

// The recording pop-ups (each records its port calls with its kind's name).
class RecordingAwardList : public engine::CCLayer, public AwardListPort {
public:
    static engine::CCNode* create();
    ~RecordingAwardList() override;
    void setAwardList(engine::CCArray* list) override;
    void setTitle(const char* frameName, bool visible) override;
    void setSubTitle(const char* text, bool visible) override;
    void setButtonsVisible(bool visible) override;
    engine::CCArray* list = nullptr;
};
// The mail-writing pop-up: it keeps the record it is handed (the last one) and records the
// call.  Read from its kind's scene file with its own loader.
class RecordingMailWriter : public engine::CCLayer, public MailWriterPort {
public:
    static RecordingMailWriter* create();
    ~RecordingMailWriter() override;
    void setReplyTarget(engine::CCObject* record) override;
    engine::CCObject* target = nullptr;  // retained
};
// Registers the recording mail writer alone (before the wiring, whose own registration then
// stands back); false when the kind has a class already.
bool registerRecordingMailWriter();
class RecordingCard : public engine::CCLayer, public CardPort {
public:
    static engine::CCNode* create();
    void showNpc(Character* companion) override;
    void showSoulNpc(SoulNPC* soul) override;
};
// Notes "HorseCard.create" and "HorseCard.setHorse <name>".
class RecordingHorseCard : public engine::CCLayer, public HorseCardPort {
public:
    static engine::CCNode* create();
    void setHorse(HorseData* horse) override;
};
class RecordingNpcInfo : public engine::CCLayer, public NpcInfoPort {
public:
    static engine::CCNode* create();
    ~RecordingNpcInfo() override;
    void showLineupNpc(int position, int mode) override;
    void showNpc(NPC* companion, int mode) override;
    void showNpcTemplate(Character* record, int mode) override;
    engine::CCObject* kept = nullptr;
};

}  // namespace hubtest
