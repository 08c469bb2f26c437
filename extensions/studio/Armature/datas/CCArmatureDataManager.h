#pragma once
// The one registry of skeletal-animation data: armature, animation and texture records by
// name, as the export readers stored them, and per export file what that file brought in
// (names and sprite sheets), so that one call unloads a whole file.  Main thread only.
#include <map>
#include <string>
#include <vector>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCObject.h"
#include "extensions/studio/Armature/datas/CCDatas.h"

namespace engine {
namespace extension {

// What one export file contributed.  A list may name the same entry twice.
struct CCRelativeData {
    std::vector<std::string> plistFiles;
    std::vector<std::string> armatures;
    std::vector<std::string> animations;
    std::vector<std::string> textures;
};

class CCArmatureDataManager : public engine::CCObject {
public:
    // The single manager, made and initialised on first use; it lives to the end of the run.
    static CCArmatureDataManager* sharedArmatureDataManager();

    ~CCArmatureDataManager() override;
    CCArmatureDataManager(const CCArmatureDataManager&) = delete;
    CCArmatureDataManager& operator=(const CCArmatureDataManager&) = delete;

    // Makes the three empty dictionaries; true.
    virtual bool init();

    // Stores the record under the name (replacing and releasing a record stored there) and
    // lists the name for the configuration file.
    void addArmatureData(const char* id, CCArmatureData* armatureData, const char* configFilePath = "");
    // The record stored under the name, or null.
    CCArmatureData* getArmatureData(const char* id);
    void removeArmatureData(const char* id);

    void addAnimationData(const char* id, CCAnimationData* animationData, const char* configFilePath = "");
    CCAnimationData* getAnimationData(const char* id);
    void removeAnimationData(const char* id);

    void addTextureData(const char* id, CCTextureData* textureData, const char* configFilePath = "");
    CCTextureData* getTextureData(const char* id);
    void removeTextureData(const char* id);

    // Registers the file, turns automatic sheet loading on and reads the file now (once per
    // path until it is removed): records, sprite frames and all are ready on return.
    void addArmatureFileInfo(const char* configFilePath);
    // Unloads what the file contributed, by name: its records and its sheets' frames; the
    // reader forgets the path, so a later add reads it again.
    virtual void removeArmatureFileInfo(const char* configFilePath);

    // An empty entry for the path unless it has one.
    void addRelativeData(const char* configFilePath);
    // The path's entry, made empty when absent; never null.
    CCRelativeData* getRelativeData(const char* configFilePath);

    // Lists the sheet for the file and loads it through the sprite-sheet loader.
    void addSpriteFrameFromFile(const char* plistPath, const char* imagePath, const char* configFilePath = "");

    bool isAutoLoadSpriteFile() const { return m_autoLoadSpriteFile; }

    // The three registries and the per-file lists, for dumps and tests.
    engine::CCDictionary* getArmatureDatas() const { return m_pArmatureDatas; }
    engine::CCDictionary* getAnimationDatas() const { return m_pAnimationDatas; }
    engine::CCDictionary* getTextureDatas() const { return m_pTextureDatas; }
    const std::map<std::string, CCRelativeData>& getRelativeDatas() const { return m_relativeDatas; }

private:
    friend void resetArmatureDataForTesting();
    CCArmatureDataManager() = default;

    engine::CCDictionary* m_pArmatureDatas = nullptr;
    engine::CCDictionary* m_pAnimationDatas = nullptr;
    engine::CCDictionary* m_pTextureDatas = nullptr;
    bool m_autoLoadSpriteFile = false;
    std::map<std::string, CCRelativeData> m_relativeDatas;
};

// Tests only: destroys the manager (records released in its destruction order), clears the
// reader's list of files already read and removes the sheet hook, so every test starts from
// a fresh process's state.
void resetArmatureDataForTesting();

}  // namespace extension
}  // namespace engine
