/*
 * Compresses a whole string with a single zlib call into a buffer sized beforehand.
 */
#include "tools/world/DeflateWriters.h"

#include <zlib.h>

#include <cstring>
#include <stdexcept>

namespace worldwriters {

std::string deflateWith(const std::string& data, int level, int windowBits) {
    z_stream stream;
    std::memset(&stream, 0, sizeof stream);
    if (deflateInit2(&stream, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error("deflateInit2 failed");
    }
    // Must follow deflateInit2, since the bound depends on the stream's settings; with this much
    // room one Z_FINISH call can reach the end.
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    const int err = deflate(&stream, Z_FINISH);
    const size_t produced = stream.total_out;
    // Comes before the check of err, so zlib's state is also released when that check throws.
    deflateEnd(&stream);
    if (err != Z_STREAM_END) throw std::runtime_error("deflate did not finish");
    out.resize(produced);
    return out;
}

}  // namespace worldwriters
