/*
 * Stands in for the hub's screens, pop-ups and frame, and turns what they do into lines of one
 * shared event log. The register functions hand the hub registry plain creators or scene-file
 * loaders. When one of these is run, the new object adds its creation or init line, and later port
 * calls add theirs, so a suite can compare the log with the order it expects. A class built by a
 * loader also needs its scene file, which the write functions put under the suite's root. The log
 * and the two panel switches are process-wide and keep their state between tests until a caller
 * changes them.
 */
#include "tests/support/hub/HubTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>

#include "Classes/PanelType.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/Character.h"
#include "Classes/main/model/Horse.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/layers/CCLayerColor.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "extensions/CCBReader/format/Document.h"
#include "tests/support/TestSupport.h"
#include "tools/ccbi/Writer.h"

using namespace engine;

namespace hubtest {

std::vector<std::string>& events() {
    // Built on the first call, so code that runs during static initialisation can already record
    // into it.
    static std::vector<std::string> log;
    return log;
}

void clearEvents() {
    events().clear();
}

int countEvent(const std::string& event) {
    // Whole entries are compared: "init 3" does not count "init 30".
    return static_cast<int>(std::count(events().begin(), events().end(), event));
}

namespace {

void note(const std::string& event) {
    events().push_back(event);
}

std::string flag(bool on) {
    return on ? "1" : "0";
}

}  // namespace

// The double modulo brings a negative type into 0..28 as well. Type 17 gives 40 + 901 % 200 = 141,
// 30 + 1649 % 200 = 79 and 20 + 527 % 200 = 147. The largest channel value possible is 239, so the
// casts to a byte lose nothing. Types 29 apart share a colour.
ccColor4B panelColour(int type) {
    // Spread over the three channels so neighbouring types differ clearly.
    const int t = ((type % 29) + 29) % 29;
    return ccc4(static_cast<GLubyte>(40 + (t * 53) % 200), static_cast<GLubyte>(30 + (t * 97) % 200),
                static_cast<GLubyte>(20 + (t * 31) % 200), 255);
}

// ---- Test panels ----

int& TestPanel::failingType() {
    // Returned by reference, so a test assigns to it directly; the value stays for later tests
    // until it is set back to -1.
    static int type = -1;
    return type;
}

bool& TestPanel::drawsColour() {
    static bool on = true;
    return on;
}

TestPanel::TestPanel(int type) {
    // Set in the constructor because both init() and the destructor name the type in their events.
    setPanelType(type);
}

TestPanel::~TestPanel() {
    // Recorded for a panel whose init() failed too, as soon as it is deleted.
    note("destroy " + std::to_string(getPanelType()));
}

bool TestPanel::init() {
    // Noted before the failure check, so an init made to fail still leaves its "init" entry and a
    // test can see that it was tried.
    note("init " + std::to_string(getPanelType()));
    if (getPanelType() == failingType()) return false;
    if (!CCLayer::init()) return false;
    if (drawsColour()) {
        const CCSize design(640, 960);
        if (CCLayerColor* fill = CCLayerColor::createWithSize(panelColour(getPanelType()), design.width, design.height)) {
            // A panel stands at the screen point (320, 480) once it entered: the fill starts at
            // the screen's corner.
            fill->setPosition(CCPoint(-design.width / 2, -design.height / 2));
            addChild(fill);
        }
    }
    return true;
}

namespace {

// The temple screen is panel type 17; every test panel answers its port, recording.
template <int Type>
class TypedPanel : public TestPanel, public TempleScreenPort {
public:
    // The type is a template argument because panelCreator() and panelLoader() return plain
    // function pointers, which cannot carry a number; each type needs a class, and so a function,
    // of its own.
    TypedPanel() : TestPanel(Type) {}
    static CCPanel* create() { return panelCreate<TypedPanel>(); }
    void updateTempleInfo() override { note("temple.updateTempleInfo"); }
    void showCatchHorse(int64_t id, int count) override {
        // The event does not name the panel's type, so it reads the same whichever test panel
        // answered the port.
        note("temple.showCatchHorse " + std::to_string(id) + " " + std::to_string(count));
    }
};

template <int Type>
class TypedPanelLoader : public CCNodeLoaderFor<TypedPanelLoader<Type>, TypedPanel<Type>> {};

template <int Type>
CCNodeLoader* loaderOf() {
    return TypedPanelLoader<Type>::loader();
}

// The pack expands in index order, so entry n creates the panel of type n. That is what lets
// panelCreator() use the type as an index.
template <size_t... I>
constexpr std::array<CCPanel* (*)(), sizeof...(I)> creators(std::index_sequence<I...>) {
    return {{&TypedPanel<static_cast<int>(I)>::create...}};
}

template <size_t... I>
constexpr std::array<CCNodeLoader* (*)(), sizeof...(I)> loaders(std::index_sequence<I...>) {
    return {{&loaderOf<static_cast<int>(I)>...}};
}

// Both tables cover types 0 to kPanelTypeCount - 1 and are filled at compile time; a larger count
// extends them without an edit here.
constexpr auto kCreators = creators(std::make_index_sequence<kPanelTypeCount>());
constexpr auto kLoaders = loaders(std::make_index_sequence<kPanelTypeCount>());

}  // namespace

// A function that takes a type and returns a pointer to a creator. A type outside the table gives
// null instead of reading past its end.
CCPanel* (*panelCreator(int type))() {
    return (type >= 0 && type < kPanelTypeCount) ? kCreators[static_cast<size_t>(type)] : nullptr;
}

CCNodeLoader* (*panelLoader(int type))() {
    return (type >= 0 && type < kPanelTypeCount) ? kLoaders[static_cast<size_t>(type)] : nullptr;
}

// Just one of the maker's two fields is filled, chosen by how the build row says the type is
// built. With a type outside the tables that field would be null too.
bool registerTestPanel(int type) {
    PanelMaker maker;
    if (HubRegistry::buildRow(type).kind == PanelBuild::SceneFile) {
        maker.loader = panelLoader(type);
    } else {
        maker.create = panelCreator(type);
    }
    return HubRegistry::registerPanel(type, maker);
}

// Returns void because ASSERT_TRUE needs it. A failed assertion leaves this function only: the
// caller runs on, with the failure recorded in the test. The scene holds a root of the given class
// and no children.
void writeScene(const std::string& root, const std::string& name, const std::string& className) {
    ccbi::File file;
    file.root.cls = className;
    std::vector<uint8_t> bytes;
    std::string error;
    ASSERT_TRUE(ccbi::write(file, bytes, error)) << error;
    const std::string path = root + "/ccb/" + name + ".ccbi";
    // Makes the root folder as well when it is missing, and does nothing when the folders exist,
    // so several scenes can go under one root.
    std::filesystem::create_directories(root + "/ccb");
    ASSERT_TRUE(enginetest::writeFile(path, std::string(bytes.begin(), bytes.end()))) << path;
}

void writePanelScene(const std::string& root, int type) {
    const PanelBuildRow& row = HubRegistry::buildRow(type);
    // A type that is not read from a scene file stops here, before anything is written.
    ASSERT_EQ(row.kind, PanelBuild::SceneFile) << type;
    writeScene(root, row.sceneName, row.sceneName);
}

void writePopupScene(const std::string& root, PopupKind kind) {
    const std::string file = HubRegistry::popupFile(kind);
    ASSERT_FALSE(file.empty());
    // The one name serves as both file name and root class, so the kind's loader has to be known
    // to the reader under that same name.
    writeScene(root, file, file);
}

// ---- Recording pop-ups ----

CCNode* RecordingAwardList::create() {
    // new leaves one reference and autorelease() gives it to the pool, so a caller that wants the
    // node for longer must retain it or add it to a parent. This create() records no event; the
    // variant built by the loader below does.
    auto* node = new RecordingAwardList();
    node->init();
    node->autorelease();
    return node;
}

RecordingAwardList::~RecordingAwardList() {
    if (list != nullptr) list->release();
}

void RecordingAwardList::setAwardList(CCArray* awards) {
    // The new list is retained before the old one is released, so passing the list already held
    // cannot destroy it in between. Null lets go of the held list and records 0, the same entry as
    // an empty list.
    if (awards != nullptr) awards->retain();
    if (list != nullptr) list->release();
    list = awards;
    note("AwardList.setAwardList " + std::to_string(awards != nullptr ? awards->count() : 0));
}

void RecordingAwardList::setTitle(const char* frameName, bool visible) {
    // A null name is written as nothing, which leaves two spaces before the flag:
    // "AwardList.setTitle  1".
    note(std::string("AwardList.setTitle ") + (frameName != nullptr ? frameName : "") + " " + flag(visible));
}

void RecordingAwardList::setSubTitle(const char* text, bool visible) {
    note(std::string("AwardList.setSubTitle ") + (text != nullptr ? text : "") + " " + flag(visible));
}

void RecordingAwardList::setButtonsVisible(bool visible) {
    note("AwardList.setButtonsVisible " + flag(visible));
}

CCNode* RecordingCard::create() {
    auto* node = new RecordingCard();
    node->init();
    node->autorelease();
    note("Card.create");
    return node;
}

void RecordingCard::showNpc(Character* companion) {
    note("Card.showNpc " + (companion != nullptr ? companion->name : std::string("null")));
}

void RecordingCard::showSoulNpc(SoulNPC* soul) {
    note("Card.showSoulNpc " + (soul != nullptr ? soul->name : std::string("null")));
}

CCNode* RecordingHorseCard::create() {
    auto* node = new RecordingHorseCard();
    node->init();
    node->autorelease();
    note("HorseCard.create");
    return node;
}

void RecordingHorseCard::setHorse(HorseData* horse) {
    note("HorseCard.setHorse " + (horse != nullptr ? horse->name : std::string("null")));
}

CCNode* RecordingNpcInfo::create() {
    auto* node = new RecordingNpcInfo();
    node->init();
    node->autorelease();
    return node;
}

RecordingNpcInfo::~RecordingNpcInfo() {
    if (kept != nullptr) kept->release();
}

void RecordingNpcInfo::showLineupNpc(int position, int mode) {
    note("NpcInfo.showLineupNpc " + std::to_string(position) + " " + std::to_string(mode));
}

void RecordingNpcInfo::showNpc(NPC* companion, int mode) {
    // Records the companion's id, where the template call below records type id, name and
    // relation. The companion is not retained, and `kept` stays as it was.
    note("NpcInfo.showNpc " + (companion != nullptr ? companion->id : std::string("null")) + " " +
         std::to_string(mode));
}

void RecordingNpcInfo::showNpcTemplate(Character* record, int mode) {
    // It keeps the record, as the real pop-up does for its buttons.
    if (record != nullptr) record->retain();
    if (kept != nullptr) kept->release();
    kept = record;
    // The parentheses keep the mode outside the choice, so it ends the entry in both cases: a null
    // record with mode 2 gives "NpcInfo.showNpcTemplate null 2".
    note("NpcInfo.showNpcTemplate " + (record != nullptr ? record->typeID + " " + record->name + " " + record->relation
                                                         : std::string("null")) +
         " " + std::to_string(mode));
}

namespace {

// Returns the base type, so callers cast the result back. The cast is valid because each names the
// same class as T. The event comes after init(), whose result is not looked at.
template <class T>
CCNode* makeLayer(const char* name) {
    auto* node = new T();
    node->init();
    node->autorelease();
    note(std::string(name) + ".create");
    return node;
}

class RecordingSingleAward : public CCLayer, public SingleAwardPort {
public:
    static RecordingSingleAward* create() { return static_cast<RecordingSingleAward*>(makeLayer<RecordingSingleAward>("SingleAward")); }
    void setAwardData(AwardData* award, int mode) override {
        note("SingleAward.setAwardData " + (award != nullptr ? award->count : std::string("null")) + " " +
             std::to_string(mode));
    }
};

// Has no port: its creation is all it records.
class RecordingTenDraw : public CCLayer {
public:
    static CCNode* create() { return makeLayer<RecordingTenDraw>("TenDraw"); }
};

class RecordingPlayerInfo : public CCLayer {
public:
    static RecordingPlayerInfo* create() { return static_cast<RecordingPlayerInfo*>(makeLayer<RecordingPlayerInfo>("PlayerInfo")); }
};

class RecordingSweep : public CCLayer, public SweepResultPort {
public:
    static CCNode* create() { return makeLayer<RecordingSweep>("SweepResult"); }
    void setAwardList(CCArray* list) override {
        note("SweepResult.setAwardList " + std::to_string(list != nullptr ? list->count() : 0));
    }
};

class RecordingLevelUpAward : public CCLayer, public LevelUpAwardPort {
public:
    static RecordingLevelUpAward* create() { return static_cast<RecordingLevelUpAward*>(makeLayer<RecordingLevelUpAward>("LevelUpAward")); }
    void setLevel(int kind) override { note("LevelUpAward.setLevel " + std::to_string(kind)); }
};

class RecordingNewFun : public CCLayer, public NewFunPort {
public:
    static RecordingNewFun* create() { return static_cast<RecordingNewFun*>(makeLayer<RecordingNewFun>("NewFun")); }
    // The second argument is neither recorded nor kept.
    void setFunType(int index, CCObject*) override { note("NewFun.setFunType " + std::to_string(index)); }
};

// Its create() hides the base's, returning the exact class and adding the "AwardList.create"
// entry.
class RecordingAwardListFromFile : public RecordingAwardList {
public:
    static RecordingAwardListFromFile* create() {
        auto* node = new RecordingAwardListFromFile();
        node->init();
        node->autorelease();
        note("AwardList.create");
        return node;
    }
};

class RecordingNpcInfoFromFile : public RecordingNpcInfo {
public:
    static RecordingNpcInfoFromFile* create() {
        auto* node = new RecordingNpcInfoFromFile();
        node->init();
        node->autorelease();
        note("NpcInfo.create");
        return node;
    }
};

class AwardListLoader : public CCNodeLoaderFor<AwardListLoader, RecordingAwardListFromFile> {};
class SingleAwardLoader : public CCNodeLoaderFor<SingleAwardLoader, RecordingSingleAward> {};
class PlayerInfoLoader : public CCNodeLoaderFor<PlayerInfoLoader, RecordingPlayerInfo> {};
class MailWriterLoader : public CCNodeLoaderFor<MailWriterLoader, RecordingMailWriter> {};
class NpcInfoLoader : public CCNodeLoaderFor<NpcInfoLoader, RecordingNpcInfoFromFile> {};
class LevelUpAwardLoader : public CCNodeLoaderFor<LevelUpAwardLoader, RecordingLevelUpAward> {};
class NewFunLoader : public CCNodeLoaderFor<NewFunLoader, RecordingNewFun> {};

// Gives each loader class a function of the exact pointer type PopupMaker takes. The loader is
// asked for when the function is called, not at registration.
template <class L>
CCNodeLoader* loaderFn() {
    return L::loader();
}

}  // namespace

RecordingMailWriter* RecordingMailWriter::create() {
    return static_cast<RecordingMailWriter*>(makeLayer<RecordingMailWriter>("MailWriter"));
}

RecordingMailWriter::~RecordingMailWriter() {
    if (target != nullptr) target->release();
}

void RecordingMailWriter::setReplyTarget(CCObject* record) {
    // It keeps the record, as a pop-up that shows it would.
    if (record != nullptr) record->retain();
    if (target != nullptr) target->release();
    target = record;
    // The entry tells only whether a record came; which one it was is read from `target`.
    note(std::string("MailWriter.setReplyTarget ") + (record != nullptr ? "object" : "null"));
}

bool registerRecordingMailWriter() {
    PopupMaker maker;
    maker.loader = &loaderFn<MailWriterLoader>;
    return HubRegistry::registerPopup(PopupKind::MailWriter, maker);
}

// Registration results are dropped on purpose, since a refusal just means the kind has a maker
// already. Kinds given a loader also need their scene file, which is not written here: see
// writePopupScene().
void registerRecordingPopups() {
    auto loader = [](CCNodeLoader* (*fn)()) {
        PopupMaker maker;
        maker.loader = fn;
        return maker;
    };
    auto factory = [](CCNode* (*fn)()) {
        PopupMaker maker;
        maker.create = fn;
        return maker;
    };
    HubRegistry::registerPopup(PopupKind::AwardList, loader(&loaderFn<AwardListLoader>));
    HubRegistry::registerPopup(PopupKind::SingleAward, loader(&loaderFn<SingleAwardLoader>));
    HubRegistry::registerPopup(PopupKind::Card, factory(&RecordingCard::create));
    HubRegistry::registerPopup(PopupKind::HorseCard, factory(&RecordingHorseCard::create));
    HubRegistry::registerPopup(PopupKind::TenDraw, factory(&RecordingTenDraw::create));
    HubRegistry::registerPopup(PopupKind::PlayerInfo, loader(&loaderFn<PlayerInfoLoader>));
    HubRegistry::registerPopup(PopupKind::SweepResult, factory(&RecordingSweep::create));
    HubRegistry::registerPopup(PopupKind::MailWriter, loader(&loaderFn<MailWriterLoader>));
    HubRegistry::registerPopup(PopupKind::NpcInfo, loader(&loaderFn<NpcInfoLoader>));
    HubRegistry::registerPopup(PopupKind::LevelUpAward, loader(&loaderFn<LevelUpAwardLoader>));
    HubRegistry::registerPopup(PopupKind::NewFun, loader(&loaderFn<NewFunLoader>));
    // A frame loader the wiring installed stays: the wired pop-ups read their frames with it.
    enginetest::ensurePool();
    // Whether a frame loader is installed is found by asking for one and comparing it with null.
    if (HubRegistry::makeCommonFrameLoader() == nullptr) {
        HubRegistry::registerCommonFrameLoader([]() -> CCNodeLoader* { return CCLayerLoader::loader(); });
    }
}

namespace {

// The tag lets a test find the layer in the tree; the name goes only into the event.
CCNode* taggedLayer(int tag, const char* name) {
    CCLayer* layer = CCLayer::create();
    layer->setTag(tag);
    note(std::string("frame.") + name);
    return layer;
}

}  // namespace

// Each call of a bar or effect function makes a new layer and one event; none is cached. Releasing
// the top bar only records the call, and the layer's life is left to its parent and the pool.
void registerRecordingFrame() {
    HubFrame frame;
    frame.topBar = []() { return taggedLayer(4001, "topBar"); };
    frame.releaseTopBar = []() { note("frame.releaseTopBar"); };
    frame.bottomBar = []() { return taggedLayer(4002, "bottomBar"); };
    frame.effectLayer = []() { return taggedLayer(4003, "effectLayer"); };
    HubRegistry::registerFrame(frame);
}

}  // namespace hubtest
