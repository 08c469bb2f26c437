/*
 * Turns static calls from the screens into posted notifications, text-input alerts, account
 * lookups, a top-up forwarded to an installed function, and a recovery picture drawn off screen
 * and saved as a PNG. The alert calls share one helper that looks their texts up by number and
 * passes back the request id from UIAlertViewManage. The top-up handler is the one piece of state
 * kept here; it must be installed before a request arrives, or the request ends in a log line. The
 * picture path runs in order: build a scene, render it to a texture, save it, copy it, and toast
 * only when the copy has succeeded.
 */
#include "Classes/PlatformBridge.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>

#include "Classes/AppInfo.h"
#include "Classes/RatingPrompt.h"
#include "Classes/SmartRes.h"
#include "Classes/UIAlertViewManage.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/manager/MessageBoxManager.h"
#include "engine/base/CCScene.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/GL.h"
#include "engine/platform/CCUserDefault.h"
#include "engine/sprites/CCRenderTexture.h"
#include "engine/sprites/CCSprite.h"
#include "engine/support/CCLog.h"
#include "engine/support/CCNotificationCenter.h"

using namespace engine;

namespace {

void postEmpty(const char* name) {
    CCNotificationCenter::sharedNotificationCenter()->postNotification(name);
}

// The title, message and button arguments are text numbers for LangMgr, not strings. Text 216
// labels the first button in all three alerts; the caller chooses the second.
int openInputAlert(int title, int message, int button1, const char* initial, int limit) {
    LangMgr* lang = LangMgr::getInstance();
    return UIAlertViewManage::getInstance()->showInputAlert(lang->getText(title).c_str(),
                                                            lang->getText(message).c_str(), lang->getText(216).c_str(),
                                                            lang->getText(button1).c_str(), initial, limit);
}

// A label that cannot be created is left out, and the rest of the picture is still drawn.
void addLabel(CCNode* parent, const std::string& text, const char* font, float size, float x, float y) {
    CCLabelTTF* label = CCLabelTTF::create(text.c_str(), font, size);
    if (label == nullptr) return;
    label->setColor(ccc3(0, 0, 0));
    label->setPosition(CCPoint(x, y));
    parent->addChild(label);
}

bool copyPrivately(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    // Created 0600 before a byte is written: the picture holds the guest's password.
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // The mode given to open counts only when the file is created, and the umask can narrow it.
    // The fchmod sets 0600 on a file that already existed too.
    if (fd < 0) return false;
    ::fchmod(fd, 0600);
    char buffer[16384];
    bool ok = true;
    // The last read usually comes up short and puts the stream in a failed state, but gcount still
    // tells how much arrived, so that tail is written before the loop ends. A file of 20000 bytes
    // goes through as 16384 and then 3616.
    while (ok && in) {
        in.read(buffer, sizeof buffer);
        const std::streamsize n = in.gcount();
        std::streamsize done = 0;
        // write may accept fewer bytes than asked, so done moves on by what was taken and the rest
        // is offered again.
        while (ok && done < n) {
            const ssize_t w = ::write(fd, buffer + done, static_cast<size_t>(n - done));
            if (w <= 0) ok = false;
            else done += w;
        }
    }
    // close stands first so that the descriptor is closed even when ok is already false. An error
    // reported by close also makes the copy count as failed.
    return ::close(fd) == 0 && ok;
}

}  // namespace

void PlatformBridge::showExitView() {
    postEmpty("UI_SHOW_EXITVIEW");
}

void PlatformBridge::doLogin() {
    postEmpty("UI_LOGIN_DO_LOGIN");
}

void PlatformBridge::showLogin() {
    postEmpty("UI_LOGIN_SHOW_LOGIN");
}

bool PlatformBridge::isLoggedIn() {
    return GameInfo::getInstance()->isAccountLoggedIn();
}

std::string PlatformBridge::getSavedUsername() {
    return CCUserDefault::sharedUserDefault()->getStringForKey("username");
}

std::string PlatformBridge::getPassword() {
    return GameInfo::getInstance()->getLoginToken();
}

void PlatformBridge::onRootLayerExit(int) {}

int PlatformBridge::showNameInputAlert(const char* currentName) {
    return openInputAlert(378, 400, 65, currentName, 255);
}

int PlatformBridge::showQuantityInputAlert(const char* currentQuantity) {
    return openInputAlert(649, 650, 65, currentQuantity, 255);
}

int PlatformBridge::showChatInputAlert(int) {
    return openInputAlert(51, 338, 438, "", 76);
}

namespace {

// Held inside a function so that it is constructed on first use, even if a handler is installed
// during static initialisation. The reference lets the setter replace the stored function.
std::function<void(RechargeData*)>& topUpHandler() {
    static std::function<void(RechargeData*)> handler;
    return handler;
}

}  // namespace

void PlatformBridge::requestTopUp(RechargeData* goods) {
    if (!topUpHandler()) {
        CCLog("top-up: no handler installed");
        return;
    }
    // A copy, so a handler that replaces itself finishes on the function it started with.
    std::function<void(RechargeData*)> handler = topUpHandler();
    handler(goods);
}

// The old handler is moved out first; the assignment then gives the slot a definite value again,
// since a moved-from std::function has an unspecified one.
std::function<void(RechargeData*)> PlatformBridge::setTopUpHandler(std::function<void(RechargeData*)> handler) {
    std::function<void(RechargeData*)> previous = std::move(topUpHandler());
    topUpHandler() = std::move(handler);
    return previous;
}

bool PlatformBridge::hasTopUpHandler() {
    return static_cast<bool>(topUpHandler());
}

void PlatformBridge::rateApp() {
    RatingPrompt::show();
}

void PlatformBridge::saveGuestRecoveryPicture() {
    const CCSize screen = SmartRes::getInstance()->getScreenSize();
    // The size is cut to whole pixels once, and both the texture and the white field use it, so a
    // width of 640.5 gives 640 for both.
    const int width = static_cast<int>(screen.width);
    const int height = static_cast<int>(screen.height);
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    CCRenderTexture* target = CCRenderTexture::create(width, height);
    CCScene* scene = CCScene::create();
    CCLayerColor* field = CCLayerColor::create(ccc4(255, 255, 255, 255), w, h);
    if (target == nullptr || scene == nullptr || field == nullptr) {
        CCLog("guest recovery picture: cannot draw");
        return;
    }
    // This scene is never run by the director, so this reference keeps it and its children alive
    // until the release after saving.
    scene->retain();
    scene->addChild(field);
    if (CCSprite* logo = CCSprite::create("logo.png")) {
        // Anchored at its top middle, so the logo hangs 30 below the upper edge whatever its
        // height. Without the image the picture is drawn with no logo.
        logo->setAnchorPoint(CCPoint(0.5f, 1));
        logo->setPosition(CCPoint(w / 2, h - 30));
        field->addChild(logo);
    }
    CCUserDefault* defaults = CCUserDefault::sharedUserDefault();
    // Each caption sits 40 above its value, measured from the middle: at a height of 960 the
    // account lines are at 530 and 490, the recovery code lines at 390 and 350.
    addLabel(field, "临时账号", "Helvetica", 26, w / 2, h / 2 + 50);
    addLabel(field, defaults->getStringForKey("GuestA"), "Helvetica-Bold", 24, w / 2, h / 2 + 10);
    addLabel(field, "恢复码", "Helvetica", 26, w / 2, h / 2 - 90);
    addLabel(field, defaults->getStringForKey("GuestP"), "Helvetica-Bold", 24, w / 2, h / 2 - 130);
    // The name goes in by plain substitution: it is data, never a format.
    std::string note = "此图是%s临时账号的恢复码，用于找回账号";
    // The text must keep its "%s": without it find gives npos and replace throws
    // std::out_of_range. The 2 is the length of that placeholder.
    note.replace(note.find("%s"), 2, AppInfo::displayName());
    addLabel(field, note, "Helvetica", 26, w / 2, 160);

    // The picture is whole whatever clipping the frame being drawn has on (a scroll view's box,
    // or a test run's frame that skips its pixels).
    const engine::gl::Api& gl = engine::gl::api();
    const bool clipped = gl.glIsEnabled(GL_SCISSOR_TEST) != GL_FALSE;
    if (clipped) gl.glDisable(GL_SCISSOR_TEST);
    target->begin();
    scene->visit();
    target->end();
    if (clipped) engine::gl::api().glEnable(GL_SCISSOR_TEST);
    const bool saved = target->saveToFile("MyCurScene3.png");
    // Released ahead of the checks below, so every later return leaves the scene already let go.
    scene->release();
    const std::string folder = CCFileUtils::sharedFileUtils()->getWritablePath();
    if (!saved || folder.empty()) {
        CCLog("guest recovery picture: cannot save it in the writable folder");
        return;
    }
    const std::string picture = folder + "MyCurScene3.png";
    ::chmod(picture.c_str(), 0600);

    // The album is a private folder: the picture holds the guest's password.
    const std::string album = folder + "album";
    ::mkdir(album.c_str(), 0700);
    ::chmod(album.c_str(), 0700);
    char name[64];
    const time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    // The name takes 34 characters, well inside the buffer. It is local time to the second, so a
    // second picture within the same second overwrites the first copy.
    strftime(name, sizeof name, "guest-recovery-%Y%m%d-%H%M%S.png", &local);
    const std::string copy = album + "/" + name;
    if (!copyPrivately(picture, copy)) {
        CCLog("guest recovery picture: cannot copy it to the album folder");
        return;
    }
    MessageBoxManager::getInstance()->toast("随机生成的账号已截屏保存至相册");
}
