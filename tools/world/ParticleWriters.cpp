/*
 * Turns a particle specification into property-list text, and writes the demo's particle lists and
 * textures. The fields pass one by one through a builder that checks each key against the omit and
 * raw entries, and the finished text is saved in one write. An embedded texture takes a side path
 * from image file through gzip and Base64 into an ordinary string field. Failed file access shows
 * up as false or an empty string, which the demo writer turns into an exception.
 */
#include "tools/world/ParticleWriters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>

#include "engine/platform/PngWriter.h"
#include "tools/sprites/SpriteWriters.h"
#include "tools/world/Base64Encode.h"
#include "tools/world/DeflateWriters.h"

namespace worldwriters {

namespace {

// Writes the keys in the order the reader reads them, skipping omitted ones.
class ListBuilder {
public:
    // Holds the specification by reference, so it must outlive the builder. The dictionary opened
    // here is closed by document(), which is therefore called once, after the last entry.
    explicit ListBuilder(const ParticleSpec& spec) : spec_(spec) { text_.beginDict(); }

    // A key in `raw` is refused here because document() adds it later; otherwise it would appear
    // twice. `omit` does not filter the raw entries, so a key in both lists is still written with
    // its raw value.
    bool wanted(const std::string& key) const {
        const auto overridden = [&key](const std::pair<std::string, std::string>& r) { return r.first == key; };
        return std::find(spec_.omit.begin(), spec_.omit.end(), key) == spec_.omit.end() &&
               std::none_of(spec_.raw.begin(), spec_.raw.end(), overridden);
    }
    void real(const std::string& key, double value) {
        if (wanted(key)) text_.key(key).real(value);
    }
    void integer(const std::string& key, long long value) {
        if (wanted(key)) text_.key(key).integer(value);
    }
    void boolean(const std::string& key, bool value) {
        if (wanted(key)) text_.key(key).boolean(value);
    }
    void string(const std::string& key, const std::string& value) {
        if (!value.empty() && wanted(key)) text_.key(key).string(value);
    }
    // Each channel is a key of its own, such as "startColorAlpha", so `omit` and `raw` must name
    // single channels; the bare prefix matches nothing.
    void colour(const std::string& prefix, const double (&c)[4]) {
        static const char* const kChannels[4] = {"Red", "Green", "Blue", "Alpha"};
        for (int i = 0; i < 4; ++i) real(prefix + kChannels[i], c[i]);
    }

    std::string document() {
        text_.endDict();
        std::string doc = text_.document();
        // The literal entries go at the end of the top dictionary.
        std::string rawLines;
        // Key and value are copied without escaping, which is what lets a raw entry hold a wrong
        // type or broken markup.
        for (const auto& entry : spec_.raw) rawLines += "\t<key>" + entry.first + "</key>" + entry.second + "\n";
        // The last closing tag belongs to the top dictionary. Stepping back to the start of its
        // line puts the raw lines inside the dictionary without splitting that line.
        const size_t end = doc.rfind("</dict>");
        if (end != std::string::npos) doc.insert(doc.rfind('\n', end) + 1, rawLines);
        return doc;
    }

private:
    const ParticleSpec& spec_;
    spritewriters::PlistText text_;
};

// Gives an empty string both for an unreadable file and for an empty one. Binary mode keeps the
// image bytes free of newline translation.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::string();
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void require(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error("cannot write " + what);
}

}  // namespace

std::string particlePlist(const ParticleSpec& spec) {
    ListBuilder list(spec);
    list.integer("maxParticles", spec.maxParticles);
    list.real("angle", spec.angle);
    list.real("angleVariance", spec.angleVariance);
    list.real("duration", spec.duration);
    list.integer("blendFuncSource", spec.blendFuncSource);
    list.integer("blendFuncDestination", spec.blendFuncDestination);
    list.colour("startColor", spec.startColor);
    list.colour("startColorVariance", spec.startColorVariance);
    list.colour("finishColor", spec.finishColor);
    list.colour("finishColorVariance", spec.finishColorVariance);
    list.real("startParticleSize", spec.startParticleSize);
    list.real("startParticleSizeVariance", spec.startParticleSizeVariance);
    list.real("finishParticleSize", spec.finishParticleSize);
    list.real("finishParticleSizeVariance", spec.finishParticleSizeVariance);
    list.real("sourcePositionx", spec.sourcePositionx);
    list.real("sourcePositiony", spec.sourcePositiony);
    list.real("sourcePositionVariancex", spec.sourcePositionVariancex);
    list.real("sourcePositionVariancey", spec.sourcePositionVariancey);
    list.real("rotationStart", spec.rotationStart);
    list.real("rotationStartVariance", spec.rotationStartVariance);
    list.real("rotationEnd", spec.rotationEnd);
    list.real("rotationEndVariance", spec.rotationEndVariance);
    // The numeric fields of both modes are passed on whatever the emitter type is, so switching
    // the type does not change which keys appear.
    list.integer("emitterType", spec.emitterType);
    list.real("gravityx", spec.gravityx);
    list.real("gravityy", spec.gravityy);
    list.real("speed", spec.speed);
    list.real("speedVariance", spec.speedVariance);
    list.real("radialAcceleration", spec.radialAcceleration);
    list.real("radialAccelVariance", spec.radialAccelVariance);
    list.real("tangentialAcceleration", spec.tangentialAcceleration);
    list.real("tangentialAccelVariance", spec.tangentialAccelVariance);
    list.boolean("rotationIsDir", spec.rotationIsDir);
    list.real("maxRadius", spec.maxRadius);
    list.real("maxRadiusVariance", spec.maxRadiusVariance);
    list.real("minRadius", spec.minRadius);
    list.real("rotatePerSecond", spec.rotatePerSecond);
    list.real("rotatePerSecondVariance", spec.rotatePerSecondVariance);
    list.real("particleLifespan", spec.particleLifespan);
    list.real("particleLifespanVariance", spec.particleLifespanVariance);
    list.string("textureFileName", spec.textureFileName);
    list.string("textureImageData", spec.textureImageData);
    return list.document();
}

bool writeParticlePlist(const std::string& path, const ParticleSpec& spec) {
    return spritewriters::writeText(path, particlePlist(spec));
}

std::string particleTextureData(const std::vector<unsigned char>& compressedImage) {
    return base64Encode(compressedImage);
}

std::string particleTextureDataFromFile(const std::string& path) {
    const std::string png = readBytes(path);
    if (png.empty()) return std::string();
    // The gzip wrapping is one of the two that particleTextureData() expects around the image.
    const std::string gz = deflateWith(png, 9, 15 + 16);
    return particleTextureData(std::vector<unsigned char>(gz.begin(), gz.end()));
}

std::vector<unsigned char> particleDotPixels(int size) {
    std::vector<unsigned char> pixels(static_cast<size_t>(size) * static_cast<size_t>(size) * 4, 0);
    // The centre lies between pixels for an even size: with 32 it is 15.5 and the radius 16. Pixel
    // (27, 15) is then 11.51 away, d is 0.72, and alpha is 0.56, stored as 143. Up to half the
    // radius the dot is opaque, and from the full radius on it is clear.
    const float centre = (static_cast<float>(size) - 1.0f) / 2.0f;
    const float radius = static_cast<float>(size) / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float d = std::hypot(static_cast<float>(x) - centre, static_cast<float>(y) - centre) / radius;
            const float alpha = d >= 1.0f ? 0.0f : (d <= 0.5f ? 1.0f : (1.0f - d) * 2.0f);
            unsigned char* p = &pixels[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            // White even where alpha is 0, so interpolation between neighbouring pixels changes
            // the alpha and not the colour.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<unsigned char>(std::lround(alpha * 255.0f));
        }
    }
    return pixels;
}

// The mkdir result is ignored because the directory may already exist; if it could not be made,
// the first image write fails and throws. Only the last path level is created, so its parent must
// exist. A throw leaves the files written so far in place.
void writeDemoParticleAssets(const std::string& dir) {
    ::mkdir(dir.c_str(), 0777);
    // An empty `dir` stays empty, so the files go to the current directory and not to the root.
    const std::string folder = dir.empty() || dir.back() == '/' ? dir : dir + "/";
    constexpr int kDot = 32;
    const std::vector<unsigned char> dot = particleDotPixels(kDot);
    require(engine::platform::writePng(folder + "particle.png", dot.data(), kDot, kDot, engine::platform::PngFormat::RGBA),
            folder + "particle.png");

    // A fountain: blue drops thrown up and pulled down again, blended additively.
    ParticleSpec fountain;
    fountain.maxParticles = 300;
    fountain.particleLifespan = 2.0;
    fountain.particleLifespanVariance = 0.4;
    fountain.angle = 90;
    fountain.angleVariance = 12;
    fountain.speed = 150;
    fountain.speedVariance = 25;
    fountain.gravityy = -160;
    fountain.sourcePositionVariancex = 6;
    fountain.startParticleSize = 14;
    fountain.startParticleSizeVariance = 4;
    fountain.finishParticleSize = 6;
    // Blue keeps its default of 1 in both colours, so drops run from (0.3, 0.6, 1) to (0.1, 0.2,
    // 1).
    fountain.startColor[0] = 0.3;
    fountain.startColor[1] = 0.6;
    fountain.finishColor[0] = 0.1;
    fountain.finishColor[1] = 0.2;
    fountain.finishColor[3] = 0.2;
    fountain.blendFuncDestination = 1;  // GL_ONE
    fountain.textureFileName = "particle.png";
    require(writeParticlePlist(folder + "fountain.plist", fountain), folder + "fountain.plist");

    // A swirl: orange particles circling their origin while the radius shrinks.
    ParticleSpec swirl;
    swirl.emitterType = 1;
    swirl.maxParticles = 200;
    swirl.particleLifespan = 3.0;
    swirl.angle = 0;
    swirl.angleVariance = 180;
    swirl.maxRadius = 70;
    swirl.maxRadiusVariance = 10;
    swirl.minRadius = 5;
    swirl.rotatePerSecond = 120;
    swirl.rotatePerSecondVariance = 20;
    swirl.startParticleSize = 12;
    // Red keeps its default of 1, which makes the start colour (1, 0.55, 0.1).
    swirl.startColor[1] = 0.55;
    swirl.startColor[2] = 0.1;
    swirl.finishColor[1] = 0.1;
    swirl.finishColor[2] = 0.0;
    swirl.finishColor[3] = 0.3;
    swirl.textureFileName = "particle.png";
    require(writeParticlePlist(folder + "swirl.plist", swirl), folder + "swirl.plist");

    // A system whose texture travels inside the list: a green square, with no file of that
    // name beside the list, so the texture comes from "textureImageData".
    constexpr int kSquare = 16;
    std::vector<unsigned char> square(static_cast<size_t>(kSquare) * kSquare * 4);
    for (size_t i = 0; i < square.size(); i += 4) {
        square[i] = 60;
        square[i + 1] = 230;
        square[i + 2] = 90;
        square[i + 3] = 255;
    }
    // The texture helper reads from a path, so the square passes through a temporary file. It is
    // removed before the result is checked, so a failed read does not leave it behind.
    const std::string scratch = folder + "embedded-source.tmp.png";
    require(engine::platform::writePng(scratch, square.data(), kSquare, kSquare, engine::platform::PngFormat::RGBA),
            scratch);
    ParticleSpec embedded;
    embedded.maxParticles = 60;
    embedded.particleLifespan = 1.5;
    embedded.angle = 90;
    embedded.angleVariance = 40;
    embedded.speed = 60;
    embedded.startParticleSize = 10;
    embedded.finishParticleSize = 10;
    embedded.finishColor[3] = 0.4;
    embedded.textureFileName = "embedded-square.png";
    embedded.textureImageData = particleTextureDataFromFile(scratch);
    std::remove(scratch.c_str());
    // Checked here because the builder silently drops an empty string, which would leave a list
    // with neither texture file nor embedded data.
    require(!embedded.textureImageData.empty(), "the embedded texture");
    require(writeParticlePlist(folder + "embedded.plist", embedded), folder + "embedded.plist");

    // A burst: a short emission in every direction; the demo sets it to remove itself when
    // its last particle dies.
    ParticleSpec burst;
    burst.maxParticles = 80;
    // Replaces the default of -1 that the other three lists keep; the demo removes this system
    // once it has finished.
    burst.duration = 0.1;
    burst.particleLifespan = 0.8;
    burst.particleLifespanVariance = 0.2;
    burst.angle = 90;
    // A variance of 180 around 90 spans -90 to 270, a full turn.
    burst.angleVariance = 180;
    burst.speed = 180;
    burst.speedVariance = 40;
    burst.gravityy = -120;
    burst.startParticleSize = 10;
    burst.finishParticleSize = 2;
    burst.startColor[2] = 0.2;
    burst.finishColor[1] = 0.3;
    burst.finishColor[2] = 0.0;
    burst.finishColor[3] = 0.0;
    burst.textureFileName = "particle.png";
    require(writeParticlePlist(folder + "burst.plist", burst), folder + "burst.plist");
}

}  // namespace worldwriters
