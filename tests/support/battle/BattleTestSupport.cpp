/*
 * Supplies battle tests with their input and stands in for the parts that answer a battle's
 * stages. The builder functions turn plain vectors and numbers into effect exports and nested
 * battle records, while the fixture prepares sound, random numbers, sprite frames and a running
 * scene around each case and takes them down in a fixed order. The stage answerer observes the
 * battle's notifications, logs each one as text and then completes its callback inside the post,
 * some frames later or not at all. For the delayed answers a case has to call the answerer's
 * frame() itself, since nothing here ties it to the scene's steps.
 */
#include "tests/support/battle/BattleTestSupport.h"

#include <cstdint>
#include <filesystem>

#include "Classes/framework/utils/GameSheets.h"
#include "Classes/ui/battle/BattleNotifications.h"
#include "Classes/ui/battle/action/FightResManager.h"
#include "Classes/ui/battle/action/HoldAndExecute.h"
#include "engine/base/CCConfiguration.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCUserDefault.h"
#include "Classes/main/manager/SoundManager.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/Random.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"
#include "tests/support/BundleFixture.h"
#include "tests/support/GameBundle.h"
#include "tests/support/writers/ImageWriters.h"

namespace battletest {

using V = armaturewriters::ExportValue;

// Builds the smallest tree with one bone and one movement, whose bone track has just a first and a
// last key frame. With frames = 10 the movement lasts 10 and the key frames carry fi 0 and 9; with
// frames = 1 both key frames carry 0.
V effectTree(const std::string& name, int frames, bool loop) {
    V root = V::object();
    root.add("content_scale", V::number("1"));
    V armature = V::object();
    armature.add("strVersion", V::string("2.0.0"));
    armature.add("version", V::number("2"));
    armature.add("name", V::string(name));
    V bone = armaturewriters::placement(0, 0);
    bone.add("name", V::string("main"));
    bone.add("parent", V::null());
    bone.add("display_data", V::array());
    armature.add("bone_data", V::array({bone}));
    root.add("armature_data", V::array({armature}));

    auto frame = [](int index) {
        V f = armaturewriters::placement(0, 0);
        f.add("dI", V::number("0"));
        f.add("fi", V::number(index));
        f.add("twE", V::number("0"));
        f.add("tweenFrame", V::boolean(true));
        return f;
    };
    V movement = V::object({{"name", V::string("play")}, {"dr", V::number(frames)}, {"lp", V::boolean(loop)},
                            {"to", V::number("0")}, {"drTW", V::number(frames)}, {"twE", V::number("0")},
                            {"sc", V::number("1")}});
    movement.add("mov_bone_data",
                 V::array({V::object({{"name", V::string("main")},
                                      {"dl", V::number("0")},
                                      {"frame_data", V::array({frame(0), frame(frames - 1)})}})}));
    root.add("animation_data",
             V::array({V::object({{"name", V::string(name)}, {"mov_data", V::array({movement})}})}));
    // Both lists stay empty, like the bone's display_data above, so the export names no picture
    // and none has to be written beside it.
    root.add("texture_data", V::array());
    root.add("config_file_path", V::array());
    return root;
}

// The path comes from FightResManager itself, so the file follows that class's naming rule instead
// of a second copy of it. A failed ASSERT_TRUE returns only from this function; the calling case
// runs on unless it checks HasFatalFailure().
void writeEffect(const std::string& root, const std::string& name, int frames, bool loop) {
    const std::string path = root + "/" + FightResManager::getEffectPath(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(enginetest::writeFile(path, armaturewriters::toExportJson(effectTree(name, frames, loop)))) << path;
}

namespace {

// An empty vector gives an empty array, not null, so a record built with the default arguments
// still has lists that can be counted and walked.
engine::CCArray* arrayOf(const std::vector<engine::CCObject*>& items) {
    engine::CCArray* array = engine::CCArray::create();
    for (engine::CCObject* item : items) array->addObject(item);
    return array;
}

// A vector of derived pointers does not convert to a vector of base pointers, so the range
// constructor converts the elements one by one.
template <class T>
std::vector<engine::CCObject*> objects(const std::vector<T*>& items) {
    return std::vector<engine::CCObject*>(items.begin(), items.end());
}

}  // namespace

DT_BuffEffect* buffOf(int64_t leader, int64_t actorId, int64_t mifaTypeId, bool activated, bool hasFlag) {
    DT_BuffEffect* effect = DT_BuffEffect::create();
    effect->setLeaderId(leader);
    effect->setActorId(actorId);
    effect->setMifaTypeId(mifaTypeId);
    effect->setIconActiviated(activated);
    // An activated effect has the flag whatever hasFlag says: (true, false) sets both. Passing
    // (false, true) is the way to get a flag that is present but off, and (false, false) leaves
    // both unset.
    effect->setHasIconActiviated(hasFlag || activated);
    return effect;
}

// Consequences are records of this same type, so nested calls build a tree from the inside out:
// the inner actionOf results exist before the outer record takes them.
DT_BattleActionResult* actionOf(int64_t leader, int64_t actorId, int kind, int64_t value,
                              std::vector<DT_BattleActionResult*> consequences, std::vector<DT_BuffEffect*> pre,
                              std::vector<DT_BuffEffect*> post) {
    DT_BattleActionResult* record = DT_BattleActionResult::create();
    record->setLeaderId(leader);
    record->setActorId(actorId);
    record->setAction(kind);
    record->setValue(value);
    record->setConsequence(arrayOf(objects(consequences)));
    record->setPreBuffEffect(arrayOf(objects(pre)));
    record->setPostBuffEffect(arrayOf(objects(post)));
    return record;
}

DT_BattleRoundResult* roundOf(std::vector<DT_BattleActionResult*> turns, std::vector<DT_BuffEffect*> pre) {
    DT_BattleRoundResult* record = DT_BattleRoundResult::create();
    record->setTurns(arrayOf(objects(turns)));
    record->setPreBuffEffect(arrayOf(objects(pre)));
    return record;
}

DT_BattleActor* actorOf(int64_t id, int64_t typeId, int maxHp, int quality) {
    DT_BattleActor* record = DT_BattleActor::create();
    record->setId(id);
    record->setTypeId(typeId);
    record->setMaxHp(maxHp);
    record->setQuality(quality);
    return record;
}

// The leader ids are set on the two groups, not on the actors, so an action belongs to a side
// through the leader id given to actionOf. With the defaults the attacker's leader is 100 and the
// defender's is -1.
DT_BattleResult* battleOf(std::vector<DT_BattleRoundResult*> rounds, std::vector<DT_BattleActor*> attackers,
                        std::vector<DT_BattleActor*> defenders, int64_t attackerLeader, int64_t defenderLeader) {
    DT_BattleResult* record = DT_BattleResult::create();
    record->setRounds(arrayOf(objects(rounds)));
    DT_BattleGroup* attacker = DT_BattleGroup::create();
    attacker->setLeaderId(attackerLeader);
    attacker->setActors(arrayOf(objects(attackers)));
    DT_BattleGroup* defender = DT_BattleGroup::create();
    defender->setLeaderId(defenderLeader);
    defender->setActors(arrayOf(objects(defenders)));
    record->setAttacker(attacker);
    record->setDefender(defender);
    return record;
}

void BattleFixture::SetUp() {
    modeltest::SampleDataFixture::SetUp();
    load();
    engine::extension::resetArmatureDataForTesting();
    audio = std::make_unique<gametest::RecordingAudioPort>();
    // Both sound switches on, as a player who never turned them off.
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("musicCtrl", true);
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("effectCtrl", true);
    SoundManager::getInstance()->resetForTesting();
    // Music 1 to 3 are one file in the game: distinct files here, so a case sees which plays.
    std::vector<std::string> music;
    for (int i = 0; i < SoundManager::kMusicCount; ++i) {
        put(musicFile(i));
        music.push_back(musicFile(i));
    }
    SoundManager::getInstance()->setMusicFilesForTesting(music);
    randomState = 7;
    // A linear congruential generator whose 32-bit state wraps on overflow, so each case sees the
    // same sequence. From 7 the state becomes 3429651764, and dropping its lowest bit yields
    // 1714825882; results are never negative. The lambda captures this fixture, so TearDown has to
    // remove it before the fixture goes.
    engine::setRandomSource([this] {
        randomState = randomState * 1103515245u + 12345u;
        return static_cast<int>((randomState >> 1) & 0x7fffffff);
    });
    running = std::make_unique<enginetest::RunningScene>();
    textures = std::make_unique<enginetest::CountingTextures>();
}

std::string BattleFixture::musicFile(int index) {
    return "music/music_temporary/bg/case_music_" + std::to_string(index) + ".mp3";
}

// The path is resolved at the time of the call, so use this after SetUp has put the music files
// into the bundle and while that bundle is still in place.
std::string BattleFixture::musicCall(int index) {
    return "playBackgroundMusic(" + engine::CCFileUtils::sharedFileUtils()->fullPathForFilename(musicFile(index).c_str()) +
           ",loop)";
}

// The scene goes first, while the textures counter and the managers its nodes may use still exist.
// Leaving this to the member destructors would reverse it, because textures is declared after
// running and would be destroyed earlier. The base class comes last, since its SetUp ran first.
void BattleFixture::TearDown() {
    running.reset();
    textures.reset();
    FightResManager::destroyInstance();
    engine::extension::resetArmatureDataForTesting();
    engine::setRandomSource(nullptr);
    audio.reset();
    SoundManager::getInstance()->setMusicFilesForTesting({});
    modeltest::SampleDataFixture::TearDown();
}

void BattleFixture::putImage(const std::string& relative, int width, int height) {
    put(relative);
    // Every byte is 200, alpha included, so the picture is a uniform, partly transparent grey. The
    // cast makes the whole product size_t arithmetic; 256 × 256 gives 262144 bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 200);
    ASSERT_TRUE(enginetest::writePngPixels(bundle.path() + "/" + relative, width, height, 4, pixels));
}

void BattleFixture::addFrames(const std::vector<std::string>& names) {
    putImage("image/test/frames.png", 256, 256);
    engine::CCTexture2D* texture = engine::CCTextureCache::sharedTextureCache()->addImage("image/test/frames.png");
    ASSERT_NE(texture, nullptr);
    // The counter survives across calls and cases, which keeps sizes distinct between separate
    // addFrames calls. Frame 1 is 5 × 4, frame 199 is 203 × 4 and frame 200 is 4 × 5. A frame's
    // size therefore depends on what ran earlier in the process, so compare a sprite with the
    // cached frame and not with fixed numbers.
    static int next = 0;
    for (const std::string& name : names) {
        ++next;
        engine::CCSpriteFrame* frame = engine::CCSpriteFrame::createWithTexture(
            texture, engine::CCRect(0, 0, static_cast<float>(4 + next % 200), static_cast<float>(4 + next / 200)));
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFrame(frame, name.c_str());
    }
}

void BattleFixture::addBattleFrames() {
    std::vector<std::string> names;
    // The loops append one digit to the prefix, giving 010 to 019 here and 051 to 056 below.
    for (int i = 0; i <= 9; ++i) names.push_back("bg_zhandou_01" + std::to_string(i) + ".png");
    for (int i = 1; i <= 6; ++i) names.push_back("bg_zhandou_05" + std::to_string(i) + ".png");
    for (const char* icon : {"01", "02", "03", "04", "06", "07", "012"}) names.push_back(std::string(icon) + ".png");
    addFrames(names);
}

void BattleFixture::addScreenFrames() {
    addBattleFrames();
    addFrames({"bt_normal_020.png", "bt_down_020.png", "bt_disable_020.png", "ft_normal_094.png", "bg_101.png",
               "ft_002.png"});
}

// Each file keeps its relative path from the game bundle, so references between scene files,
// plists and pictures resolve in the case's bundle as they do in the game's.
void BattleFixture::addSettlementFiles() {
    namespace fs = std::filesystem;
    const fs::path source = enginetest::gameBundleDir();
    for (const char* relative :
         {"ccb/FightSettlement/FightSettlementLayer.ccbi", "ccb/FightSettlement/FightSettlementCell.ccbi",
          "image/ui/fight/fightSettlement.plist", "image/ui/fight/fightSettlement.png",
          "image/ui/common/commonUI.plist", "image/ui/common/commonUI.png",
          "image/element/character/renwuHead1.plist", "image/element/character/renwuHead1.png"}) {
        put(relative, enginetest::readFile((source / relative).string()));
    }
    // The settlement takes its stars and frames from the sheets the game's entry reads.
    for (const GameSheet* sheet = gameSheetsBegin(); sheet != gameSheetsEnd(); ++sheet) {
        for (const char* relative : {sheet->plist, sheet->picture}) {
            put(relative, enginetest::readFile((source / relative).string()));
        }
    }
    // Loading has to follow the copying, because the sheets are looked up among the files just put
    // into the bundle.
    loadGameSheets();
}

void BattleFixture::frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) running->step(seconds);
}

// ---- FinishRecorder

FinishRecorder* FinishRecorder::create() {
    auto* recorder = new FinishRecorder();
    recorder->autorelease();
    return recorder;
}

engine::CCCallFuncO* FinishRecorder::callback() {
    return engine::CCCallFuncO::create(this, callfuncO_selector(FinishRecorder::onFinish), nullptr);
}

// One entry is added per call, whatever arrives. A null object or one that is not a CCInteger is
// recorded as INT32_MIN, so a finish without a value still shows up in values().
void FinishRecorder::onFinish(engine::CCObject* value) {
    auto* number = dynamic_cast<engine::CCInteger*>(value);
    values_.push_back(number != nullptr ? number->getValue() : INT32_MIN);
}

// ---- StageAnswerer

class StageAnswerer::Listener : public engine::CCObject {
public:
    // The observer callback receives the posted object but not the notification's name, so there
    // is one listener per name and each carries its own.
    Listener(StageAnswerer* owner, std::string name) : owner_(owner), name_(std::move(name)) {}
    void onPost(engine::CCObject* object) { owner_->onPost(name_, object); }

private:
    StageAnswerer* owner_;
    std::string name_;
};

StageAnswerer::StageAnswerer() {
    for (const char* name : {battle::kMifaAction, battle::kPrepareAction, battle::kAttackAction, battle::kHurtAction,
                             battle::kMoveBackAction, battle::kRefreshRoundCount, battle::kFinish}) {
        auto* listener = new Listener(this, name);
        engine::CCNotificationCenter::sharedNotificationCenter()->addObserver(
            listener, callfuncO_selector(Listener::onPost), name, nullptr);
        // The reference from new is kept here and released by the destructor.
        listeners_.push_back(listener);
    }
}

// Observers are removed before their listener is released, so a later post cannot reach a freed
// listener or this object. Callbacks still waiting are released without being run.
StageAnswerer::~StageAnswerer() {
    for (Listener* listener : listeners_) {
        engine::CCNotificationCenter::sharedNotificationCenter()->removeAllObservers(listener);
        listener->release();
    }
    for (Due& due : due_) due.cbk->release();
}

void StageAnswerer::onPost(const std::string& name, engine::CCObject* object) {
    if (name == battle::kRefreshRoundCount || name == battle::kFinish) {
        auto* count = dynamic_cast<engine::CCInteger*>(object);
        stages_.push_back({name, nullptr, count != nullptr ? "count=" + std::to_string(count->getValue()) : ""});
        return;
    }
    // An object of another type, or null, leaves action null: the stage is still recorded and
    // shown to onStage, with an empty detail, but there is no callback to complete.
    auto* action = dynamic_cast<FightActionFramework*>(object);
    Stage stage{name, action, ""};
    DT_UIBattleOPT* opt = action != nullptr ? action->getOpt() : nullptr;
    if (opt != nullptr) {
        // The type of the data picks the text: a single action record gives its four numbers, plus
        // the parent's actor id when there is a parent, and an array of effects gives just its
        // count.
        if (auto* record = dynamic_cast<DT_BattleActionResult*>(opt->getData())) {
            stage.detail = "leader=" + std::to_string(record->getLeaderId()) + " actor=" + std::to_string(record->getActorId()) +
                           " kind=" + std::to_string(record->getAction()) + " value=" + std::to_string(record->getValue());
            if (opt->getParentData() != nullptr) stage.detail += " parent=" + std::to_string(opt->getParentData()->getActorId());
        } else if (auto* effects = dynamic_cast<engine::CCArray*>(opt->getData())) {
            stage.detail = "effects=" + std::to_string(effects->count());
        }
    }
    // Recorded before the answer, because completing the callback may post the next stage from
    // inside this call, and the list must stay in posting order. The local copy is used from here
    // on, since such a nested post can reallocate stages_.
    stages_.push_back(stage);
    if (onStage) onStage(stage);
    if (opt == nullptr || opt->getCbk() == nullptr) return;
    const auto found = delays.find(name);
    // delayOf wins over the map, and a name in neither is answered at once. The lookup comes after
    // onStage, so a hook can still change the delay of the stage it is looking at.
    const int wait = delayOf ? delayOf(stage) : found != delays.end() ? found->second : 0;
    if (wait < 0) return;
    if (wait == 0) {
        battle::holdAndExecute(opt->getCbk());
        return;
    }
    // The extra reference keeps the callback alive if its action is dropped during the wait;
    // frame() or the destructor gives it back.
    opt->getCbk()->retain();
    due_.push_back({wait, opt->getCbk()});
}

// Works in two passes, because a callback may post a stage that appends to due_ and would
// invalidate the iterator. A stage queued that way starts counting at the next frame. With a delay
// of 2, the first call lowers it to 1 and the second reaches 0 and completes it.
void StageAnswerer::frame() {
    std::vector<engine::CCCallFuncO*> now;
    for (auto it = due_.begin(); it != due_.end();) {
        if (--it->frames <= 0) {
            now.push_back(it->cbk);
            it = due_.erase(it);
        } else {
            ++it;
        }
    }
    for (engine::CCCallFuncO* cbk : now) {
        battle::holdAndExecute(cbk);
        // The reference moved from due_ to now along with the pointer, so this release is its only
        // one.
        cbk->release();
    }
}

std::vector<std::string> StageAnswerer::names() const {
    std::vector<std::string> out;
    for (const Stage& stage : stages_) out.push_back(stage.name);
    return out;
}

// A stage without detail gives the bare name with no trailing space; a counted one reads as the
// name followed by, say, "count=2".
std::vector<std::string> StageAnswerer::lines() const {
    std::vector<std::string> out;
    for (const Stage& stage : stages_) out.push_back(stage.name + (stage.detail.empty() ? "" : " " + stage.detail));
    return out;
}

}  // namespace battletest
