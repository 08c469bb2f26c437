#pragma once
// What a message box calls when the player answers it: OK, Cancel, or its close button.  Each
// receives the box's callback object (may be null).  Header only: the loading overlays, which
// sit below the message-box service, implement it without linking that service.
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
