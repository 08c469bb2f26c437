/*
 * Passes a component's sound requests to a replaceable sink and sets up sound from editor records.
 * serialize() reads the JSON or binary form, resolves the path, then either preloads and starts
 * background music or preloads an effect. The sink is shared by all components and is never null,
 * so the forwarding methods call it unchecked. The stored path and loop flag belong to each
 * component and are reset by the preload calls.
 */
#include "extensions/widgets/reader/components/CCComAudio.h"

#include <cstdlib>

#include "audio/SimpleAudioEngine.h"
#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/widgets/reader/ObjectFactory.h"
#include "extensions/widgets/reader/components/SerializeData.h"

namespace engine {
namespace extension {

namespace {
const ObjectFactory::TInfo kComAudioRecord("CCComAudio", &CCComAudio::createInstance);
constexpr int kAudioFileDataChild = 4;
constexpr int kLoopChild = 5;

// Default sink; it asks for the shared engine on each call and so holds no engine pointer.
class FacadeSink : public CCComAudio::Sink {
public:
    void preloadBackgroundMusic(const char* path) override {
        audio::SimpleAudioEngine::sharedEngine()->preloadBackgroundMusic(path);
    }
    void playBackgroundMusic(const char* path, bool loop) override {
        audio::SimpleAudioEngine::sharedEngine()->playBackgroundMusic(path, loop);
    }
    void stopBackgroundMusic(bool releaseData) override {
        audio::SimpleAudioEngine::sharedEngine()->stopBackgroundMusic(releaseData);
    }
    void stopAllEffects() override { audio::SimpleAudioEngine::sharedEngine()->stopAllEffects(); }
    void preloadEffect(const char* path) override { audio::SimpleAudioEngine::sharedEngine()->preloadEffect(path); }
};

FacadeSink g_facade;
CCComAudio::Sink* g_sink = &g_facade;
}  // namespace

CCComAudio::Sink* CCComAudio::setSink(Sink* sink) {
    // The built-in sink is reported as null, which setSink() also accepts, so a caller can restore
    // the earlier state by passing the result back. Sinks are not owned here: an installed one
    // must outlive its use.
    Sink* previous = g_sink == &g_facade ? nullptr : g_sink;
    g_sink = sink != nullptr ? sink : &g_facade;
    return previous;
}

CCComAudio::CCComAudio() { setName("CCComAudio"); }
CCComAudio::~CCComAudio() = default;

CCComAudio* CCComAudio::create() {
    CCComAudio* component = new CCComAudio();
    if (!component->init()) {
        delete component;
        return nullptr;
    }
    component->autorelease();
    return component;
}

CCObject* CCComAudio::createInstance() { return create(); }

bool CCComAudio::init() { return true; }

void CCComAudio::onEnter() {}

void CCComAudio::onExit() {
    stopBackgroundMusic(true);
    stopAllEffects();
}

void CCComAudio::preloadBackgroundMusic(const char* path) {
    g_sink->preloadBackgroundMusic(path);
    setFile(path);
    // A preload clears the loop flag, so a caller wanting it set must do so afterwards, as
    // serialize() does.
    m_bLoop = false;
}

// Only forwards: the stored path and loop flag stay as they were.
void CCComAudio::playBackgroundMusic(const char* path, bool loop) { g_sink->playBackgroundMusic(path, loop); }

void CCComAudio::stopBackgroundMusic(bool releaseData) { g_sink->stopBackgroundMusic(releaseData); }

void CCComAudio::stopAllEffects() { g_sink->stopAllEffects(); }

void CCComAudio::preloadEffect(const char* path) {
    g_sink->preloadEffect(path);
    setFile(path);
    m_bLoop = false;
}

bool CCComAudio::serialize(void* record) {
    const auto* data = static_cast<const SerializeData*>(record);
    if (data == nullptr || data->empty()) return false;
    const components::ComponentRecord read = components::readRecord(*data, kAudioFileDataChild);
    bool result = false;
    bool loop = false;
    // A JSON record must carry class name, file data and path. The binary form is checked for its
    // resource type only, and its loop flag is read by position as text, where anything
    // non-numeric counts as 0.
    if (data->value != nullptr) {
        if (!read.hasClassName || !read.hasFileData || !read.hasPath || read.resourceType != 0) return false;
        loop = DictionaryHelper::getInstance()->getIntValue(*data->value, "loop", 0) != 0;
    } else {
        if (read.resourceType != 0) return false;
        loop = std::atoi(data->childText(kLoopChild)) != 0;
        // A binary record that got this far counts as read, whatever follows.
        result = true;
    }
    setName(components::componentName(read).c_str());
    // From here a missing path or another class name is no error for a binary record, which
    // returns true without touching any sound, while a JSON record returns false.
    if (read.path.empty()) return result;
    const bool music = read.className == "CCBackgroundAudio";
    if (!music && read.className != "CCComAudio") return result;
    const std::string fullPath = components::safeFullPath(read.path, "CCComAudio", "path");
    // A refused path fails for both forms, even where result is already true.
    if (fullPath.empty()) return false;
    if (music) {
        preloadBackgroundMusic(fullPath.c_str());
        // Has to follow the preload, which has just reset the flag to false.
        setLoop(loop);
        playBackgroundMusic(fullPath.c_str(), loop);
    } else {
        // The record's loop value is not applied to effects; the preload leaves the flag false.
        preloadEffect(fullPath.c_str());
    }
    return true;
}

}  // namespace extension
}  // namespace engine
