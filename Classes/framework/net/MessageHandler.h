#pragma once
// Carries received messages from the network threads to the main thread: network threads
// push named Msg records, and the main thread's per-frame update posts the oldest fresh one
// on the notification centre under its name.  A response name then hides the loading
// indicator and resets its time-out count.
//
// Records tagged with a connection generation that is no longer current are dropped when
// they reach the front; dropping does not use up the frame's one post.
//
// The handler is a node: init adds it under GameInfo's root node (the main screen layer) and
// schedules its per-frame update, so it posts while that layer belongs to the running scene.
// Without a root node it stays detached, and whoever owns the frame calls update itself.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string_view>
#include <unordered_set>

#include "Classes/framework/net/Msg.h"
#include "engine/base/CCNode.h"

// The process-wide connection generation: 0 when no attempt is current.
uint64_t currentConnectionGeneration();
// Takes the next generation (from 1) and makes it current.  Main thread.
uint64_t beginConnectionGeneration();
// Makes 0 current when `generation` still is.  Main thread.
void retireConnectionGeneration(uint64_t generation);

class MessageHandler : public engine::CCNode {
public:
    // The instance; created on the first call on the main thread (null before that on any
    // other thread).  Never destroyed.
    static MessageHandler* getInstance();
    // The instance when one has been made, else null; never makes one (a handler made before
    // the root node exists stays detached).  Any thread.
    static MessageHandler* existingInstance();
    // Allocates, initialises and autoreleases a handler.
    static MessageHandler* create();

    ~MessageHandler() override;

    // Fills the response names, joins the root node at z -100 and schedules the update.
    // Without a root node the handler stays detached (logged); its update is then driven by
    // whoever owns the frame.  Always true.
    bool init() override;

    // The main thread posts one record per frame, so a peer sending faster than that would grow
    // the queue without bound.  Over either cap the receive thread waits instead of reading:
    // the bytes stay in the socket and TCP flow control stops the peer; nothing is lost.
    static constexpr size_t kMaxQueuedRecords = 4096;         // about two minutes of frames
    static constexpr size_t kMaxQueuedBodyBytes = 64u << 20;  // four bodies of the largest size

    // Any thread.  A record without a name is ignored; otherwise it is queued (retained).
    // Never blocks: the caps are kept by the receive thread's waitForRoom.
    void pushMsg(Msg* msg);
    // Receive thread, between frames: while the queue holds more than kMaxQueuedRecords
    // records or kMaxQueuedBodyBytes of bodies, waits until the main thread's update makes
    // room or `stop` answers true (checked on every wake-up, at least every 100 ms).
    void waitForRoom(const std::function<bool()>& stop);
    // Wakes every waitForRoom to check its stop condition (a closing Socket calls it).
    void wakeWaiters();
    // Tests only: the handler, when one has been made, placed as the first connection of a
    // process places it: out of the layer it joined (which a case before may have ended),
    // onto the current director's scheduler, under the current root node at z -100 with its
    // update scheduled.  Nothing before the first connection.  Main thread.
    static void reattachForTesting();
    // Replaces the caps (tests lower them to fill the queue quickly); 0 puts a default back.
    void setQueueCaps(size_t records, size_t bodyBytes);
    // Main thread: posts at most one fresh record.
    void update(float dt) override;
    // Main thread: posts `msg` under its name, then hides the indicator for a response name.
    void dispatchMsg(Msg* msg);

    bool isResponseName(const char* name) const;
    size_t responseNameCount() const { return m_responseNames.size(); }
    size_t queuedCount() const;
    size_t queuedBodyBytes() const;

protected:
    MessageHandler();

private:
    void initResponseNames();
    void attachToRootNode();

    std::unordered_set<std::string_view> m_responseNames;
    mutable std::mutex m_queueMutex;
    std::deque<Msg*> m_queue;
    size_t m_queuedBytes = 0;                // sum of the queued records' body lengths
    size_t m_maxRecords = kMaxQueuedRecords;
    size_t m_maxBodyBytes = kMaxQueuedBodyBytes;
    std::condition_variable m_roomChanged;   // under m_queueMutex
    bool m_warnedLongQueue = false;
};
