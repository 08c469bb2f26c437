// sprite_floor: the hand-written floor of sprite_bench.  One orphaned vertex buffer over a
// static index buffer, one glDrawElements of N alpha-blended textured 32 × 32 quads from one
// 256 × 256 texture, on the same 960 × 640 off-screen surface, with the same motion, vertex
// layout (24 bytes, white vertex colour) and per-fragment work (texture sample × colour).
//
// usage: sprite_floor --sprites N --frames F
// One line on standard output: sprites=N frames=F ms_per_frame=X.  Exit 0; 1 without a GL
// context; 2 for bad usage.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/sprite_motion.h"
#include "engine/platform/GL.h"
#include "engine/platform/GLSurface.h"

namespace {

// One corner of a quad. The position takes bytes 0 to 11, the colour 12 to 15 and the texture
// coordinates 16 to 23; the attribute pointers in main repeat these offsets as plain numbers, so a
// change here must be made there too.
struct Vertex {
    float x, y, z;
    uint8_t r, g, b, a;
    float u, v;
};
// Guards the stride of 24 given to the attribute pointers. It checks the size only: swapping two
// fields would still pass.
static_assert(sizeof(Vertex) == 24, "the engine's vertex layout");

// a_position is fed three floats and GL fills in w = 1, which lets the matrix's last column shift
// the result. The names must match those bound and looked up in main.
const char* kVertexShader =
    "attribute vec4 a_position;\n"
    "attribute vec4 a_color;\n"
    "attribute vec2 a_texCoord;\n"
    "uniform mat4 u_mvp;\n"
    "varying lowp vec4 v_color;\n"
    "varying mediump vec2 v_texCoord;\n"
    "void main() {\n"
    "    gl_Position = u_mvp * a_position;\n"
    "    v_color = a_color;\n"
    "    v_texCoord = a_texCoord;\n"
    "}\n";
// White vertices make v_color 1, so the product is the texel itself; the multiplication stays for
// its cost.
const char* kFragmentShader =
    "precision lowp float;\n"
    "varying vec4 v_color;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() { gl_FragColor = v_color * texture2D(u_texture, v_texCoord); }\n";

// Needs a current GL context. The null length array means the source ends at its zero byte. The
// caller owns the returned shader; main deletes both at its end.
GLuint compile(GLenum type, const char* source) {
    const engine::gl::Api& g = engine::gl::api();
    GLuint shader = g.glCreateShader(type);
    g.glShaderSource(shader, 1, &source, nullptr);
    g.glCompileShader(shader);
    return shader;
}

}  // namespace

int main(int argc, char** argv) {
    spritebench::Options options;
    if (!spritebench::parseOptions(argc, argv, false, &options)) {
        std::fprintf(stderr, "usage: sprite_floor --sprites N --frames F\n");
        return 2;
    }
    std::string error;
    std::unique_ptr<engine::platform::GLSurface> surface =
        engine::platform::createOffscreenSurface(spritebench::kSurfaceWidth, spritebench::kSurfaceHeight, &error);
    if (!surface) {
        std::fprintf(stderr, "sprite_floor: no GL context: %s\n", error.c_str());
        return 1;
    }
    const engine::gl::Api& g = engine::gl::api();
    const int n = options.sprites;

    GLuint program = g.glCreateProgram();
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    g.glAttachShader(program, vs);
    g.glAttachShader(program, fs);
    // Attribute locations take effect at the next link, so these calls must precede glLinkProgram.
    // The numbers 0, 1 and 2 are the ones the attribute pointers use.
    g.glBindAttribLocation(program, 0, "a_position");
    g.glBindAttribLocation(program, 1, "a_color");
    g.glBindAttribLocation(program, 2, "a_texCoord");
    g.glLinkProgram(program);
    // glUniform calls write to the program in use, so this comes before the matrix and the sampler
    // are set.
    g.glUseProgram(program);
    // Orthographic 0..960 × 0..640, near −1024, far 1024 (the director's 2D projection).
    const float w = spritebench::kSurfaceWidth, h = spritebench::kSurfaceHeight;
    // Stored column by column, with the shift in the last four numbers. For example x = 240 gives
    // 240 * 2 / 960 - 1 = -0.5, and y = 320 gives 0, the middle; y grows upwards.
    const float mvp[16] = {2 / w, 0, 0, 0, 0, 2 / h, 0, 0, 0, 0, -1.0f / 1024, 0, -1, -1, 0, 1};
    g.glUniformMatrix4fv(g.glGetUniformLocation(program, "u_mvp"), 1, GL_FALSE, mvp);
    // The sampler takes the number of a texture unit, not a texture name: 0 stands for
    // GL_TEXTURE0, made active below.
    g.glUniform1i(g.glGetUniformLocation(program, "u_texture"), 0);

    GLuint texture = 0;
    g.glGenTextures(1, &texture);
    g.glActiveTexture(GL_TEXTURE0);
    g.glBindTexture(GL_TEXTURE_2D, texture);
    const std::vector<uint8_t> bytes = spritebench::textureBytes();
    g.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    g.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, spritebench::kTextureSide, spritebench::kTextureSide, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, bytes.data());
    // The default minifying filter expects mipmaps; with only level 0 uploaded the texture would
    // be incomplete without this line.
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // Four vertices a sprite: 16384 sprites use indices 0 to 65535, the last that 16 bits hold.
    // One more sprite would need 65536, so the indices become 32-bit.
    const bool wide = n > 16384;
    std::vector<uint32_t> indices32;
    std::vector<uint16_t> indices16;
    for (int i = 0; i < n; ++i) {
        const uint32_t b = static_cast<uint32_t>(i) * 4;
        // Two triangles share the edge b + 1 to b + 2. Sprite 1 has b = 4 and gives 4, 5, 6 and 7,
        // 6, 5; with the corner order used in the frame both wind counter-clockwise.
        for (uint32_t k : {b, b + 1, b + 2, b + 3, b + 2, b + 1}) {
            if (wide) {
                indices32.push_back(k);
            } else {
                indices16.push_back(static_cast<uint16_t>(k));
            }
        }
    }
    GLuint buffers[2];
    g.glGenBuffers(2, buffers);
    // This buffer stays bound for the whole run: the null pointer passed to glDrawElements is an
    // offset of 0 into it.
    g.glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    if (wide) {
        g.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices32.size() * 4), indices32.data(),
                       GL_STATIC_DRAW);
    } else {
        g.glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices16.size() * 2), indices16.data(),
                       GL_STATIC_DRAW);
    }
    // glVertexAttribPointer records the buffer bound at the time, so this must come first. The
    // pointers stay valid when a frame gives the buffer new storage, since they refer to its name.
    g.glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
    for (GLuint a = 0; a < 3; ++a) g.glEnableVertexAttribArray(a);
    g.glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(0));
    // GL_TRUE normalises the bytes, so 255 reaches the shader as 1.0.
    g.glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 24, reinterpret_cast<const void*>(12));
    g.glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 24, reinterpret_cast<const void*>(16));
    g.glEnable(GL_BLEND);
    g.glBlendFunc(spritebench::kBlendSrc, spritebench::kBlendDst);
    g.glDisable(GL_DEPTH_TEST);
    g.glViewport(0, 0, spritebench::kSurfaceWidth, spritebench::kSurfaceHeight);
    g.glClearColor(0, 0, 0, 1);

    std::vector<spritebench::Mover> movers = spritebench::startMovers(n);
    std::vector<Vertex> vertices(static_cast<size_t>(n) * 4);
    const float half = spritebench::kCellSide / 2.0f;
    // A cell's side in texture coordinates: 32 / 256 = 0.125, so column 3 spans u from 0.375 to
    // 0.5.
    const float cell = static_cast<float>(spritebench::kCellSide) / spritebench::kTextureSide;
    auto frame = [&]() {
        spritebench::step(movers);
        g.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        for (int i = 0; i < n; ++i) {
            const spritebench::Mover& m = movers[static_cast<size_t>(i)];
            const float u0 = static_cast<float>(spritebench::cellColumn(i)) * cell;
            const float v0 = static_cast<float>(spritebench::cellRow(i)) * cell;
            // The mover is the quad's centre: at (100, 50) the corners lie at x 84 and 116, y 34
            // and 66. The upper corners take v0 because the first row of the uploaded image has v
            // = 0.
            Vertex* q = &vertices[static_cast<size_t>(i) * 4];
            // top-left, bottom-left, top-right, bottom-right
            q[0] = {m.x - half, m.y + half, 0, 255, 255, 255, 255, u0, v0};
            q[1] = {m.x - half, m.y - half, 0, 255, 255, 255, 255, u0, v0 + cell};
            q[2] = {m.x + half, m.y + half, 0, 255, 255, 255, 255, u0 + cell, v0};
            q[3] = {m.x + half, m.y - half, 0, 255, 255, 255, 255, u0 + cell, v0 + cell};
        }
        const GLsizeiptr size = static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex));
        // Null data asks for fresh storage, so the driver need not wait for an earlier draw that
        // still reads the old contents; the next call fills it.
        g.glBufferData(GL_ARRAY_BUFFER, size, nullptr, GL_DYNAMIC_DRAW);
        g.glBufferSubData(GL_ARRAY_BUFFER, 0, size, vertices.data());
        g.glDrawElements(GL_TRIANGLES, n * 6, wide ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT, nullptr);
        // Hands the commands to the driver without waiting for them to finish.
        g.glFlush();
    };
    spritebench::printResult(options, spritebench::timeFrames(options.frames, frame));

    // The deletions need the context, so they come before the surface is reset. Once the program
    // is gone the shaders are no longer attached and are freed at once.
    g.glDeleteBuffers(2, buffers);
    g.glDeleteTextures(1, &texture);
    g.glDeleteProgram(program);
    g.glDeleteShader(vs);
    g.glDeleteShader(fs);
    surface.reset();
    return 0;
}
