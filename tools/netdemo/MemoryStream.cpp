/*
 * Stands in for a socket on the receive side, with a string as its stream. Reads copy out pieces
 * and move one position on until the data ends, when an exception reports the ending; the sink
 * keeps a copy of each frame handed over and frees its buffer.
 */
#include "tools/netdemo/MemoryStream.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "Classes/framework/net/SocketLayer.h"

namespace netloop {

MemoryByteSource::MemoryByteSource(std::string data, unsigned chunkSeed, Ending ending)
    : m_data(std::move(data)), m_seed(chunkSeed), m_ending(ending) {}

void MemoryByteSource::rewind() {
    m_position = 0;
    // The chunk sizes depend on the read count, so without this reset a second pass would be cut
    // at other places.
    m_reads = 0;
    m_interrupted = false;
}

int MemoryByteSource::read(char* buffer, int length) {
    ++m_reads;
    if (m_ending == Ending::InterruptThenMore && !m_interrupted && m_position >= m_data.size() / 2) {
        m_interrupted = true;
        throw SocketException(30, EINTR);
    }
    if (m_position >= m_data.size()) {
        if (m_ending == Ending::Reset) throw SocketException(35, ECONNRESET);
        throw SocketException(28);
    }
    size_t n = std::min(static_cast<size_t>(length), m_data.size() - m_position);
    if (m_seed != 0) {
        size_t chunk = 1 + (m_seed * 2654435761u + m_reads * 40503u) % 97;
        n = std::min(n, chunk);
    }
    // Stops the read at the midpoint so that the interrupt falls there: with 10 bytes, a read at
    // position 3 gives at most 2.
    if (m_ending == Ending::InterruptThenMore && !m_interrupted)
        n = std::min(n, std::max<size_t>(1, m_data.size() / 2 - m_position));
    std::memcpy(buffer, m_data.data() + m_position, n);
    m_position += n;
    return static_cast<int>(n);
}

void RecordingFrameSink::handOver(const char* name, char* data, int length, int number, int sequence) {
    RecordedFrame frame;
    frame.named = name != nullptr;
    if (name != nullptr) frame.name = name;
    frame.length = length;
    if (data == nullptr) nullData = true;
    else if (length > 0) frame.body.assign(data, static_cast<size_t>(length));
    frame.number = number;
    frame.sequence = sequence;
    delete[] data;
    frames.push_back(std::move(frame));
}

}  // namespace netloop
