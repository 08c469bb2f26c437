#pragma once
// The project's one deflate function, for writers of compressed fixtures and assets.
#include <string>

namespace worldwriters {

// A deflate stream of `level`; windowBits 15 gives the zlib wrapping, 15 + 16 the gzip one,
// -15 no wrapping (as a zip entry holds it).  Throws std::runtime_error when zlib refuses the
// parameters.
std::string deflateWith(const std::string& data, int level, int windowBits);

}  // namespace worldwriters
