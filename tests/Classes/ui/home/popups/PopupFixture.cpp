/*
 * Builds the world a pop-up test runs in and takes it down again. SetUp only registers texts, so a
 * test can still add its own table data before it calls start(), which loads everything and leaves
 * the scene one frame in. From then on a test typically passes a node from read() to show() and
 * checks what the recorders caught. The helpers use objects that start() creates, so they must not
 * be called earlier, while TearDown copes with a test that never started.
 */
#include "tests/Classes/ui/home/popups/PopupFixture.h"

#include <filesystem>

#include "Classes/framework/utils/GameSheets.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/SoundManager.h"
#include "Classes/main/manager/TipManager.h"
#include "Classes/ui/panel/common/CommonInfo.h"
#include "Classes/ui/uiMain/HomeLoaders.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTextureCache.h"
#include "tests/support/GameBundle.h"
#include "tests/support/TestSupport.h"

namespace hometest {

namespace {

// The texts the pop-ups show, with the sample file's conversions.
const std::vector<std::pair<int, std::string>> kTexts = {
    {1, "丹成"},          {78, "灵气已满"},     {156, "体力已满"},       {169, "ft_xitong_101.png"},
    {265, "名字为空"},     {273, "改名成功"},     {283, "元宝不足"},       {336, "神殿%d级"},
    {384, "名字太长"},     {399, "名字有空格"},   {448, "灵气%.1f小时"},   {457, "神力已满"},
    {502, "男"},          {521, "神力%.1f小时"}, {529, "神殿名%s"},       {532, "体力%.1f小时"},
    {551, "请输入名字"},   {643, "炼丹%d级"},     {644, "等级%d"},         {645, "上阵%d"}};

// Each path is used twice, as the place to read from under the bundle directory and as the name
// handed to put(). A pop-up that needs another scene file or sheet must have it listed here.
const char* const kFiles[] = {
    "ccb/CommonInfo.ccbi", "ccb/MessageBox.ccbi", "ccb/BaseInfo.ccbi", "ccb/SystemSetting.ccbi",
    "ccb/BaseInfoChangeName.ccbi", "ccb/LvUpAwardPanel.ccbi",
    "image/ui/common/commonUI.plist", "image/ui/common/commonUI.png",
    "image/ui/common/commonUI2.plist", "image/ui/common/commonUI2.png",
    "image/ui/system/system.plist", "image/ui/system/system.png",
    "image/ui/guide/shengjiPlist.plist", "image/ui/guide/shengjiPlist.png",
    "image/element/character/renwuHead1.plist", "image/element/character/renwuHead1.png"};

}  // namespace

void PopupFixture::SetUp() {
    modeltest::ModelFixture::SetUp();
    // The texts go in after the base set-up and before start() calls load(). A test that wants a
    // different set of texts has the same window.
    for (const auto& [id, value] : kTexts) ModelFixture::text(id, value);
}

void PopupFixture::start() {
    namespace fs = std::filesystem;
    const fs::path source = enginetest::gameBundleDir();
    // The files are put in place before load() and before the sheets below are asked for by the
    // same relative paths.
    for (const char* relative : kFiles) put(relative, enginetest::readFile((source / relative).string()));
    running = std::make_unique<enginetest::RunningScene>();
    load();
    textures = std::make_unique<enginetest::CountingTextures>();
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("image/ui/common/commonUI.plist");
    loadGameSheets();
    engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile(
        "image/element/character/renwuHead1.plist");

    person = new Person();
    // The player must exist before addNpc(), which adds to `person` without a null check.
    PersonManager::getInstance()->setPerson(person);
    own = addNpc("1", true);
    GameInfo::getInstance()->setGuideMode(false);
    // A connection that is made but never reached: commands reach the send observer.
    net = std::make_unique<nettest::NetEnvironment>(
        [](NetConfig& config) { config.threadStarter = [](std::function<void()>, std::thread*) { return true; }; });
    GameManager::getInstance()->connect("acc", "pw");
    GameInfo::getInstance()->setLoginSent(true);
    GameInfo::getInstance()->activityopening6 = false;
    audio = std::make_unique<gametest::RecordingAudioPort>();
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("musicCtrl", true);
    engine::CCUserDefault::sharedUserDefault()->setBoolForKey("effectCtrl", true);
    SoundManager::getInstance()->resetForTesting();
    // The recorders start after the connection and the player are set up, so a test's lists do not
    // include what those steps caused.
    commands = std::make_unique<gametest::CommandRecorder>();
    boxes = std::make_unique<gametest::BoxRecorder>();
    posts = std::make_unique<gametest::PostRecorder>(std::vector<std::string>{
        "UIShowNewFunAfterLvUp", "VIPLING_DATA_REQUEST", "UIShowChangeNameInfo", "UIChangeToRecharge",
        "UIShowTemplateItemInfo", "UIShowTemplateEquipeInfo", "UIShowNPCInfo", "UIVIPAwardList"});
    // The time is given in seconds: 7 * 3600 + 5 * 60 + 9 = 25509, which is 7:05:09.
    clock = std::make_unique<modeltest::ScopedGameClock>(7 * 3600 + 5 * 60 + 9);
    running->scene()->addChild(TipManager::getInstance()->getTipLayer(), 800);
    running->step(1.0 / 30);
}

void PopupFixture::TearDown() {
    // `running` doubles as the sign that start() got as far as making the scene; without it there
    // is nothing in this block to undo.
    if (running) {
        TipManager::getInstance()->releaseTipLayer();
        posts.reset();
        boxes.reset();
        commands.reset();
        clock.reset();
        // The socket is closed while the network environment it was opened in still exists;
        // net.reset() must stay after it.
        GameManager::getInstance()->closeSocket();
        net.reset();
        running.reset();
        textures.reset();
        audio.reset();
    }
    HomeLoaders::clearAll();
    GameInfo::getInstance()->setLoginSent(false);
    // The manager lets go of the player before the fixture drops its own reference from `new`, so
    // the singleton is not left pointing at a player from a finished test.
    PersonManager::getInstance()->setPerson(nullptr);
    if (person != nullptr) person->release();
    modeltest::ModelFixture::TearDown();
}

engine::CCNode* PopupFixture::read(const std::string& name, engine::CCNodeLoader* loader, bool withFrame) {
    if (withFrame) {
        return GameHelper::createNodeFromCCB("ccb/", name, loader, nullptr, "CommonInfo", CommonInfoLoader::loader());
    }
    return GameHelper::createNodeFromCCB("ccb/", name, loader, nullptr);
}

void PopupFixture::show(engine::CCNode* node) {
    running->scene()->addChild(node);
    running->step(1.0 / 30);
}

void PopupFixture::frames(int count, double seconds) {
    for (int i = 0; i < count; ++i) running->step(seconds);
}

NPC* PopupFixture::addNpc(const std::string& position, bool isOwn) {
    auto* npc = new NPC();
    // The id is built from the position and the owner flag: the own character at "1" gets "910", a
    // companion at "2" gets "921". Two calls with the same position and flag give the same id.
    npc->id = "9" + position + (isOwn ? "0" : "1");
    npc->typeID = "10001";
    npc->code = "npc10001";
    npc->quality = "3";
    npc->gender = "男";
    npc->position = position;
    npc->ismain = isOwn;
    person->addNpc(npc);
    // This drops the reference from `new`, so the returned pointer is borrowed and callers must
    // not release it.
    npc->release();
    // The line-up is updated only once the position is set and the character has been added.
    person->updateLineup();
    return npc;
}

std::string PopupFixture::langText(int id) {
    return LangMgr::getInstance()->getText(id);
}

std::vector<std::string> PopupFixture::posted() const {
    return posts->names();
}

}  // namespace hometest
