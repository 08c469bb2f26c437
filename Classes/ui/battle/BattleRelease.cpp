/*
 * Remembers what the shared caches held when the first battle screen opened and, once no battle
 * screen exists, removes what has come in since. OpenScreen's constructor and destructor count the
 * screens: the first one takes the snapshot, and the last one to go posts releaseLeftovers for the
 * next frame. The state is a handful of globals without a lock, so the calls belong on one thread.
 */
#include "Classes/ui/battle/BattleRelease.h"

#include <cstring>
#include <vector>

#include "engine/base/CCDirector.h"
#include "engine/platform/CCDirectorCaller.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCTextureCache.h"
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"

namespace battle {

const char* const kFightSheet = "image/ui/fight/fightRes.plist";
const char* const kSettlementSheet = "image/ui/fight/fightSettlement.plist";
const char* const kEffectFolder = "image/battle/";

namespace {

// What the caches held when the first battle screen opened.
struct StartingPoint {
    std::set<std::string> textures;      // texture cache keys
    std::set<std::string> effectFiles;   // armature files read
};

// g_open counts the living screens, g_kept tells whether g_start holds a valid snapshot, and
// g_posted whether a call for the next frame is already waiting.
int g_open = 0;
bool g_kept = false;
bool g_posted = false;
StartingPoint g_start;

StartingPoint takeStartingPoint() {
    StartingPoint start;
    for (const auto& entry : engine::CCTextureCache::sharedTextureCache()->entries()) start.textures.insert(entry.key);
    for (const auto& file : engine::extension::CCArmatureDataManager::sharedArmatureDataManager()->getRelativeDatas()) {
        start.effectFiles.insert(file.first);
    }
    return start;
}

bool underEffectFolder(const std::string& path) { return path.compare(0, std::strlen(kEffectFolder), kEffectFolder) == 0; }

void releaseNextFrame() {
    // When screens open and close twice within one frame, the second close finds the first post
    // still waiting and adds none.
    if (g_posted) return;
    g_posted = true;
    engine::CCDirectorCaller::postToNextFrame([] {
        g_posted = false;
        // A purge that ended the director took the caches with it.
        if (engine::CCDirector::existingDirector() == nullptr) return;
        releaseLeftovers();
    });
}

}  // namespace

OpenScreen::OpenScreen() {
    if (g_open++ == 0 && !g_kept) {
        g_start = takeStartingPoint();
        g_kept = true;
    }
}

OpenScreen::~OpenScreen() {
    if (--g_open == 0) releaseNextFrame();
}

int openScreens() { return g_open; }

bool releasePending() { return g_kept; }

void releaseLeftovers() {
    // The count is tested again here because a screen may have opened after the post; that
    // screen's own close then posts anew.
    if (g_open > 0 || !g_kept) return;
    g_kept = false;
    const StartingPoint start = std::move(g_start);
    g_start = StartingPoint();

    // The sheets' frames hold their textures: they go first.
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    for (const char* sheet : {kFightSheet, kSettlementSheet}) {
        if (frames->isLoaded(sheet)) frames->removeSpriteFramesFromFile(sheet);
    }
    auto* effects = engine::extension::CCArmatureDataManager::sharedArmatureDataManager();
    // The names are gathered first, as removing files while walking the manager's own collection
    // could change what is being walked.
    std::vector<std::string> read;
    for (const auto& file : effects->getRelativeDatas()) {
        if (underEffectFolder(file.first) && start.effectFiles.count(file.first) == 0) read.push_back(file.first);
    }
    for (const std::string& file : read) effects->removeArmatureFileInfo(file.c_str());

    // Then every texture taken in since the start that only the cache still holds.
    engine::CCTextureCache* textures = engine::CCTextureCache::sharedTextureCache();
    for (const auto& entry : textures->entries()) {
        if (start.textures.count(entry.key) != 0) continue;
        engine::CCTexture2D* texture = textures->textureForKey(entry.key.c_str());
        if (texture != nullptr && texture->isSingleReference()) textures->removeTextureForKey(entry.key.c_str());
    }
}

}  // namespace battle
