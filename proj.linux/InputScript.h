#pragma once
// Scripted input for the client and the demos (--input-script FILE): taps, drags, typing and
// screenshots at given frames, so that every screen can be driven and checked without a
// display.  This unit is pure: it reads and checks the script, prints it back, expands it
// into per-frame events and converts design points into frame pixels.  Delivering the events
// to the platform view is the runner's business (ScriptPlayer).
//
// One command a line; a word starting with "#" starts a comment; blank lines are skipped.
// Coordinates are design points with the origin at the lower left.
//
//   at FRAME tap X Y
//   at FRAME drag X1 Y1 X2 Y2 STEPS        (STEPS >= 1)
//   at FRAME type TEXT                     (the rest of the line; the two characters \n
//                                           stand for Return)
//   at FRAME key Return
//   at FRAME screenshot FILE.png           (a relative path without blanks or ".." segments,
//                                           under the folder the run starts in)
//   at FRAME memory                        (logs the process's memory and the texture
//                                           cache's textures as frame FRAME is presented)
//   at FRAME accel X Y Z                   (one accelerometer sample in units of gravity,
//                                           each of at most 16 either way; the machine has
//                                           no accelerometer, so this is how a shake arrives)
//
// Commands of frame F reach the scene before frame F, so frame F's update sees them.  A tap
// is one begin and one end.  A drag begins at frame F, moves once a frame at frames F+1 to
// F+STEPS (evenly, the last move at X2 Y2) and ends at frame F+STEPS+1.  A screenshot is
// frame F as drawn, read before it is presented.  An accel sample reaches the accelerometer
// dispatcher with the frame clock's time as its timestamp.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace inputscript {

// Bounds of a script: a longer line or a further command is refused.
constexpr size_t kMaxLineBytes = 4096;
constexpr size_t kMaxCommands = 100000;
// Coordinates beyond this many design points either way are refused.
constexpr float kMaxCoordinate = 1000000.0f;
// Platform touch id of the first touch command; each touch command has its own id after it
// (the window's mouse is id 1).
constexpr int kFirstTouchId = 100;
// An accel component beyond this many g either way is refused (a hard shake is about 3).
constexpr float kMaxAcceleration = 16.0f;

enum class CommandKind { Tap, Drag, Type, Key, Screenshot, Memory, Accel };

struct Command {
    int line = 0;  // 1-based line of the script
    int frame = 0;
    CommandKind kind = CommandKind::Tap;
    float x1 = 0.0f, y1 = 0.0f;  // tap: the point; drag: the start
    float x2 = 0.0f, y2 = 0.0f;  // drag: the end
    int steps = 0;               // drag
    float ax = 0.0f, ay = 0.0f, az = 0.0f;  // accel: the sample in g
    std::string text;            // type: the bytes to type, a line feed for Return;
                                 // key: the key name; screenshot: the path
};

// TEXT as typed: the two characters \n become a line feed, which the text input takes as
// Return (a type line's TEXT, and scene-demo's --type).
std::string typedText(std::string_view text);

// Equal commands, line numbers aside.
bool sameCommand(const Command& a, const Command& b);

struct Script {
    std::vector<Command> commands;  // in the order of the script, frames never decreasing
};

// Why a script was refused: the 1-based line, or 0 for the file as a whole.
struct Refusal {
    int line = 0;
    std::string reason;
};

// Answers why a screenshot path cannot be written, or "" when it can.
using PathCheck = std::function<std::string(const std::string& path)>;

// Reads a script line by line, refusing the first bad line.  `frameLimit` is the run's
// --frames (0: none); `pathProblem`, when set, checks each screenshot path.
class Parser {
public:
    Parser(int frameLimit, PathCheck pathProblem);
    // The next line, without its line feed (a carriage return before it is dropped).  False
    // once a line was refused; later lines are then ignored.
    bool addLine(const char* bytes, size_t length);
    // The line that does not fit kMaxLineBytes is refused without being handed over whole.
    void refuseLongLine();
    bool failed() const { return m_failed; }
    const Refusal& refusal() const { return m_refusal; }
    Script& script() { return m_script; }

private:
    bool refuse(std::string reason);

    int m_frameLimit;
    PathCheck m_pathProblem;
    Script m_script;
    Refusal m_refusal;
    int m_line = 0;
    bool m_failed = false;
};

// Parses a whole script held in memory.
bool parse(const std::string& text, int frameLimit, const PathCheck& pathProblem, Script* script,
           Refusal* refusal);

// Reads the script file at `path`, checking screenshot paths with scriptScreenshotPathProblem.
// The file is a regular file or a pipe with a writer (process substitution); a FIFO without
// one, a folder or a device is refused at once, never waited on.  On refusal `message` is
// "--input-script FILE:LINE: REASON" ("--input-script FILE: cannot read: REASON" when the
// file cannot be read).  A drag whose release comes after `frameLimit` is refused.
bool load(const std::string& path, int frameLimit, Script* script, std::string* message);

// Why a script's screenshot line may not write `path`, or "": a script is data that others
// run, so it names a ".png" file by a relative path without ".." segments, whose folder
// exists and leads nowhere outside the working folder through a symbolic link; then the
// checks of screenshotPathProblem.  The command line's --screenshot is not held to this.
std::string scriptScreenshotPathProblem(const std::string& path);

// The script as text that parses back to the same commands.
std::string format(const Script& script);

// Why a screenshot cannot be written to `path`, or "": the path exists and is not a regular
// file, or its folder is missing, not a folder or not writable.  Shared by --screenshot and
// the script's screenshot lines, so both refuse the same paths.
std::string screenshotPathProblem(const std::string& path);

// What reaches the platform view, in design points.
enum class EventKind { TouchBegan, TouchMoved, TouchEnded, Type, Return, Accel };

struct Event {
    EventKind kind = EventKind::TouchBegan;
    int touchId = 0;
    float x = 0.0f, y = 0.0f;  // touches: the point; Accel: the sample's x and y
    float z = 0.0f;            // Accel: the sample's z
    std::string text;          // Type
};

// The script's input (screenshots aside) as events by frame.  Drags are expanded as they
// go, so a long drag holds no memory.
class Timeline {
public:
    explicit Timeline(const Script& script);
    // Appends the events due at frames up to `frame` that were not taken yet, in order: at
    // each frame first the moves and ends of drags begun earlier, then the frame's commands
    // in script order.
    void take(int64_t frame, std::vector<Event>* events);
    bool finished() const { return m_next == m_script.commands.size() && m_drags.empty(); }

private:
    struct Drag {
        size_t command;
        int touchId;
        int64_t step;  // the next step: 1..steps move, steps + 1 ends
        int64_t due;   // its frame
    };

    const Script& m_script;
    size_t m_next = 0;
    int m_nextTouchId = kFirstTouchId;
    std::vector<Drag> m_drags;
};

// How the view maps a touch: frame pixels (origin top left) to view points through the
// viewport origin and the scales, then view points to design points through the inverse of
// the projection the frame is drawn with.
struct ViewGeometry {
    float originX = 0.0f, originY = 0.0f;  // the viewport origin in frame pixels
    float scaleX = 1.0f, scaleY = 1.0f;    // frame pixels per view point
    float designWidth = 0.0f, designHeight = 0.0f;
    // Projection times model-view, column-major.  Without it the design is taken as drawn
    // flat (the 2D projection: a view point is the design point with y flipped).  The 3D
    // projection draws the design a little larger than flat (its eye distance is rounded), so
    // a flat conversion would land up to a point off near the edges.
    bool projected = false;
    double transform[16] = {};
};

// A design point (origin lower left) as frame pixels (origin top left): the inverse of the
// view's own conversion of a touch, so the touch reaches the scene at exactly (x, y).
void designToFrame(const ViewGeometry& view, float x, float y, float* frameX, float* frameY);

}  // namespace inputscript
