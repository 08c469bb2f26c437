#pragma once
// Placeholder frames in the sprite-frame cache for one test: each name gets a 1 × 1 frame of
// its own rectangle (so a sprite tells which one it shows), and the names are taken out again
// at the end, with any frame they replaced put back.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/sprites/CCSprite.h"
#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"

namespace screenkittest {

class KitFrames {
public:
    explicit KitFrames(std::initializer_list<std::string> names) {
        for (const std::string& name : names) add(name);
    }
    ~KitFrames() {
        engine::CCSpriteFrameCache* cache = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
        for (auto& entry : added_) {
            cache->removeSpriteFrameByName(entry.first.c_str());
            if (entry.second) cache->addSpriteFrame(entry.second.get(), entry.first.c_str());
        }
    }
    KitFrames(const KitFrames&) = delete;
    KitFrames& operator=(const KitFrames&) = delete;

    void add(const std::string& name) {
        engine::CCSpriteFrameCache* cache = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
        added_.emplace_back(name, engine::RefPtr<engine::CCSpriteFrame>(cache->spriteFrameByName(name.c_str())));
        const float x = static_cast<float>(next_++);
        cache->addSpriteFrame(engine::CCSpriteFrame::createWithTexture(nullptr, engine::CCRect(x, 0, 1, 1)), name.c_str());
    }
    engine::CCSpriteFrame* operator[](const std::string& name) const {
        return engine::CCSpriteFrameCache::sharedSpriteFrameCache()->spriteFrameByName(name.c_str());
    }
    // Whether the sprite (or the image node of a button) shows the named frame.
    bool shows(engine::CCNode* node, const std::string& name) const {
        auto* sprite = dynamic_cast<engine::CCSprite*>(node);
        engine::CCSpriteFrame* frame = (*this)[name];
        return sprite != nullptr && frame != nullptr && sprite->isFrameDisplayed(frame);
    }

private:
    std::vector<std::pair<std::string, engine::RefPtr<engine::CCSpriteFrame>>> added_;
    int next_ = 1;
};

}  // namespace screenkittest
