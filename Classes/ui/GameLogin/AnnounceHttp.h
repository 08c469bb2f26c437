#pragma once
// Fetches the login announcements from the account server, stores them as Announce records in
// PersonManager's login announcement array and posts "UIAnnouceOfLogin" (the login screen then
// hides its loading indicator and opens the announcement pop-up when the array is not empty).
//
// Every outcome posts: a reply, a body that is not a JSON array (or is longer than
// accountproto::kMaxListReplyBytes, refused unread with one log line), a failed transfer and a
// base URL that cannot be used all end with the notification, the last three with an empty
// array.
// Life: the request in flight (or the pending ending) keeps the object alive.
#include <string>

#include "engine/base/CCObject.h"

namespace engine {
namespace extension {
class CCHttpClient;
class CCHttpResponse;
}  // namespace extension
}  // namespace engine

class AnnounceHttp : public engine::CCObject {
public:
    // Announcements read from one reply; the rest is ignored.
    static constexpr int kMaxAnnouncements = 50;
    // Title and content are cut to this many bytes, on a UTF-8 character boundary.
    static constexpr size_t kMaxTextBytes = 4096;

    AnnounceHttp();
    ~AnnounceHttp() override;

    void requestAnnouncements();
    void onResponse(engine::extension::CCHttpClient* client, engine::extension::CCHttpResponse* response);
    // Refills the array from the body and posts "UIAnnouceOfLogin".
    void onAnnouncementsReply(const std::string& body);

private:
    void endWithoutTransfer(float dt);
};
