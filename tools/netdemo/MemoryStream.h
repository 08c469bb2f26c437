#pragma once
// The receive loop over memory: a byte source that hands out a buffer in chunks and then
// ends like a socket would, and a sink that records what the loop reports.
#include <cstdint>
#include <string>
#include <vector>

#include "Classes/framework/net/FrameReader.h"

namespace netloop {

class MemoryByteSource : public ByteSource {
public:
    enum class Ending { EndOfStream, Reset, InterruptThenMore };
    // `chunkSeed` 0 hands out as much as asked; any other value cuts the stream into a
    // pattern of 1 to 97 byte chunks derived from it.
    MemoryByteSource(std::string data, unsigned chunkSeed, Ending ending);
    int read(char* buffer, int length) override;
    // Starts the same stream again from its first byte.
    void rewind();
    size_t reads() const { return m_reads; }
    size_t consumed() const { return m_position; }

private:
    std::string m_data;
    unsigned m_seed;
    Ending m_ending;
    size_t m_position = 0;
    size_t m_reads = 0;
    bool m_interrupted = false;
};

struct RecordedFrame {
    bool named = false;
    std::string name;
    int length = 0;
    std::string body;
    int number = 0;
    int sequence = 0;
};

class RecordingFrameSink : public FrameSink {
public:
    bool shouldStop() override { return m_stopAfter >= 0 && static_cast<int>(frames.size()) >= m_stopAfter; }
    void handOver(const char* name, char* data, int length, int number, int sequence) override;
    void lostConnection(const char* text) override { lost.push_back(text); }
    // Asks the loop to stop once `n` frames were handed over (-1: never).
    void stopAfter(int n) { m_stopAfter = n; }

    std::vector<RecordedFrame> frames;
    std::vector<std::string> lost;
    bool nullData = false;

private:
    int m_stopAfter = -1;
};

}  // namespace netloop
