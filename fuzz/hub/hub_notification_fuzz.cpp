// The hub over plain panels (made by create() or read from scene files written at start) and
// pop-ups of every port: the bytes pick notifications among the twenty-two it observes, their
// objects (integers, texts with "%n", award lists of any mode, type and count, temple-task
// bodies, mount records, wrong types) and time steps of its scheduler.  No frame is drawn.  Checks: no
// sanitizer report, and once the hub is gone, the pop-up host emptied, the effects completed
// and the pool drained, the live-object count is back.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/HelpPage.h"
#include "Classes/HubPorts.h"
#include "Classes/HubRegistry.h"
#include "Classes/PanelFactory.h"
#include "Classes/framework/net/Msg.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/AwardData.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Person.h"
#include "Classes/framework/uiControl/CCPanel.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/main/manager/UIEffectsManager.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScheduler.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/GLRecorder.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/support/MainThread.h"
#include "engine/platform/GLRecorderLimits.h"
#include "extensions/CCBReader/CCStandardLoaders.h"
#include "fuzz/FuzzLiveObjects.h"
#include "fuzz/FuzzScratch.h"
#include "fuzz/model/ModelFuzzSupport.h"
#include "tools/ccbi/Writer.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace hub_notification_fuzz {

using namespace engine;

namespace {

const char* const kNames[HelpPage::kObservedCount] = {
    "MailResponse",      "UICharacterShowNPC", "UI_HuashenOk",        "UIShowShilianchouNPC", "uiLevelUpAward",
    "uiNewFun",          "UIGetAwardRemind",   "UISweepLevel",        "uiBackPanel",          "UIChangeToRecharge",
    "UI_ShowCombineBudda", "UIVIPAwardList",   "UIUpdateFightResult", "UINewPlaerGuide",      "CurrentTempleTask",
    "UIShowNPCInfo",     "UIViewTeam",         "UIShowNewFunAfterLvUp", "UIReturnGiftTaken",  "uiChangePanel",
    "UIShowPreViewVIPAward", "UIShowGetHorse",
};

class Panel : public CCPanel, public TempleScreenPort {
public:
    static CCPanel* create() { return panelCreate<Panel>(); }
    void updateTempleInfo() override {}
    void showCatchHorse(int64_t, int) override {}
};

class ScenePanelLoader : public CCNodeLoaderFor<ScenePanelLoader, Panel> {};
CCNodeLoader* scenePanelLoader() { return ScenePanelLoader::loader(); }

// The scene file a scene-file type reads ("ccb/<name>.ccbi", root class <name>, the name the
// loader is registered under), written under `root`.
void writePanelScene(const std::string& root, const char* name) {
    ccbi::File file;
    file.root.cls = name;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ccbi::write(file, bytes, error)) {
        std::fprintf(stderr, "hub_notification_fuzz: cannot write %s: %s\n", name, error.c_str());
        std::abort();
    }
    std::filesystem::create_directories(root + "/ccb");
    std::ofstream(root + "/ccb/" + name + ".ccbi", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class Popup : public CCLayer, public AwardListPort, public SingleAwardPort, public CardPort,
              public HorseCardPort, public SweepResultPort, public MailWriterPort, public NpcInfoPort,
              public LevelUpAwardPort, public NewFunPort {
public:
    static CCNode* create() { return panelCreate<Popup>(); }
    ~Popup() override {
        if (m_kept != nullptr) m_kept->release();
    }
    void setAwardList(CCArray* list) override { keep(list); }
    void setTitle(const char*, bool) override {}
    void setSubTitle(const char*, bool) override {}
    void setButtonsVisible(bool) override {}
    void setAwardData(AwardData* award, int) override { keep(award); }
    void showNpc(Character* companion) override { keep(companion); }
    void showSoulNpc(SoulNPC* soul) override { keep(soul); }
    void setHorse(HorseData* horse) override { keep(horse); }
    void setReplyTarget(CCObject* target) override { keep(target); }
    void showLineupNpc(int, int) override {}
    void showNpc(NPC* companion, int) override { keep(companion); }
    void showNpcTemplate(Character* record, int) override { keep(record); }
    void setLevel(int) override {}
    void setFunType(int, CCObject*) override {}

private:
    void keep(CCObject* object) {
        if (object != nullptr) object->retain();
        if (m_kept != nullptr) m_kept->release();
        m_kept = object;
    }
    CCObject* m_kept = nullptr;
};

// The kinds of object makeObject makes.
constexpr int kObjectKinds = 8;

// The bytes as a stream; past the end every read answers 0.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool more() const { return at < size; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    int32_t word() {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | byte();
        return static_cast<int32_t>(v);
    }
    std::string text() {
        const size_t n = byte() % 24;
        std::string out;
        for (size_t i = 0; i < n; ++i) out.push_back(static_cast<char>(byte()));
        return out;
    }
};

CCObject* makeObject(Reader& in) {
    switch (in.byte() % kObjectKinds) {
        case 0: return nullptr;
        case 1: return CCInteger::create(in.byte() % 2 == 0 ? static_cast<int>(in.byte()) - 3 : in.word());
        case 2: return CCString::create(in.byte() % 2 == 0 ? "%n%s%d" : in.text());
        case 3: {
            CCArray* awards = CCArray::create();
            const int n = in.byte() % 4;
            for (int i = 0; i < n; ++i) {
                auto* award = new AwardData();
                award->displayMode = in.byte() % 3;
                const int types[] = {102, 103, 107, 108, 110, 7, -1};
                award->type = types[in.byte() % 7];
                award->count = in.text();
                awards->addObject(award);
                award->release();
            }
            return awards;
        }
        case 4: {
            auto* msg = new Msg();
            const std::string body = in.text();
            msg->data = new char[body.size() + 1];
            std::memcpy(msg->data, body.data(), body.size());
            msg->length = static_cast<int>(body.size());
            msg->autorelease();
            return msg;
        }
        case 5: {
            Character* record = in.byte() % 2 == 0 ? static_cast<Character*>(new SoulNPC()) : new NPC();
            record->npcKind = in.byte() % 4;
            record->name = in.text();
            record->autorelease();
            return record;
        }
        case 6: {
            auto* horse = new HorseData();
            horse->name = in.text();
            horse->quality = in.text();
            horse->code = in.text();
            horse->autorelease();
            return horse;
        }
        default: return CCArray::create();  // an empty list, or a list where none is expected
    }
}

void settle() {
    CCScheduler* scheduler = CCDirector::sharedDirector()->getScheduler();
    for (int i = 0; i < 3; ++i) {
        scheduler->update(1.0f / 30);
        modelfuzz::drain();
    }
}

}  // namespace

void runOnce(const uint8_t* data, size_t size);

ENGINE_FUZZ_INITIALIZE(hub_notification_fuzz)(int* argc, char*** argv) {
    markMainThread();
    // No frame is drawn, but pictures still become (counted) textures: the hub's backgrounds
    // and the panel header's sheet load once for the run instead of once per input.
    static gl::ScopedRecorder recorder(gl::ScopedRecorder::Mode::Count);
    gl::answerPhoneLimits();
    modelfuzz::loadSampleData(*argc > 0 ? (*argv)[0] : "");
    // The scene-file types read their files from a scratch folder searched first.
    const std::string& scenes = fuzzsupport::makeScratchDir("hub_notification_fuzz");
    std::vector<std::string> searchPaths = CCFileUtils::sharedFileUtils()->getSearchPaths();
    searchPaths.insert(searchPaths.begin(), scenes);
    CCFileUtils::sharedFileUtils()->setSearchPaths(searchPaths);
    for (int type : {0, 1, 2, 3, 5, 6, 12, 13, 16, 17, 19, 26}) {
        PanelMaker maker;
        const PanelBuildRow& row = HubRegistry::buildRow(type);
        if (row.kind == PanelBuild::SceneFile) {
            writePanelScene(scenes, row.sceneName);
            maker.loader = &scenePanelLoader;
        } else {
            maker.create = &Panel::create;
        }
        if (!HubRegistry::registerPanel(type, maker)) std::abort();
    }
    for (PopupKind kind : {PopupKind::Card, PopupKind::TenDraw, PopupKind::SweepResult, PopupKind::HorseCard}) {
        PopupMaker maker;
        maker.create = &Popup::create;
        HubRegistry::registerPopup(kind, maker);
    }
    static Person* person = new Person();
    PersonManager::getInstance()->setPerson(person);
    // What is made on first use (the host, the caches, the stand-ins' records) exists before
    // the counting starts.
    TipManager::getInstance()->getTipLayer();
    CCDirector::sharedDirector()->getScheduler();
    Singleton<MessageBoxManager>::getInstance()->toast("");  // the toast node, kept for the run
    Panel::create();  // a panel's header: its scene file's sheet enters the caches
    // The interface effects' data, read on an effect's first play, stays loaded for the run.
    CCNode* effects = CCNode::create();
    for (int type = 0; type <= UIEffectsManager::kLastType; ++type) {
        UIEffectsManager::getInstance()->playEffect(type, effects, false);
    }
    effects->removeAllChildrenWithCleanup(true);
    TipManager::getInstance()->removeAllTips();  // the containers of types 7 and 12
    // Every name with every kind of object once, one input each (an input runs at most 32
    // steps), and a temple task that parses (index 7, task 1), so the temple screen is read.
    for (int name = 0; name < HelpPage::kObservedCount; ++name) {
        for (int kind = 0; kind < kObjectKinds; ++kind) {
            const uint8_t warmUp[] = {0, static_cast<uint8_t>(name), static_cast<uint8_t>(kind), 1, 1, 1};
            runOnce(warmUp, sizeof warmUp);
        }
    }
    const uint8_t temple[] = {0, 14, 4, 4, 0x08, 0x07, 0x10, 0x01};
    runOnce(temple, sizeof temple);
    return 0;
}

void runOnce(const uint8_t* data, size_t size) {
    Reader in{data, size};
    GameInfo* info = GameInfo::getInstance();
    info->setGuideMode(false);
    // A player of its own for every input: what one input gives the player (the tutorial's
    // item, a level) must not stay for the next, nor count as an object left alive.
    PersonManager* persons = PersonManager::getInstance();
    Person* const shared = persons->getPerson();
    Person* const player = new Person();
    persons->setPerson(player);
    HelpPage* hub = HelpPage::create();
    if (hub == nullptr) abort();
    hub->retain();
    hub->onEnter();
    CCNotificationCenter* centre = CCNotificationCenter::sharedNotificationCenter();
    for (int steps = 0; steps < 32 && in.more(); ++steps) {
        const uint8_t op = in.byte();
        if (op % 8 == 7) {
            // Time passes: the level-up pop-up's delay, the tutorial's fade, effect ends.
            CCDirector::sharedDirector()->getScheduler()->update(static_cast<float>(in.byte()) / 20.0f);
            continue;
        }
        if (op % 8 == 6) {
            PersonManager::getInstance()->setInfoMode(in.byte() % 5);
            PersonManager::getInstance()->setInfoNpcId(in.text());
            PersonManager::getInstance()->getPerson()->level = std::to_string(in.byte());
            info->setLevelUpAward0(in.byte() % 2 == 0);
            info->setInBattle(in.byte() % 4 == 0);
            continue;
        }
        const char* name = kNames[in.byte() % HelpPage::kObservedCount];
        // Tutorial step 13 sends commands; the fuzzer has no connection.
        CCObject* object = makeObject(in);
        if (std::strcmp(name, "UINewPlaerGuide") == 0) {
            auto* step = dynamic_cast<CCString*>(object);
            if (step != nullptr && atoi(step->getCString()) == 13) continue;
        }
        centre->postNotification(name, object);
    }
    // "uiQuit": the root layer removes the hub with its clean-up (which ends a level-up
    // pop-up still waiting on the scheduler) and releases the host.
    hub->onExit();
    hub->cleanup();
    hub->release();
    UIEffectsManager::getInstance()->removeBlockLayer();
    TipManager::getInstance()->removeAllTips();
    info->setInBattle(false);
    info->setRechargeOpen(false);
    info->setForcePanelSwitch(false);
    settle();
    persons->setPerson(shared);
    player->release();
}

ENGINE_FUZZ_TARGET(hub_notification_fuzz)(const uint8_t* data, size_t size) {
    settle();
    // What the texture cache holds after an input differs by input on purpose (the hub drops
    // textures only the cache holds when it builds a panel; the temple screen replaces a panel
    // without a build): its textures are left out of the count.
    fuzzsupport::expectLiveObjectsBack(
        "hub_notification_fuzz", [&] { runOnce(data, size); },
        [] { return static_cast<int64_t>(CCTextureCache::sharedTextureCache()->count()); });
    return 0;
}

}  // namespace hub_notification_fuzz
