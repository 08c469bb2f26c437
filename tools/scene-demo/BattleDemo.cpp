// The demo "battle": the tutorial battle (or a recorded BattleResult body, --battle-body) replayed
// on the battle screen over the game bundle, as the root layer shows it.  The shake draws from
// the demo's seed.  The skip button's centre is logged ("battle demo: skip at x,y"), so a script
// can tap it.
#include <fstream>
#include <string>
#include <sys/stat.h>

#include "Classes/SmartRes.h"
#include "Classes/framework/utils/ConfigHelper.h"
#include "Classes/main/manager/ConfigLoader.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/main/protocol/tutorial/TutorialMessages.h"
#include "Classes/ui/battle/FightLayer.h"
#include "engine/base/CCScene.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/Random.h"
#include "tools/scene-demo/Demos.h"

using namespace engine;

namespace scenedemo {
namespace {

// At most kMaxBodyBytes of a regular file, parsed; false otherwise (logged).
bool readBattle(const std::string& path, Q7::Protocol::BattleResult* message) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<size_t>(info.st_size) > q7proto::kMaxBodyBytes) {
        CCLog("scene-demo: cannot read the battle body \"%s\"", path.c_str());
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (q7proto::parse(bytes.data(), bytes.size(), message) != q7proto::ParseResult::Ok) {
        CCLog("scene-demo: \"%s\" is not a battle result", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

CCScene* makeBattleDemo(const DemoContext& context) {
    CCFileUtils::sharedFileUtils()->setSearchPaths({""});
    SmartRes::getInstance()->initResolution();
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("image/ui/common/commonUI.plist");
    LangMgr::getInstance()->loadLangFile();
    static ConfigHelper reader;
    loadAllConfigTables(&reader);
    static unsigned int state = 0;
    state = context.seed;
    engine::setRandomSource([] {
        state = state * 1103515245u + 12345u;
        return static_cast<int>((state >> 1) & 0x7fffffff);
    });

    Q7::Protocol::BattleResult message =
        q7tutorial::firstBattle({(int64_t{1} << 32) + 5, 10901, "p"}, {1000, 10200, "c"}, "e");
    if (!context.battleBody.empty() && !readBattle(context.battleBody, &message)) return nullptr;

    CCScene* scene = CCScene::create();
    FightLayer* layer = FightLayer::create();
    if (layer == nullptr) return nullptr;
    layer->setBattleData(DT_BattleResult::fromProto(message));
    scene->addChild(layer, 0, 15);
    const CCPoint skip = layer->convertToWorldSpace(layer->getSkipMenu()->getPosition());
    CCLog("battle demo: skip at %.0f,%.0f", skip.x, skip.y);
    return scene;
}

}  // namespace scenedemo
