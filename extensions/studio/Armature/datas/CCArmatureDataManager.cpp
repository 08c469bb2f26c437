/*
 * Three reference-counted dictionaries hold the armature, animation and texture records by name,
 * and a map from export path to name lists remembers which file brought in what. An add call first
 * writes the name into the path's list, then puts the record in its dictionary. Unloading a path
 * walks those lists backwards into the dictionaries, the sprite frame cache and the reader.
 * Reading a file goes out through the shared reader helper, which calls back into the add
 * functions here, so the path's entry and the sheet flag are set before the read begins.
 */
#include "extensions/studio/Armature/datas/CCArmatureDataManager.h"

#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCAssert.h"
#include "engine/support/MainThread.h"
#include "extensions/studio/Armature/datas/CCDataReaderHelper.h"
#include "extensions/studio/Armature/datas/CCSpriteSheetLoader.h"

#define ARMATURE_MAIN_THREAD() \
    CC_ASSERT(::engine::isMainThread(), "the armature data manager is used on the main thread only")

namespace engine {
namespace extension {

namespace {

// Null until the first successful initialisation, and again after the test reset, when the next
// request builds a new manager.
CCArmatureDataManager* g_sharedManager = nullptr;

// Building a std::string from a null pointer is undefined, so null becomes the empty string, which
// is a valid map key.
std::string text(const char* s) { return s ? std::string(s) : std::string(); }

// A null record changes nothing: whatever is already stored under the name stays. The id goes
// through the same key conversion as in find and drop, so the three must change together.
void store(engine::CCDictionary* dictionary, const char* id, engine::CCObject* record) {
    if (dictionary == nullptr || record == nullptr) return;
    dictionary->setObject(record, dictionaryKey(id));
}

engine::CCObject* find(engine::CCDictionary* dictionary, const char* id) {
    return dictionary ? dictionary->objectForKey(dictionaryKey(id)) : nullptr;
}

void drop(engine::CCDictionary* dictionary, const char* id) {
    if (dictionary) dictionary->removeObjectForKey(dictionaryKey(id));
}

// create() follows the autorelease convention, so the extra retain keeps the dictionary past the
// current pool; the manager's destructor gives that reference back.
engine::CCDictionary* newDictionary() {
    engine::CCDictionary* dictionary = engine::CCDictionary::create();
    dictionary->retain();
    return dictionary;
}

}  // namespace

CCArmatureDataManager* CCArmatureDataManager::sharedArmatureDataManager() {
    ARMATURE_MAIN_THREAD();
    if (g_sharedManager == nullptr) {
        auto* manager = new CCArmatureDataManager();
        if (manager->init()) {
            g_sharedManager = manager;
        } else {
            delete manager;
        }
    }
    return g_sharedManager;
}

// The dictionaries are emptied before they are released because the getters hand them out: one
// still retained elsewhere loses its records here too. The null checks cover a manager whose
// init() never ran.
CCArmatureDataManager::~CCArmatureDataManager() {
    if (m_pAnimationDatas) m_pAnimationDatas->removeAllObjects();
    if (m_pArmatureDatas) m_pArmatureDatas->removeAllObjects();
    if (m_pTextureDatas) m_pTextureDatas->removeAllObjects();
    m_relativeDatas.clear();
    if (m_pAnimationDatas) m_pAnimationDatas->release();
    if (m_pArmatureDatas) m_pArmatureDatas->release();
    if (m_pTextureDatas) m_pTextureDatas->release();
}

// Each dictionary is made only when absent, so a second call keeps the records already stored.
bool CCArmatureDataManager::init() {
    if (m_pArmatureDatas == nullptr) m_pArmatureDatas = newDictionary();
    if (m_pAnimationDatas == nullptr) m_pAnimationDatas = newDictionary();
    if (m_pTextureDatas == nullptr) m_pTextureDatas = newDictionary();
    return true;
}

void CCArmatureDataManager::addArmatureData(const char* id, CCArmatureData* armatureData,
                                            const char* configFilePath) {
    ARMATURE_MAIN_THREAD();
    if (m_pArmatureDatas == nullptr) return;
    getRelativeData(configFilePath)->armatures.push_back(text(id));
    store(m_pArmatureDatas, id, armatureData);
}

CCArmatureData* CCArmatureDataManager::getArmatureData(const char* id) {
    return static_cast<CCArmatureData*>(find(m_pArmatureDatas, id));
}

void CCArmatureDataManager::removeArmatureData(const char* id) { drop(m_pArmatureDatas, id); }

void CCArmatureDataManager::addAnimationData(const char* id, CCAnimationData* animationData,
                                             const char* configFilePath) {
    ARMATURE_MAIN_THREAD();
    if (m_pAnimationDatas == nullptr) return;
    getRelativeData(configFilePath)->animations.push_back(text(id));
    store(m_pAnimationDatas, id, animationData);
}

CCAnimationData* CCArmatureDataManager::getAnimationData(const char* id) {
    return static_cast<CCAnimationData*>(find(m_pAnimationDatas, id));
}

void CCArmatureDataManager::removeAnimationData(const char* id) { drop(m_pAnimationDatas, id); }

void CCArmatureDataManager::addTextureData(const char* id, CCTextureData* textureData,
                                           const char* configFilePath) {
    ARMATURE_MAIN_THREAD();
    if (m_pTextureDatas == nullptr) return;
    getRelativeData(configFilePath)->textures.push_back(text(id));
    store(m_pTextureDatas, id, textureData);
}

CCTextureData* CCArmatureDataManager::getTextureData(const char* id) {
    return static_cast<CCTextureData*>(find(m_pTextureDatas, id));
}

void CCArmatureDataManager::removeTextureData(const char* id) { drop(m_pTextureDatas, id); }

void CCArmatureDataManager::addArmatureFileInfo(const char* configFilePath) {
    ARMATURE_MAIN_THREAD();
    addRelativeData(configFilePath);
    // Must be set before the read: the binary reader tests this flag once its records are stored
    // and skips the sprite sheets when it is false.
    m_autoLoadSpriteFile = true;
    CCDataReaderHelper::sharedDataReaderHelper()->addDataFromFile(text(configFilePath).c_str());
}

// For a path that was never added, the lookup creates an empty entry, the loops do nothing and the
// erase takes the entry out again.
void CCArmatureDataManager::removeArmatureFileInfo(const char* configFilePath) {
    ARMATURE_MAIN_THREAD();
    // A copy: the removals below must not see the entry change under them.
    const CCRelativeData data = *getRelativeData(configFilePath);
    for (const std::string& name : data.armatures) removeArmatureData(name.c_str());
    for (const std::string& name : data.animations) removeAnimationData(name.c_str());
    for (const std::string& name : data.textures) removeTextureData(name.c_str());
    for (const std::string& plist : data.plistFiles) {
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->removeSpriteFramesFromFile(plist.c_str());
    }
    m_relativeDatas.erase(text(configFilePath));
    CCDataReaderHelper::sharedDataReaderHelper()->removeConfigFile(text(configFilePath).c_str());
}

// emplace leaves an existing entry alone, so adding a path again keeps the lists gathered so far.
void CCArmatureDataManager::addRelativeData(const char* configFilePath) {
    m_relativeDatas.emplace(text(configFilePath), CCRelativeData());
}

// Map nodes do not move, so the pointer survives the adding of other paths; it dangles once this
// path's entry is erased.
CCRelativeData* CCArmatureDataManager::getRelativeData(const char* configFilePath) {
    return &m_relativeDatas[text(configFilePath)];
}

void CCArmatureDataManager::addSpriteFrameFromFile(const char* plistPath, const char* imagePath,
                                                   const char* configFilePath) {
    ARMATURE_MAIN_THREAD();
    getRelativeData(configFilePath)->plistFiles.push_back(text(plistPath));
    CCSpriteSheetLoader::sharedSpriteSheetLoader()->addSpriteFramesFromFile(plistPath, imagePath);
}

void resetArmatureDataForTesting() {
    if (g_sharedManager != nullptr) {
        CCArmatureDataManager* manager = g_sharedManager;
        // Cleared before the release, so nothing that runs during the destruction can fetch the
        // dying manager through the shared accessor.
        g_sharedManager = nullptr;
        manager->release();
    }
    CCDataReaderHelper::clearConfigFileListForTesting();
    CCSpriteSheetLoader::setLoadHook(nullptr);
}

}  // namespace extension
}  // namespace engine
