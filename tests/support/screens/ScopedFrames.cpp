/*
 * Alters the shared sprite-frame cache for a scope and undoes it on destruction. The constructor
 * notes for each name the frame it found and the placeholder it added, holding a reference to
 * both, and the destructor plays those notes back. All placeholders share one texture, made only
 * when there is a name to add.
 */
#include "tests/support/screens/ScopedFrames.h"

#include <gtest/gtest.h>

#include "engine/sprites/CCSpriteFrame.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/textures/CCPixelFormat.h"
#include "engine/textures/CCTexture2D.h"

namespace screenstest {

namespace {

engine::CCSpriteFrame* retained(engine::CCSpriteFrame* frame) {
    if (frame != nullptr) frame->retain();
    return frame;
}

}  // namespace

ScopedFrames::ScopedFrames(std::initializer_list<std::string> present, std::initializer_list<std::string> absent) {
    engine::CCSpriteFrameCache* cache = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    if (present.size() > 0) {
        const unsigned char white[4] = {255, 255, 255, 255};
        texture_ = new engine::CCTexture2D();
        texture_->initWithData(white, engine::ccPixelFormat::RGBA8888, 1, 1, engine::CCSize(1, 1));
    }
    for (const std::string& name : present) {
        engine::CCSpriteFrame* frame =
            retained(engine::CCSpriteFrame::createWithTexture(texture_, engine::CCRect(0, 0, 1, 1)));
        // The old frame is looked up and retained before the cache changes, since afterwards the
        // name no longer leads to it.
        entries_.push_back({name, retained(cache->spriteFrameByName(name.c_str())), frame});
        cache->addSpriteFrame(frame, name.c_str());
    }
    for (const std::string& name : absent) {
        entries_.push_back({name, retained(cache->spriteFrameByName(name.c_str())), nullptr});
        cache->removeSpriteFrameByName(name.c_str());
    }
}

ScopedFrames::~ScopedFrames() {
    engine::CCSpriteFrameCache* cache = engine::CCSpriteFrameCache::sharedSpriteFrameCache();
    // In reverse, so a name given twice ends as it was before the first.
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry) {
        // Removing alone is enough for a name the cache lacked. For X given twice the entries are
        // (old, A) and (A, B): undoing the second puts A back, undoing the first puts old back.
        cache->removeSpriteFrameByName(entry->name.c_str());
        if (entry->before != nullptr) {
            cache->addSpriteFrame(entry->before, entry->name.c_str());
            entry->before->release();
        }
        if (entry->added != nullptr) entry->added->release();
    }
    if (texture_ != nullptr) texture_->release();
}

engine::CCSpriteFrame* ScopedFrames::placeholder(const std::string& name) const {
    for (const Entry& entry : entries_) {
        if (entry.name == name && entry.added != nullptr) return entry.added;
    }
    return nullptr;
}

}  // namespace screenstest
