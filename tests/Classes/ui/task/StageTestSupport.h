#pragma once
// What the stage screen's tests share: the screen's sheet, a node read from one of its scene
// files, and the looks the tests read (a sprite's frame, the grey program).
#include <gtest/gtest.h>

#include <string>

#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/helper/nodes/SpriteGrey.h"
#include "Classes/main/manager/TaskManager.h"
#include "Classes/ui/panel/task/TaskShared.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "tests/support/model/NotificationRecorder.h"

namespace stagetest {

// The stage screen's sheet, and the head sheets the client loads at its login screen.
inline void loadTaskSheet() {
    engine::CCSpriteFrameCache* frames = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    frames->addSpriteFramesWithFile(tasks::kTaskSheet);
    frames->addSpriteFramesWithFile("image/element/character/renwuHead.plist");
    frames->addSpriteFramesWithFile("image/element/character/renwuHead1.plist");
}

// A node of class T read from "ccb/<file>" with `loader`, as the screen reads it.
template <class T, class Loader>
T* readScene(const char* file) {
    return dynamic_cast<T*>(GameHelper::createNodeFromCCB("ccb/", file, Loader::loader(), nullptr));
}

inline bool isGrey(engine::CCNode* node) {
    auto* sprite = dynamic_cast<engine::CCSprite*>(node);
    return sprite != nullptr &&
           sprite->getShaderProgram() == engine::CCShaderCache::sharedShaderCache()->programForKey(kShaderSpriteGrey);
}

// Whether the sprite shows the cached frame `name`.
inline bool shows(engine::CCNode* node, const char* name) {
    auto* sprite = dynamic_cast<engine::CCSprite*>(node);
    engine::CCSpriteFrame* frame = engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name);
    return sprite != nullptr && frame != nullptr && sprite->isFrameDisplayed(frame);
}

inline std::string labelText(engine::CCNode* node) {
    auto* label = dynamic_cast<engine::CCLabelTTF*>(node);
    return label != nullptr ? std::string(label->getString()) : std::string("(no label)");
}

inline TaskLevel* stage(int id) { return TaskManager::getInstance()->getTaskLevel(id); }

// The names of the recorded notifications, in order, and then none.
inline std::vector<std::string> names(modeltest::NotificationRecorder& posts) {
    std::vector<std::string> out;
    for (const auto& entry : posts.entries()) out.push_back(entry.name);
    posts.clear();
    return out;
}

}  // namespace stagetest
