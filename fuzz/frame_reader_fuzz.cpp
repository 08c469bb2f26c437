// The receive loop over arbitrary server bytes.  Byte 0 seeds the chunk pattern, byte 1 picks
// how the stream ends (end of stream, reset, or an interrupted read and then more data); the
// rest is the stream.  The loop must end, cut the same frames whatever the chunking, name
// every frame from the table (or "removeLoading"), never account for more bytes than it was
// given, and never accept a length outside 0..16 MiB.  Run with -malloc_limit_mb=4: memory
// follows the bytes received, never an announced length.
#include "fuzz/FuzzTarget.h"
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Classes/framework/net/FrameReader.h"
#include "Classes/framework/net/GoogleProtoType.h"
#include "engine/support/ScopedLogSink.h"
#include "tools/netdemo/MemoryStream.h"

// Apart from the other targets compiled with it (fuzz/FuzzTarget.h).
namespace frame_reader_fuzz {

namespace {

std::string key(const netloop::RecordedFrame& f) {
    return f.name + "/" + std::to_string(f.length) + "/" + std::to_string(f.number) + "/" +
           std::to_string(f.sequence) + "/" + f.body;
}

}  // namespace

ENGINE_FUZZ_INITIALIZE(frame_reader_fuzz)(int*, char***) {
    static engine::ScopedLogSink quiet;
    initGoogleProtoTypeNames();
    return 0;
}

ENGINE_FUZZ_TARGET(frame_reader_fuzz)(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const unsigned seed = data[0];
    const netloop::MemoryByteSource::Ending endings[] = {
        netloop::MemoryByteSource::Ending::EndOfStream, netloop::MemoryByteSource::Ending::Reset,
        netloop::MemoryByteSource::Ending::InterruptThenMore};
    const auto ending = endings[data[1] % 3];
    const std::string stream(reinterpret_cast<const char*>(data + 2), size - 2);

    netloop::RecordingFrameSink whole;
    netloop::MemoryByteSource wholeSource(stream, 0, ending);
    runReceiveLoop(wholeSource, whole);

    netloop::RecordingFrameSink pieces;
    netloop::MemoryByteSource pieceSource(stream, seed == 0 ? 1 : seed, ending);
    runReceiveLoop(pieceSource, pieces);

    if (whole.frames.size() != pieces.frames.size()) abort();
    size_t accounted = 0;
    for (size_t i = 0; i < whole.frames.size(); ++i) {
        const netloop::RecordedFrame& f = whole.frames[i];
        if (key(f) != key(pieces.frames[i])) abort();
        if (f.length < 0 || f.length > kMaxFrameBodyLength) abort();
        if (f.named) {
            const char* name = getGoogleProtoTypeName(f.number);
            const bool removeLoading = f.sequence < 0 && f.name == "removeLoading";
            if (!removeLoading && (name == nullptr || f.name != name)) abort();
        }
        accounted += kFrameHeaderSize + static_cast<size_t>(f.length);
    }
    if (accounted > stream.size()) abort();
    if (whole.nullData || pieces.nullData) abort();
    if (whole.lost.size() > 1 || pieces.lost.size() > 1) abort();
    return 0;
}

}  // namespace frame_reader_fuzz
