#pragma once
// Pop-ups in the common frame: one way to open them, one list of the touch priorities a pop-up
// hands on, and one description of the frame's layout.
//
//   auto* info = screenkit::openPopup<MagicInfoPanel>("MagicInfoPanel", MagicInfoPanelLoader::loader(),
//                                                     [&](MagicInfoPanel& p) { p.setMagic(magic); });
//
// openPopup reads "ccb/<name>.ccbi" with the pop-up's loader and the common frame's
// ("CommonInfo"), casts the root, fills it, centres it and hands it to the pop-up host.  It
// opens nothing, and answers null, without a host, for a file it cannot read and for a root of
// another class; `fill` then never runs, and the name is logged once ("popup %s: not made").
// A pop-up that replaces another of a fixed tag removes that one first
// (TipManager::removeTipByTag).  Main thread only.
#include <functional>
#include <vector>

#include "engine/base/CCSelectors.h"
#include "engine/math/CCGeometry.h"

namespace engine {
class CCNode;
class CCNodeLoader;
}  // namespace engine
class CommonInfo;

namespace screenkit {

namespace detail {
// Reads the pop-up's file with the common frame's loader beside its own; null when there is no
// host or the read fails (logged once per name).
engine::CCNode* readPopup(const char* name, engine::CCNodeLoader* loader);
// The name logged once: the root was of another class.
void popupNotMade(const char* name);
// Centres `node` and adds it to the host (with `tag` unless it is -1).
void placeOnHost(engine::CCNode* node, int tag);
}  // namespace detail

template <class T>
T* openPopup(const char* name, engine::CCNodeLoader* loader, const std::function<void(T&)>& fill, int tag = -1) {
    engine::CCNode* root = detail::readPopup(name, loader);
    if (root == nullptr) return nullptr;
    T* popup = dynamic_cast<T*>(root);
    if (popup == nullptr) {
        detail::popupNotMade(name);
        return nullptr;
    }
    if (fill) fill(*popup);
    detail::placeOnHost(root, tag);
    return popup;
}

// A pop-up made in code: centred and handed to the host.  False (logged) without a host or
// for a null node.
bool showPopup(engine::CCNode* node, int tag = -1);

// Tests only: every name logs its "not made" line again.
void forgetPopupLogLines();

// The touch priorities a pop-up passes on when the host gives it one: its common frame
// (CommonInfo::setPriority, which puts the frame's own menu one in front) and its menus, table
// hosts and scroll views (setTouchPriority), each at the pop-up's priority plus its offset.
// The chain holds the addresses of the pop-up's member pointers, so a member that is not made
// yet (still null) is skipped and one made later is served by the next apply.
//
//   m_chain.add(&m_pInfo, -1);
//   m_chain.add(&m_pMenu, -3);
//   void MyPopup::setLayerPriority(int p) { TipLayer::setLayerPriority(p); m_chain.apply(p); }
class PriorityChain {
public:
    template <class T>
    void add(T* const* member, int offset) {
        m_links.push_back({[member]() -> engine::CCNode* { return *member; }, offset});
    }
    // Each present member at priority + its offset, in the order they were added.
    void apply(int priority) const;
    size_t size() const { return m_links.size(); }

private:
    struct Link {
        std::function<engine::CCNode*()> node;
        int offset;
    };
    std::vector<Link> m_links;
};

// One button of the frame: the object and its handler (none when the selector is null).
struct FrameButton {
    engine::CCObject* target = nullptr;
    engine::SEL_MenuHandler selector = nullptr;
};

// How a pop-up lays out its common frame.
struct FrameSpec {
    engine::CCSize size{580, 480};
    // The title image's frame name; null hides the title and its base.
    const char* titleFrame = nullptr;
    // The sub-title; null empties and hides it.
    const char* subTitle = nullptr;
    // 0 no bottom button, 1 the middle one, 2 left and right.
    int buttonMode = 1;
    // The caption frames of the left, middle and right buttons; null keeps the file's.
    const char* captions[3] = {nullptr, nullptr, nullptr};
    bool closeHidden = false;
    FrameButton left;
    FrameButton middle;
    FrameButton right;
    FrameButton close;
};

// Applies `spec` through the frame's own setters.  A null frame does nothing and answers false
// (logged).
bool applyFrame(CommonInfo* frame, const FrameSpec& spec);

}  // namespace screenkit
