#pragma once
// Writers of particle property lists (fixtures, fuzz seeds, demo assets and benchmark
// inputs), on the plist text builder of sprite_writers.  Every key a particle list knows is
// a field of ParticleSpec; `omit` drops keys and `raw` adds or replaces keys with a literal
// plist value element, so malformed lists are as easy to write as good ones.
#include <string>
#include <utility>
#include <vector>

namespace worldwriters {

struct ParticleSpec {
    int maxParticles = 100;
    double angle = 90, angleVariance = 0;
    double duration = -1;
    int blendFuncSource = 770, blendFuncDestination = 771;  // GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA
    double startColor[4] = {1, 1, 1, 1};
    double startColorVariance[4] = {0, 0, 0, 0};
    double finishColor[4] = {1, 1, 1, 1};
    double finishColorVariance[4] = {0, 0, 0, 0};
    double startParticleSize = 8, startParticleSizeVariance = 0;
    double finishParticleSize = -1, finishParticleSizeVariance = 0;
    double sourcePositionx = 0, sourcePositiony = 0;
    double sourcePositionVariancex = 0, sourcePositionVariancey = 0;
    double rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
    int emitterType = 0;
    // Gravity mode.
    double gravityx = 0, gravityy = 0;
    double speed = 0, speedVariance = 0;
    double radialAcceleration = 0, radialAccelVariance = 0;
    double tangentialAcceleration = 0, tangentialAccelVariance = 0;
    bool rotationIsDir = false;
    // Radius mode.
    double maxRadius = 0, maxRadiusVariance = 0, minRadius = 0;
    double rotatePerSecond = 0, rotatePerSecondVariance = 0;
    double particleLifespan = 1, particleLifespanVariance = 0;
    std::string textureFileName;   // written when not empty
    std::string textureImageData;  // written when not empty (Base64 text)

    std::vector<std::string> omit;                            // keys left out
    std::vector<std::pair<std::string, std::string>> raw;     // key, value element ("<string>x</string>")
};

// The property-list text of `spec`.
std::string particlePlist(const ParticleSpec& spec);
// Writes particlePlist(spec) to `path`; false on failure.
bool writeParticlePlist(const std::string& path, const ParticleSpec& spec);

// "textureImageData" text for compressed image bytes (gzip or zlib wrapped): Base64.
std::string particleTextureData(const std::vector<unsigned char>& compressedImage);
// The image file at `path`, gzip-compressed, in Base64, as "textureImageData" holds it.
// Empty when the file cannot be read.
std::string particleTextureDataFromFile(const std::string& path);

// A round, soft-edged white particle of `size` × `size` RGBA pixels (rows top first).
std::vector<unsigned char> particleDotPixels(int size);

// The particle demo's assets in `dir` (created when missing): "particle.png" and four lists:
// "fountain.plist" (gravity mode), "swirl.plist" (radius mode), "embedded.plist" (texture
// embedded as "textureImageData", no file) and "burst.plist" (a short burst meant to remove
// itself when finished).  Throws std::runtime_error when a file cannot be written.
void writeDemoParticleAssets(const std::string& dir);

}  // namespace worldwriters
