#pragma once
// The trace of a battle's notifications, one line each: "FFFF NAME fields" (the frame, the
// name, the fields that identify the step: "effects=N" for a buff list, "leader= actor= kind=
// value=" for a stage, "leader= actor= value= hp=" for a hurt with the hit points it leaves,
// "count=" and "win=").  Shared by the replay tool and the tests that compare a battle shown by
// the client with the tool's reviewed traces.
#include <string>
#include <vector>

class FightLayer;

namespace battlereplay {

class TraceRecorder {
public:
    // Observes the battle notifications from now on, so a recorder made before the screen
    // enters sees them before the screen does and the lines keep the order of the posts (a
    // step may complete, and post the next, inside the screen's handling).  `frame` is read
    // for each line; lines go to `lines`, the last round count posted to `rounds`.
    TraceRecorder(std::vector<std::string>* lines, const int* frame, int* rounds);
    ~TraceRecorder();
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    // The screen whose cells give a hurt's hit points (none: no "hp=" field).
    void setLayer(FightLayer* layer);

private:
    class Listener;
    Listener* m_listener;
};

}  // namespace battlereplay
