// The purchase prompts read records that screens build from server data, the player's values
// (decimal text from the server) and language texts.  Under a running scene of a headless
// director (GL calls only counted), over the game bundle and its sample tables, the bytes
// give prompt records (any type, arguments under any key and of any object kind, any price),
// the player's values as arbitrary text, and the prompts' language texts (with any
// conversions) in a scratch language file.  They post the four notifications and answer the
// boxes.  Checks: no sanitizer report; every command sent is one of the six forms (the stage
// id decimal digits, at most 20); the live-object count is back after a drain.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Classes/framework/uiControl/ToolkitHooks.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/framework/utils/GameSheets.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/Person.h"
#include "Classes/ui/panel/messagebox/DT_MessageEx.h"
#include "Classes/ui/panel/messagebox/MessageCenter.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCScene.h"
#include "engine/base/CCString.h"
#include "engine/base/FrameClock.h"
#include "engine/platform/CCApplication.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/GLRecorder.h"
#include "engine/platform/GLRecorderLimits.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/support/MainThread.h"
#include "fuzz/FuzzApp.h"
#include "fuzz/FuzzBoxes.h"
#include "fuzz/FuzzLiveObjects.h"
#include "fuzz/FuzzScratch.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace purchase_prompt_fuzz {

using namespace engine;

namespace {

using App = fuzzsupport::HeadlessApp;

struct Reader : fuzzsupport::ByteStream {
    using ByteStream::ByteStream;
    int number() {
        const uint8_t kind = byte() % 4;
        if (kind == 0) return static_cast<int>(byte()) - 128;
        if (kind == 1) return static_cast<int>(byte()) * 10;
        if (kind == 2) return static_cast<int>(static_cast<uint32_t>(byte()) << 24 | static_cast<uint32_t>(byte()) << 16 |
                                                static_cast<uint32_t>(byte()) << 8 | byte());
        return byte() % 16;
    }
    // A short text of any bytes, NUL included.
    std::string text() {
        const size_t n = byte() % 24;
        std::string out;
        for (size_t i = 0; i < n; ++i) out.push_back(static_cast<char>(byte()));
        return out;
    }
};

// The language ids the prompts read; the three with one "%s" in the sample come first.
constexpr int kTextIds[] = {138, 437, 470, 13, 33, 114, 124, 135, 151, 164, 208,
                            251, 254, 327, 357, 411, 445, 471, 472, 560};

ManualClock* g_clock = nullptr;
std::string g_scratch;
std::vector<std::string>* g_commands = nullptr;

void frames(int n) {
    for (int i = 0; i < n; ++i) {
        g_clock->advance(1.0 / 30);
        CCDirector::sharedDirector()->mainLoop();
    }
}

void drain() { CCPoolManager::sharedPoolManager()->pop(); }

bool digits(const std::string& text) {
    if (text.empty() || text.size() > 20) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

bool knownCommand(const std::string& command) {
    for (const char* fixed : {"BuyStamina", "BuyQi", "BuyGodStamina", "CoolDownSweepLevel", "BuyLiudaoReviveTime"})
        if (command == fixed) return true;
    const std::string attack = "BuyAttackLevelTimes ";
    return command.compare(0, attack.size(), attack) == 0 && digits(command.substr(attack.size()));
}

// Writes the language file the prompts read their texts from: the sample text, the sample
// text with one "%s", or any bytes (escaped so the file stays readable, else nothing loads).
void writeTexts(Reader& in) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<texts>\n";
    for (int id : kTextIds) {
        std::string text;
        switch (in.byte() % 4) {
            case 0: text = "T" + std::to_string(id); break;
            case 1: text = "T" + std::to_string(id) + ":%s"; break;
            default:
                for (char c : in.text()) {
                    if (c == '<') text += "&lt;";
                    else if (c == '&') text += "&amp;";
                    else if (c != '\0') text.push_back(c);
                }
                break;
        }
        xml += "<t key=\"" + std::to_string(id) + "\"><s>" + text + "</s></t>\n";
    }
    xml += "</texts>\n";
    std::ofstream(g_scratch + "/lang/zh.xml", std::ios::binary | std::ios::trunc) << xml;
    LangMgr::getInstance()->resetForTesting();
    LangMgr::getInstance()->loadLangFile();
}

CCObject* argument(Reader& in) {
    switch (in.byte() % 5) {
        case 0: return CCInteger::create(in.number());
        case 1: return CCString::create(in.text());
        case 2: return CCString::create(std::to_string(in.number()));
        case 3: return CCDictionary::create();
        default: return nullptr;
    }
}

DT_MessageEx* record(Reader& in) {
    DT_MessageEx* made = DT_MessageEx::create();
    made->setType(static_cast<int>(in.byte() % 12) - 1);
    if (in.byte() % 8 == 0) return made;  // no arguments at all
    CCDictionary* data = CCDictionary::create();
    for (int n = in.byte() % 5; n > 0; --n) {
        const uint8_t k = in.byte();
        const int key = k % 3 == 0 ? static_cast<int>(k) - 128 : 9 + k % 4;
        if (CCObject* value = argument(in)) data->setObject(value, key);
    }
    made->setData(data);
    return made;
}

void runOnce(const uint8_t* data, size_t size) {
    Reader in{data, size};
    std::vector<std::string> commands;
    g_commands = &commands;
    if (in.byte() % 2 == 1) writeTexts(in);

    Person* person = new Person();
    person->vip = in.byte() % 3 == 0 ? in.text() : std::to_string(in.byte() % 12);
    person->dollar = in.byte() % 3 == 0 ? in.text() : std::to_string(in.number());
    person->buystaminatime = in.byte() % 3 == 0 ? in.text() : std::to_string(in.byte() % 8);
    person->buyqitime = in.text();
    person->buygodstaminatime = std::to_string(in.number());
    PersonManager::getInstance()->setPerson(person);

    MessageCenter* centre = MessageCenter::create();
    centre->retain();
    CCNotificationCenter* notices = CCNotificationCenter::sharedNotificationCenter();
    for (int steps = 0; steps < 32 && in.more(); ++steps) {
        switch (in.byte() % 6) {
            case 0: notices->postNotification("UI_Task_MessageBox", record(in)); break;
            case 1: {
                const char* const names[] = {"UIBuyStamina", "UIBuyQi", "UIBuyGodStamina"};
                notices->postNotification(names[in.byte() % 3], nullptr);
                break;
            }
            case 2:
            case 3: fuzzsupport::answerBox(in.byte()); break;
            case 4: notices->postNotification("UI_Task_MessageBox", argument(in)); break;
            default: frames(1 + in.byte() % 3); break;
        }
    }
    fuzzsupport::closeBoxes(16, [] { frames(1); });
    frames(2);
    centre->release();
    drain();
    PersonManager::getInstance()->setPerson(nullptr);
    delete person;
    g_commands = nullptr;
    for (const std::string& command : commands) {
        if (!knownCommand(command)) {
            std::fprintf(stderr, "purchase_prompt_fuzz: unexpected command \"%s\"\n", command.c_str());
            std::abort();
        }
    }
    drain();
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(purchase_prompt_fuzz)(int* argc, char*** argv) {
    static DiscardLogSink sink;
    setLogSink(&sink);
    markMainThread();
    fuzzsupport::useGameBundle(argc, argv, "ccb/MessageBox.ccbi", UITOOLKIT_FUZZ_BUNDLE);
    // The scratch language file is found before the bundle's.
    g_scratch = fuzzsupport::makeScratchDir("purchase-prompt-fuzz");
    std::error_code ec;
    std::filesystem::create_directories(g_scratch + "/lang", ec);
    CCFileUtils::sharedFileUtils()->setSearchPaths({g_scratch + "/", ""});
    static ConfigHelper reader;
    loadAllConfigTables(&reader);
    LangMgr::getInstance()->loadLangFile();

    static ManualClock clock;
    static ScopedFrameClock scopedClock(&clock);
    g_clock = &clock;
    static gl::ScopedRecorder recorder(gl::ScopedRecorder::Mode::Count);
    gl::answerPhoneLimits();
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("image/ui/common/commonUI.plist");
    if (!CCSpriteFrameCache::sharedSpriteFrameCache()->isLoaded("image/ui/common/commonUI.plist")) {
        std::fprintf(stderr, "purchase_prompt_fuzz: the common sheet did not load\n");
        std::abort();
    }
    loadGameSheets();
    static App app;
    CCDirector::sharedDirector()->runWithScene(CCScene::create());
    CCDirector::sharedDirector()->mainLoop();

    ToolkitHooks hooks = toolkit::hooks();
    hooks.sendCommand = [](const char* command) {
        if (g_commands != nullptr) g_commands->push_back(command != nullptr ? command : "(null)");
    };
    toolkit::setHooks(hooks);
    // The box's file and sheet, the fonts and a written language file exist before the
    // counting starts.
    // Every prompt type once, each answered, over a written language file.
    const uint8_t warmUp[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 100, 1, 0, 1, 48, 3, 0, 1, 0, 2, 0, 5, 0, 0, 7, 1, 1, 2, 0, 3, 1, 2, 0, 0, 8, 1, 1, 4, 0, 1, 3, 2, 1, 0, 2, 1, 2, 4, 0, 1, 2, 1, 1, 3, 49, 50, 51, 2, 0, 0, 6, 1, 0, 2, 2, 0, 9, 1, 0, 2, 0, 1, 1, 2, 0, 1, 2, 2, 2};
    runOnce(warmUp, sizeof warmUp);
    if (LangMgr::getInstance()->getString(138) == nullptr) {
        std::fprintf(stderr, "purchase_prompt_fuzz: the scratch language file did not load\n");
        std::abort();
    }
    return 0;
}

ENGINE_FUZZ_TARGET(purchase_prompt_fuzz)(const uint8_t* data, size_t size) {
    drain();
    fuzzsupport::expectLiveObjectsBack("purchase_prompt_fuzz", [&] { runOnce(data, size); });
    return 0;
}

}  // namespace purchase_prompt_fuzz
