/*
 * Puts process-wide game state back between test cases, feeds messages to the controllers, and
 * records what the game sends out. Messages go in by two routes: through the message handler's
 * queue, as a dispatch, or straight to the notification centre, as a post. The recorders hook
 * themselves in on construction and unhook on destruction, turning calls into plain text or lists
 * that tests compare. Some put back the hook they found and others clear it, which decides whether
 * recorders of one kind may overlap. The shared reset includes the run reset, which ends by making
 * the controllers observe again.
 */
#include "tests/support/game/GameTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <utility>

#include "Classes/Singleton.h"
#include "Classes/framework/net/GoogleProtoType.h"
#include "Classes/framework/net/MessageHandler.h"
#include "Classes/framework/net/Msg.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/UserController.h"
#include "Classes/main/protocol/ProtocolSupport.h"
#include "Classes/ui/guide/NewPlayerGuideManager.h"
#include "Classes/ui/panel/messagebox/MessageBoxPanel.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "Classes/main/manager/ActivityController.h"
#include "Classes/main/manager/BattleController.h"
#include "Classes/main/manager/CharacterController.h"
#include "Classes/main/manager/ItemController.h"
#include "Classes/main/manager/TempleController.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCString.h"
#include "engine/support/CCAssert.h"
#include "engine/support/CCNotificationCenter.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "tests/support/GameBundle.h"
#include "tests/support/TestSupport.h"
#include "tests/support/model/ModelFixture.h"
#include "tools/controller-replay/ProbeSupport.h"

namespace gametest {

namespace {

// The caller holds a reference to the result and must release it once the message is handed on.
Msg* newMsg(const char* name, const std::string& bytes) {
    return controllerprobe::newMsg(name, bytes.data(), bytes.size());
}

// Commas go between parts only: "a" and "b" give "a,b", and an empty list gives an empty string.
std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) out += (i ? "," : "") + parts[i];
    return out;
}

}  // namespace

void resetSharedState() {
    {
        // Captures the log only while texts and tables are reset; the block ends before the run
        // state is reset, so messages from that step are not swallowed.
        enginetest::LogCapture quiet;
        LangMgr::getInstance()->resetForTesting();
        LangMgr::getInstance()->loadLangFile();
        modeltest::clearLoadedTables();
    }
    resetRunState();
}

void resetRunState() {
    initGoogleProtoTypeNames();
    // The current connection generation is retired and the queue drained with zero-time updates
    // before the singletons below are reset. Anything an old message still triggers then lands on
    // the old state, not on the fresh one.
    retireConnectionGeneration(currentConnectionGeneration());
    while (MessageHandler::getInstance()->queuedCount() > 0) MessageHandler::getInstance()->update(0);
    Singleton<UILoadingOfLocal>::getInstance()->resetForTesting();
    GameManager::resetForTesting();
    Singleton<NewPlayerGuideManager>::release();
    engine::resetRefusalOnceFlags();

    // Comes last, so the controllers register only after the old messages are gone and the
    // managers are reset.
    observeWithControllers();
}

// The first call in a process creates the controllers and returns. Later calls find them and run
// init again on the same six objects, which makes them observe the current notification centre.
// The user controller alone stands for all six in the check, so they must be created together.
void observeWithControllers() {
    GameManager* manager = GameManager::getInstance();
    if (manager->getUserController() == nullptr) {
        manager->createControllers();
        return;
    }
    engine::CCNode* const controllers[] = {
        manager->getUserController(),   manager->getCharacterController(), manager->getItemController(),
        manager->getBattleController(), manager->getTempleController(),    manager->getActivityController(),
    };
    for (engine::CCNode* controller : controllers) controller->init();
}

// The folder must not yet hold these files: without an overwrite option, the filesystem copies
// throw on an existing one. The bundle root stays on the copy after the return, as nothing here
// puts it back.
void useGameBundleCopy(const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path source = enginetest::gameBundleDir();
    fs::copy(source / "config", fs::path(folder) / "config", fs::copy_options::recursive);
    fs::copy(source / "lang", fs::path(folder) / "lang", fs::copy_options::recursive);
    fs::copy_file(source / "game.cfg", fs::path(folder) / "game.cfg");
    // The root changes before the purge, so file utilities created afterwards start from the copy.
    engine::CCFileUtilsLinux::setBundleRoot(folder);
    engine::CCFileUtils::purgeFileUtils();
}

// Takes the queued route: the message is pushed, the local reference dropped, and one update of a
// thirtieth of a second run to deliver it. The release relies on the queue holding its own
// reference.
void dispatchBytes(const char* name, const std::string& bytes) {
    MessageHandler* handler = MessageHandler::getInstance();
    Msg* msg = newMsg(name, bytes);
    handler->pushMsg(msg);
    msg->release();
    handler->update(1.0f / 30);
}

void dispatch(const char* name, const google::protobuf::MessageLite& message) {
    std::string bytes;
    // A message that cannot be serialized, such as one with a required field unset, fails the test
    // and is not dispatched. The failure is non-fatal, so the test body carries on after this
    // call.
    if (!q7proto::serialize(message, &bytes)) {
        ADD_FAILURE() << "incomplete " << message.GetTypeName() << " for " << name;
        return;
    }
    dispatchBytes(name, bytes);
}

void dispatchEvent(const char* name) {
    dispatchBytes(name, std::string());
}

// Skips the queue and notifies the observers of the name directly, so no handler update is needed.
void post(const char* name, const std::string& bytes) {
    Msg* msg = newMsg(name, bytes);
    engine::CCNotificationCenter::sharedNotificationCenter()->postNotification(name, msg);
    msg->release();
}

// Only the names listed by postedNames are listened for; a post under another name leaves no
// entry.
PostRecorder::PostRecorder() : recorder_(controllerprobe::postedNames()) {}

// Describes the recorded objects at the time of this call, not of the post, so an object changed
// in between shows its later value. An array is described by its length: three elements give kind
// "CCArray" and text "3".
std::vector<PostRecorder::Post> PostRecorder::posts() const {
    std::vector<Post> out;
    for (const auto& entry : recorder_.entries()) {
        Post post{entry.name, "none", ""};
        engine::CCObject* object = entry.object;
        // A post without an object keeps the initial kind "none" and empty text, which sets it
        // apart from "other", an object of a type not handled here.
        if (object == nullptr) {
        } else if (auto* text = dynamic_cast<engine::CCString*>(object)) {
            post.kind = "CCString";
            post.text = text->getCString();
        } else if (auto* number = dynamic_cast<engine::CCInteger*>(object)) {
            post.kind = "CCInteger";
            post.text = std::to_string(number->getValue());
        } else if (auto* flag = dynamic_cast<engine::CCBool*>(object)) {
            post.kind = "CCBool";
            post.text = flag->getValue() ? "true" : "false";
        } else if (auto* array = dynamic_cast<engine::CCArray*>(object)) {
            post.kind = "CCArray";
            post.text = std::to_string(array->count());
        } else if (auto* msg = dynamic_cast<Msg*>(object)) {
            post.kind = "Msg";
            post.text = msg->name != nullptr ? msg->name : "";
        } else {
            post.kind = "other";
        }
        out.push_back(post);
    }
    return out;
}

std::vector<std::string> PostRecorder::names() const {
    std::vector<std::string> out;
    for (const auto& entry : recorder_.entries()) out.push_back(entry.name);
    return out;
}

// Both observers capture this recorder, and the destructor clears them instead of restoring
// earlier ones. Two recorders should therefore not overlap, since the first to go silences the
// other.
BoxRecorder::BoxRecorder() {
    MessageBoxManager::setShowObserver([this](const MessageBoxManager::BoxShown& box) { boxes_.push_back(box); });
    MessageBoxManager::setToastObserver([this](const std::string& text) { toasts_.push_back(text); });
}

BoxRecorder::~BoxRecorder() {
    MessageBoxManager::setShowObserver(nullptr);
    MessageBoxManager::setToastObserver(nullptr);
}

std::vector<std::string> BoxRecorder::boxTexts() const {
    std::vector<std::string> out;
    for (const auto& box : boxes()) out.push_back(box.text);
    return out;
}

void BoxRecorder::clear() {
    boxes_.clear();
    toasts_.clear();
}

// Presses a button of a recorded box, counting from the oldest since the last clear. Returns
// false, with nothing pressed, when the index is out of range or the box has no panel or is no
// longer open.
bool BoxRecorder::answer(size_t index, Answer answer) {
    if (index >= boxes_.size() || boxes_[index].panel == nullptr) return false;
    // The panel is not retained: it is still open only while it is a child of the running scene.
    engine::CCScene* scene = engine::CCDirector::sharedDirector()->getRunningScene();
    engine::CCArray* children = scene != nullptr ? scene->getChildren() : nullptr;
    // The stored pointer is only looked up among the children here; calling the panel has to wait
    // until this check has passed, because a closed panel may already be destroyed.
    if (children == nullptr || !children->containsObject(boxes_[index].panel)) return false;
    MessageBox* box = boxes_[index].panel->getMessageBox();
    if (box == nullptr) return false;
    switch (answer) {
        case Answer::Ok: box->callBackSure(nullptr); break;
        case Answer::Cancel: box->callBackCancel(nullptr); break;
        case Answer::Close: box->callBackClose(nullptr); break;
    }
    return true;
}

std::string unsequenced(const std::string& text) {
    return "(unsequenced) " + text;
}

std::string raw(const std::string& text) {
    return "(raw) " + text;
}

// Marks how a command was sent: "abc" stays "abc" when sequenced, and becomes "(unsequenced) abc"
// or "(raw) abc" otherwise. A null text counts as an empty command.
std::string recorded(const char* text, GameManager::SendForm form) {
    const std::string command = text != nullptr ? text : "";
    switch (form) {
        case GameManager::SendForm::Sequenced: return command;
        case GameManager::SendForm::Unsequenced: return unsequenced(command);
        case GameManager::SendForm::Raw: return raw(command);
    }
    // Reached only for a value outside the listed forms; the command is then returned unmarked.
    return command;
}

// Chains to the observer already installed instead of silencing it, so recorders can nest. They
// must be destroyed in reverse order, since each puts back the observer it found.
CommandRecorder::CommandRecorder() : previous_(GameManager::getInstance()->getSendObserver()) {
    GameManager::getInstance()->setSendObserver([this](const char* text, GameManager::SendForm form) {
        if (previous_) previous_(text, form);
        commands_.push_back(recorded(text, form));
    });
}

CommandRecorder::~CommandRecorder() {
    GameManager::getInstance()->setSendObserver(std::move(previous_));
}

// Takes over the single call observer without keeping an earlier one, and the destructor leaves
// none installed.
AnalyticsRecorder::AnalyticsRecorder() {
    Kelvoran_Analytics::setCallObserver([this](const AnalyticsCall& call) { calls_.push_back(call); });
}

AnalyticsRecorder::~AnalyticsRecorder() {
    Kelvoran_Analytics::setCallObserver(nullptr);
}

std::vector<std::string> AnalyticsRecorder::texts() const {
    std::vector<std::string> out;
    // A call with arguments a and b reads "operation(a,b)", and one without arguments
    // "operation()".
    for (const AnalyticsCall& call : calls_) out.push_back(call.operation + "(" + joined(call.arguments) + ")");
    return out;
}

// The earlier hooks are saved before the new ones go in and are restored at the end. Unlike the
// command recorder, this one does not forward to them while it lives.
OverlayHookRecorder::OverlayHookRecorder() : previous_(UILoading::hooks()) {
    UILoading::setHooks(UILoadingHooks{
        [this] {
            // Counted before the callback runs, so a test's onReconnect already sees this
            // reconnect in the total.
            ++reconnects_;
            if (onReconnect) onReconnect();
        },
        [this](const char* text) { toasts_.push_back(text != nullptr ? text : ""); },
    });
}

OverlayHookRecorder::~OverlayHookRecorder() {
    UILoading::setHooks(previous_);
}

NotificationBackendRecorder::NotificationBackendRecorder() {
    LocalNotificationHelper::setBackend(LocalNotificationBackend{
        [this] { events_.push_back("cancel"); },
        [this](const std::string& text, int hour, int minute, int second) {
            // The numbers are not padded: five past nine reads "daily 9:5:0 " followed by the
            // text.
            events_.push_back("daily " + std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                              std::to_string(second) + " " + text);
        },
    });
}

NotificationBackendRecorder::~NotificationBackendRecorder() {
    // Installs a default-constructed backend, not the one that was there before the recorder.
    LocalNotificationHelper::setBackend(LocalNotificationBackend());
}

// Installing returns the port it replaces, which the destructor puts back. That earlier port is
// held by plain pointer, so it must outlive this recorder.
RecordingAudioPort::RecordingAudioPort() : previous_(AudioPort::install(this)) {}

RecordingAudioPort::~RecordingAudioPort() {
    AudioPort::install(previous_);
}

// Like the other calls of this port, it plays and loads nothing and only writes the call as text;
// the path must not be null.
void RecordingAudioPort::preloadBackgroundMusic(const char* path) {
    calls_.push_back(std::string("preloadBackgroundMusic(") + path + ")");
}

void RecordingAudioPort::playBackgroundMusic(const char* path, bool loop) {
    calls_.push_back(std::string("playBackgroundMusic(") + path + "," + (loop ? "loop" : "once") + ")");
}

void RecordingAudioPort::stopBackgroundMusic(bool releaseData) {
    calls_.push_back(std::string("stopBackgroundMusic(") + (releaseData ? "release" : "keep") + ")");
}

void RecordingAudioPort::pauseBackgroundMusic() {
    calls_.push_back("pauseBackgroundMusic()");
}

void RecordingAudioPort::resumeBackgroundMusic() {
    calls_.push_back("resumeBackgroundMusic()");
}

unsigned int RecordingAudioPort::playEffect(const char* path, bool loop) {
    calls_.push_back(std::string("playEffect(") + path + "," + (loop ? "loop" : "once") + ")");
    // Each effect gets the next number as its id. The id is not part of the playEffect line, so a
    // test matches a later "stopEffect(N)" by the returned value.
    return nextId_++;
}

void RecordingAudioPort::stopEffect(unsigned int soundId) {
    calls_.push_back("stopEffect(" + std::to_string(soundId) + ")");
}

void RecordingAudioPort::stopAllEffects() {
    calls_.push_back("stopAllEffects()");
}

void RecordingAudioPort::unloadEffect(const char* path) {
    calls_.push_back(std::string("unloadEffect(") + path + ")");
}

void RecordingAudioPort::end() {
    calls_.push_back("end()");
}

}  // namespace gametest
