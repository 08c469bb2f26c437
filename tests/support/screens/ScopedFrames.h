#pragma once
// The sprite-frame cache as a fallback chain's case needs it, for a scope:
//
//   screenstest::ScopedFrames frames({"icon_40016.png"}, {"icon_default.png"});
//
// adds a placeholder frame (1 x 1 white) under each name of the first list and removes each
// name of the second.  At its end the placeholders go and every frame it replaced or removed
// is back under its name.  Make it while the director runs (the placeholder is a texture).
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {
class CCSpriteFrame;
class CCTexture2D;
}  // namespace engine

namespace screenstest {

class ScopedFrames {
public:
    ScopedFrames(std::initializer_list<std::string> present, std::initializer_list<std::string> absent = {});
    ~ScopedFrames();
    ScopedFrames(const ScopedFrames&) = delete;
    ScopedFrames& operator=(const ScopedFrames&) = delete;

    // The placeholder frame under `name` (null when the scope did not add that name).
    engine::CCSpriteFrame* placeholder(const std::string& name) const;

private:
    struct Entry {
        std::string name;
        engine::CCSpriteFrame* before;  // retained; null when the cache had none
        engine::CCSpriteFrame* added;   // retained; null for a removed name
    };
    engine::CCTexture2D* texture_ = nullptr;
    std::vector<Entry> entries_;
};

}  // namespace screenstest
