#pragma once
// q7proto: the one way received protocol bodies enter the game and built messages leave it.
//
// Received bodies are untrusted.  A handler parses its body with parseOrReport (or parse)
// and applies nothing when that fails: a body is refused when it is longer than
// kMaxBodyBytes, malformed or truncated, ended early by a zero or end-group tag, nested
// deeper than 100 levels, or missing a required field at any depth.  The refusal is logged
// once per message name and minute, naming only the type and the size, never the content.
//
// Messages the game builds itself go out through serialize, which refuses an incomplete
// message instead of aborting, and sizes its output from the message.
//
// Lists of a parsed message are read with their _size() or with at_or / at_or_default, never
// past their end.
//
// Call initialise() once at start-up, before any message is used: it checks the protobuf
// runtime version and routes the runtime's own log lines into CCLog.
#include <cstddef>
#include <cstdint>
#include <string>

#include <google/protobuf/message_lite.h>
#include <google/protobuf/repeated_field.h>
#include <google/protobuf/repeated_ptr_field.h>

namespace q7proto {

// The largest body parse accepts.  Real bodies are tiny (a 500-companion list is about
// 46 KB); the cap bounds the memory a hostile body of many empty elements can make us
// allocate, which is far more than its size.  The frame layer has its own, wider cap.
constexpr size_t kMaxBodyBytes = 4u << 20;

enum class ParseResult {
    Ok,               // the whole body was read and every required field is present
    TooLarge,         // longer than kMaxBodyBytes; nothing was read
    Malformed,        // truncated, malformed, ended early or nested too deeply
    MissingRequired,  // well-formed, but a required field is missing at some depth
};

// "ok", "too large", "malformed" or "missing required fields".
const char* toString(ParseResult result);

// Clears `message`, then parses `size` bytes at `data` into it.  The size is checked before
// anything is read; `data` may be null when `size` is 0 (an empty body).  On MissingRequired
// the body's fields stay in the message, for tests and diagnosis only: a handler applies
// nothing unless the result is Ok.  `message` must not be null.
ParseResult parse(const void* data, size_t size, google::protobuf::MessageLite* message);

// parse, and on any result but Ok writes through CCLog
//   protocol: <name> body of <N> bytes not applied (<reason>)
// at most once per `name` per 60 seconds; the next line written for that name ends with
// " (<k> more)" when k failures were not logged in between.  Safe to call from any thread.
// Returns true exactly when the result is Ok.
bool parseOrReport(const char* name, const void* data, size_t size, google::protobuf::MessageLite* message);

// Serialises an initialised message into *out (replacing its contents) and returns true.
// A message with a required field missing at any depth is refused: *out is emptied, one
// line is logged and the result is false.  Never aborts.
bool serialize(const google::protobuf::MessageLite& message, std::string* out);

// Element `index` of a scalar list, or `fallback` when the index is outside the list.
template <typename T>
T at_or(const google::protobuf::RepeatedField<T>& list, int index, T fallback) {
    return (index >= 0 && index < list.size()) ? list.Get(index) : fallback;
}

// Element `index` of a message list, or the element type's default instance (every field at
// its default) when the index is outside the list.
template <typename M>
const M& at_or_default(const google::protobuf::RepeatedPtrField<M>& list, int index) {
    return (index >= 0 && index < list.size()) ? list.Get(index) : M::default_instance();
}

// Checks that the linked protobuf runtime accepts our generated code (stopping the program
// with the runtime's own message otherwise) and routes the runtime's log lines through
// CCLog as "[libprotobuf LEVEL file:line] text".  Idempotent.
void initialise();

// The monotonic clock of the parseOrReport limiter, in milliseconds.  Tests install a fake
// one; nullptr restores the steady clock.  Returns the previous clock (nullptr for the
// steady clock).
using MillisecondClock = int64_t (*)();
MillisecondClock setReportClock(MillisecondClock clock);

// Forgets every name the limiter has seen (for tests).
void resetReportLimiter();

}  // namespace q7proto
