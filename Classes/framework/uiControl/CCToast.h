#pragma once
// The toast: one floating line of text on a nine-slice background that rises 50 points from
// 230 points above the screen centre while fading out over 1.5 s, then leaves the scene.  A new
// toast replaces the one showing and starts again from the lower position at full opacity.
// It lives for the whole run (only Singleton<CCToast>::release destroys it).
#include <string>

#include "Classes/Singleton.h"
#include "engine/base/CCNode.h"

class CCToast : public engine::CCNode, public Singleton<CCToast> {
public:
    // Above the message boxes (44000) and their dim, so a notice given as a box opens (a gift
    // code's award list) still reads; below the tutorial overlays and the network wait.
    static constexpr int kZOrder = 45000;
    static constexpr int kBackgroundTag = 0;
    static constexpr int kLabelTag = 1;
    static constexpr float kSeconds = 1.5f;

    ~CCToast() override;

    // Shows `text` on the running scene (the text is data, never a format).
    void show(const std::string& text);
    // The end of the rise.
    void removeSelf();

    using engine::CCNode::release;

private:
    friend class Singleton<CCToast>;
    CCToast() = default;
};
