#pragma once
// The guide's sprite sheet is shared by the opening story, the tutorial's step layer and the
// new-function guide, and any of them may go away while another still draws from it.  Users
// count themselves in and out; the frames and the texture are dropped only when the last one
// leaves, so one layer's clean-up never blanks another's sprites.
namespace engine {
class CCSprite;
}

namespace guide {

// A sprite of the cached frame `frame`, or an empty sprite when the name is empty or the frame
// is not cached (then logged, naming `owner`), so a guide's layout keeps its node and sizes
// even when its sheet lacks a frame.
engine::CCSprite* frameSpriteOrEmpty(const char* frame, const char* owner);

class GuideSheet {
public:
    static constexpr const char* kPlist = "image/ui/guide/NewPlayerGuide.plist";
    static constexpr const char* kTexture = "image/ui/guide/NewPlayerGuide.png";

    // Loads the sheet's frames for the first user; later users only count.
    static void acquire();
    // The last user's release removes the frames and the texture; a release without a matching
    // acquire is ignored (logged), never driving the count below zero.
    static void release();
    static int users();

    // For tests: forget every user without touching the caches.
    static void resetForTests();
};

}  // namespace guide
