// Arbitrary bytes as an input script.  A refusal names a line and a reason; an accepted script
// prints back to a script that reads the same commands, and its events come out for the
// frames asked without holding more than the script.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "proj.linux/InputScript.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace input_script_fuzz {

ENGINE_FUZZ_TARGET(input_script_fuzz)(const uint8_t* data, size_t size) {
    using namespace inputscript;
    const std::string text(reinterpret_cast<const char*>(data), size);
    Script script;
    Refusal refusal;
    if (!parse(text, 0, nullptr, &script, &refusal)) {
        if (refusal.line < 1 || refusal.reason.empty()) abort();
        return 0;
    }
    if (script.commands.size() > kMaxCommands) abort();
    Script again;
    if (!parse(format(script), 0, nullptr, &again, &refusal)) abort();
    if (again.commands.size() != script.commands.size()) abort();
    for (size_t i = 0; i < script.commands.size(); ++i) {
        if (!sameCommand(script.commands[i], again.commands[i])) abort();
    }
    if (script.commands.empty()) return 0;

    // The first frames of the script, one at a time: every touch that begins is a new id, and
    // no touch moves or ends before it began.
    Timeline timeline(script);
    std::vector<Event> events;
    std::vector<int> began;
    const int64_t first = script.commands.front().frame;
    for (int64_t frame = first; frame < first + 64 && !timeline.finished(); ++frame) {
        events.clear();
        timeline.take(frame, &events);
        for (const Event& event : events) {
            if (event.kind == EventKind::TouchBegan) {
                for (int id : began) {
                    if (id == event.touchId) abort();
                }
                began.push_back(event.touchId);
            } else if (event.kind == EventKind::TouchMoved || event.kind == EventKind::TouchEnded) {
                bool known = false;
                for (int id : began) known = known || id == event.touchId;
                if (!known) abort();
            }
        }
    }
    return 0;
}

}  // namespace input_script_fuzz
