#pragma once
// What a message box calls when the player answers it: OK, Cancel, or its close button (also
// the only button of a one-button box).  Each receives the box's sender, which a message box
// always passes as null.  Header only, in the INTERFACE target uitoolkit_api: the loading
// overlays, which sit below the toolkit, implement it without linking the toolkit.
namespace engine {
class CCObject;
}

class MessageBoxCallBack {
public:
    virtual ~MessageBoxCallBack() = default;
    virtual void msgBoxCallBackOK(engine::CCObject* sender) = 0;
    virtual void msgBoxCallBackCancel(engine::CCObject* sender) = 0;
    virtual void msgBoxCallBackClose(engine::CCObject* sender) = 0;
};
