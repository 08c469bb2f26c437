// The capture of a frame's GL calls and its raw replay.  Every screen of the screen list (and
// a few frames made for one feature each) is drawn by the engine while captured; the capture
// is replayed onto a second off-screen surface, which must then hold the same pixels, and
// replayed again after a restore, which must give the same pixels once more.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Classes/main/manager/GameManager.h"
#include "Classes/ui/uiMain/BottomMenu.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/layers/CCLayerColor.h"
#include "engine/platform/GL.h"
#include "engine/platform/GLCapture.h"
#include "engine/platform/ScissorClip.h"
#include "engine/shaders/ccGLStateCache.h"
#include "tests/support/GLPixels.h"
#include "tests/support/GLTestSupport.h"
#include "tools/gl-replay/GLReplay.h"
#include "tools/scene-demo/Demos.h"
#include "tools/screen-cases/ScreenCases.h"

namespace {

using engine::gl::CapturedCall;
using engine::gl::CapturedFrame;
using engine::gl::Entry;

// --- frames made for one feature ------------------------------------------------------------

// A label whose text changes every frame: each frame makes a texture, uploads it and deletes
// the one before.
class CountingLabel : public engine::CCLayer {
public:
    static CountingLabel* create() {
        auto* layer = new CountingLabel();
        layer->init();
        layer->autorelease();
        layer->m_label = engine::CCLabelTTF::create("0", "", 48);
        layer->m_label->setPosition(engine::CCPoint(320, 480));
        layer->addChild(engine::CCLayerColor::create(engine::ccc4(30, 60, 90, 255)));
        layer->addChild(layer->m_label);
        layer->scheduleUpdate();
        return layer;
    }
    void update(float) override { m_label->setString(std::to_string(++m_count).c_str()); }

private:
    engine::CCLabelTTF* m_label = nullptr;
    int m_count = 0;
};

bool showCountingLabel(screens::ScreenStage& stage) {
    engine::CCScene* scene = engine::CCScene::create();
    scene->addChild(CountingLabel::create());
    if (!stage.show(scene)) return false;
    stage.steps(3);
    return true;
}

// Every screen of the list, then the frames above.
std::vector<screens::ScreenCase> allCases() {
    std::vector<screens::ScreenCase> cases = screens::screenCases();
    cases.push_back({"label_upload", &showCountingLabel});
    return cases;
}

// What a case's frame must contain, so the pixel comparison covers that feature.
struct Feature {
    const char* screen;
    const char* what;
    bool (*present)(const CapturedFrame&);
};

bool has(const CapturedFrame& f, Entry e, uint8_t flags = 0) {
    return std::any_of(f.calls.begin(), f.calls.end(),
                       [&](const CapturedCall& c) { return c.entry == e && (c.flags & flags) == flags; });
}

const Feature kFeatures[] = {
    {"sprites", "standalone sprites drawing from client memory",
     [](const CapturedFrame& f) { return has(f, Entry::glVertexAttribPointer, CapturedCall::kDataIn); }},
    {"sprites", "a render texture drawn into",
     [](const CapturedFrame& f) {
         return std::any_of(f.calls.begin(), f.calls.end(), [](const CapturedCall& c) {
             return c.entry == Entry::glBindFramebuffer && c.args[1] != 0;
         });
     }},
    {"sprites", "a batch written through a mapped buffer",
     [](const CapturedFrame& f) { return has(f, Entry::glUnmapBufferOES, CapturedCall::kDataIn); }},
    {"ui2d", "a stencil clip", [](const CapturedFrame& f) { return has(f, Entry::glStencilFunc); }},
    {"controls", "a scissor", [](const CapturedFrame& f) { return has(f, Entry::glScissor); }},
    // The widgets demo is read from its widget file, which cannot name a clipping type: its
    // clipping layouts all clip with the stencil.
    {"widgets", "a stencil clip of nested layers", [](const CapturedFrame& f) { return has(f, Entry::glStencilFunc); }},
    // The line was drawn once when its typing began: a tick reveals more of that picture and
    // uploads nothing.
    {"story", "the typed line drawn without an upload",
     [](const CapturedFrame& f) { return !has(f, Entry::glTexImage2D); }},
    {"label_upload", "a texture made, uploaded and deleted mid-frame",
     [](const CapturedFrame& f) {
         return has(f, Entry::glGenTextures) && has(f, Entry::glTexImage2D, CapturedCall::kDataIn) &&
                has(f, Entry::glDeleteTextures);
     }},
};

// --- pixels ---------------------------------------------------------------------------------

// The largest difference of one channel between two images of one size (256 when the sizes
// differ), and how many channels differ at all.
struct Difference {
    int largest = 0;
    size_t channels = 0;
    int x = -1, y = -1;  // the first pixel that differs most
};
Difference compare(const enginetest::Image& a, const enginetest::Image& b) {
    Difference d;
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) {
        d.largest = 256;
        return d;
    }
    for (size_t i = 0; i < a.rgba.size(); ++i) {
        const int diff = std::abs(int(a.rgba[i]) - int(b.rgba[i]));
        if (diff > d.largest) {
            d.largest = diff;
            d.x = static_cast<int>(i / 4 % static_cast<size_t>(a.width));
            d.y = static_cast<int>(i / 4 / static_cast<size_t>(a.width));
        }
        if (diff != 0) ++d.channels;
    }
    return d;
}

// The replay's pixels after a run from the frame's start state, drawn on a second off-screen
// surface of the same size: resizing the surface replaces it by a new one, keeping the context.
// (An own framebuffer object would not do: llvmpipe draws it the other way up from a window-
// system surface, so a scaled, filtered texture lands up to 2 per channel apart.)  The new
// surface is filled with a colour no screen shows, so a replay that draws nothing fails.
enginetest::Image replayOnANewSurface(engine::platform::GLSurface& surface, glreplay::Replay& replay) {
    const int width = surface.width(), height = surface.height();
    if (!surface.resize(width, height + 2) || !surface.resize(width, height)) {
        ADD_FAILURE() << "cannot make a second surface";
        return enginetest::Image();
    }
    const engine::gl::Api& g = engine::gl::baseTable();
    glreplay::ScopedContextState keep;
    g.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    g.glDisable(GL_SCISSOR_TEST);
    g.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    g.glClearColor(1, 0, 1, 0.5f);
    g.glClear(GL_COLOR_BUFFER_BIT);
    replay.restore();
    replay.run();
    g.glFinish();
    g.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return enginetest::readPixels(surface);
}

// --- every screen ---------------------------------------------------------------------------

class ScreenReplay : public enginetest::GLTest, public ::testing::WithParamInterface<size_t> {};

// The case's measured frame captured on a stage of its own, with the pixels it drew.  The
// capture must see every object the screen makes: it begins before the stage.
void captureCase(engine::platform::GLSurface& surface, const screens::ScreenCase& screen,
                 std::shared_ptr<CapturedFrame>* frame, enginetest::Image* drawn) {
    engine::gl::ScopedCapture capture;
    screens::ScreenStage stage(surface);
    ASSERT_TRUE(stage.ok());
    ASSERT_TRUE(screen.build(stage));
    capture.beginFrame();
    stage.step();
    *frame = std::make_shared<CapturedFrame>(capture.endFrame());
    engine::gl::baseTable().glBindFramebuffer(GL_FRAMEBUFFER, 0);
    *drawn = enginetest::readPixels();
    engine::ccGLInvalidateStateCache();
}

const screens::ScreenCase* caseNamed(const std::string& name) {
    for (const screens::ScreenCase& c : screens::screenCases()) {
        if (name == c.name) return &c;
    }
    return nullptr;
}

TEST_P(ScreenReplay, ReplayDrawsTheScreensPixelsAndDoesSoAgain) {
    const screens::ScreenCase screen = allCases()[GetParam()];
    SCOPED_TRACE(screen.name);
    std::shared_ptr<CapturedFrame> frame;
    enginetest::Image drawn;
    ASSERT_NO_FATAL_FAILURE(captureCase(surface(), screen, &frame, &drawn));
    ASSERT_TRUE(frame->ok()) << frame->error;
    const glreplay::FrameCounts counts = glreplay::countFrame(*frame);
    EXPECT_GT(counts.draws, 0u);
    EXPECT_LE(counts.runs, counts.draws);
    for (const Feature& feature : kFeatures) {
        if (std::string(feature.screen) == screen.name) {
            EXPECT_TRUE(feature.present(*frame)) << feature.what;
        }
    }

    glreplay::Replay replay(frame);
    std::string error;
    {
        glreplay::ScopedContextState keep;
        ASSERT_TRUE(replay.setUp(&error)) << error;
    }
    const enginetest::Image first = replayOnANewSurface(surface(), replay);
    const Difference d = compare(drawn, first);
    // Equal, or within 1 where blending rounds.
    if (d.largest > 1) {
        ADD_FAILURE() << "the replay differs from the screen in " << d.channels << " channels, by up to "
                      << d.largest << " (first at " << d.x << ", " << d.y << ": " << drawn.at(d.x, d.y) << " against "
                      << first.at(d.x, d.y) << "); " << enginetest::savePng(drawn, std::string("replay_") + screen.name + "_screen")
                      << " " << enginetest::savePng(first, std::string("replay_") + screen.name + "_replay");
    }
    const enginetest::Image second = replayOnANewSurface(surface(), replay);
    EXPECT_EQ(compare(first, second).channels, 0u) << "a second run from the restored start drew other pixels";
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenReplay, ::testing::Range<size_t>(0, allCases().size()),
                         [](const ::testing::TestParamInfo<size_t>& info) {
                             return std::string(allCases()[info.param].name);
                         });

// --- captures of one frame ------------------------------------------------------------------

class Capture : public enginetest::GLTest {};

// A frame that changes nothing from the one before captures as the same calls, and both
// captures replay to the same pixels.
TEST_F(Capture, AStillFrameCapturesAndReplaysTheSameTwice) {
    std::shared_ptr<CapturedFrame> frames[2];
    {
        engine::gl::ScopedCapture capture;
        screens::ScreenStage stage(surface());
        ASSERT_TRUE(screens::showSceneFile(stage, "ccb/LoginPanel.ccbi", "LoginPanel", engine::CCPoint(0, 0), 10));
        for (auto& f : frames) {
            capture.beginFrame();
            stage.step();
            f = std::make_shared<CapturedFrame>(capture.endFrame());
            ASSERT_TRUE(f->ok()) << f->error;
        }
        engine::ccGLInvalidateStateCache();
    }
    EXPECT_EQ(frames[0]->texts(), frames[1]->texts());
    EXPECT_EQ(frames[0]->bytes, frames[1]->bytes);
    std::vector<enginetest::Image> pixels;
    for (const auto& f : frames) {
        glreplay::Replay replay(f);
        std::string error;
        {
            glreplay::ScopedContextState keep;
            ASSERT_TRUE(replay.setUp(&error)) << error;
        }
        pixels.push_back(replayOnANewSurface(surface(), replay));
    }
    EXPECT_EQ(compare(pixels[0], pixels[1]).channels, 0u);
}

// Cases run one after another in one process, as the screen benchmark runs them: nothing a
// case made may reach the next one's frame, which would then use a program its capture never
// saw made.  The gear screen leaves the shared bottom bar, the line-up the shared shadow of
// its list; the line-up after them meets both.
TEST_F(Capture, CasesCaptureOneAfterAnotherInOneProcess) {
    for (const char* name : {"stages", "gear", "lineup", "lineup"}) {
        SCOPED_TRACE(name);
        const screens::ScreenCase* screen = caseNamed(name);
        ASSERT_NE(screen, nullptr);
        std::shared_ptr<CapturedFrame> frame;
        enginetest::Image drawn;
        ASSERT_NO_FATAL_FAILURE(captureCase(surface(), *screen, &frame, &drawn));
        EXPECT_TRUE(frame->ok()) << frame->error;
        EXPECT_GT(glreplay::countFrame(*frame).draws, 0u);
    }
}

// Every case of the list in one process, as a whole run of the screen benchmark builds them:
// each captures (no object of an earlier case reaches its frame) and counts the same calls,
// draws, runs, switches and vertices after all the cases before it in the list as after all
// the cases after it (the list run backwards), so no case's frame depends on what ran before
// it in the process.
TEST_F(Capture, EveryCaseCountsTheSameAfterTheCasesBeforeItAsAfterThoseAfterIt) {
    const std::vector<screens::ScreenCase>& cases = screens::screenCases();
    // Only counts are compared: the frames run under an empty scissor box (a clip inside cuts
    // its box to it), so the software renderer skips their fragment work.
    engine::rasteriseDrawing(false);
    struct Uncull {
        ~Uncull() { engine::rasteriseDrawing(true); }
    } uncull;
    std::vector<glreplay::FrameCounts> forward(cases.size());
    auto capture = [&](size_t i, glreplay::FrameCounts* counts) {
        SCOPED_TRACE(cases[i].name);
        std::shared_ptr<CapturedFrame> frame;
        enginetest::Image drawn;
        ASSERT_NO_FATAL_FAILURE(captureCase(surface(), cases[i], &frame, &drawn));
        ASSERT_TRUE(frame->ok()) << frame->error;
        *counts = glreplay::countFrame(*frame);
    };
    for (size_t i = 0; i < cases.size(); ++i) ASSERT_NO_FATAL_FAILURE(capture(i, &forward[i]));
    for (size_t k = cases.size(); k-- > 0;) {
        glreplay::FrameCounts backward;
        ASSERT_NO_FATAL_FAILURE(capture(k, &backward));
        const glreplay::FrameCounts& f = forward[k];
        SCOPED_TRACE(cases[k].name);
        EXPECT_EQ(backward.draws, f.draws);
        EXPECT_EQ(backward.runs, f.runs);
        EXPECT_EQ(backward.programSwitches, f.programSwitches);
        EXPECT_EQ(backward.textureSwitches, f.textureSwitches);
        EXPECT_EQ(backward.blendSwitches, f.blendSwitches);
        EXPECT_EQ(backward.vertices, f.vertices);
        EXPECT_EQ(backward.calls, f.calls);
    }
}

// A screen whose data comes by reply draws the same frame after other such screens of the
// process as it draws first: the controllers that take the replies must observe the
// notification centre of the director now running, not the one an earlier stage's purge ended
// (the second screen then drew its empty holder, 7 to 13 draws).  The manager starts afresh,
// so that each order's first screen is its own reference.
TEST_F(Capture, ScreensFedByRepliesDrawTheSameAfterOneAnother) {
    const std::vector<std::vector<const char*>> orders = {
        {"adventure", "fate", "adventure", "fate"},
        {"fate", "adventure", "fate", "adventure"},
    };
    for (const auto& order : orders) {
        GameManager::resetForTesting();
        std::map<std::string, size_t> first;
        for (size_t i = 0; i < order.size(); ++i) {
            SCOPED_TRACE(std::string(order[i]) + " at " + std::to_string(i));
            const screens::ScreenCase* screen = caseNamed(order[i]);
            ASSERT_NE(screen, nullptr);
            std::shared_ptr<CapturedFrame> frame;
            enginetest::Image drawn;
            ASSERT_NO_FATAL_FAILURE(captureCase(surface(), *screen, &frame, &drawn));
            ASSERT_TRUE(frame->ok()) << frame->error;
            const size_t draws = glreplay::countFrame(*frame).draws;
            auto known = first.emplace(order[i], draws);
            if (!known.second) EXPECT_EQ(draws, known.first->second) << "drawn first " << known.first->second;
        }
    }
}

// The shared bottom bar lives with the director, as in the client: a demo over the hub that
// goes while the director runs on (another scene shown in its place) leaves the bar it showed,
// which the director's purge drops.
TEST_F(Capture, TheBottomBarOutlivesADemoAndGoesWithTheDirector) {
    screens::ScreenStage stage(surface());
    ASSERT_TRUE(screens::showDemo(stage, "home", 2));
    const unsigned int shown = BottomMenu::getInstance()->m_uID;
    ASSERT_TRUE(screens::showDemo(stage, "sprites", 2));
    EXPECT_EQ(BottomMenu::getInstance()->m_uID, shown) << "the home demo took the bar with it";
}

// The page a screens-* demo starts on: its place among the demo's pages, or the first with a
// line for one it lacks; showDemo hands the page to the demo.
TEST(DemoPages, APageIsFoundByNameOrTheFirstIsShown) {
    const std::vector<const char*> pages = {"list", "details", "award"};
    const struct {
        const char* page;
        size_t index;
        bool logged;
    } cases[] = {{"", 0, false}, {"list", 0, false}, {"award", 2, false}, {"awards", 0, true}, {"Award", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        scenedemo::DemoContext context;
        context.page = c.page;
        enginetest::LogCapture log;
        EXPECT_EQ(scenedemo::pageIndex(context, "screens-test", pages), c.index);
        EXPECT_EQ(log.count(std::string("demo screens-test: no page ") + c.page), c.logged ? 1u : 0u);
    }
}

TEST_F(Capture, ShowDemoHandsThePageToTheDemo) {
    enginetest::LogCapture log;
    {
        screens::ScreenStage stage(surface());
        ASSERT_TRUE(screens::showDemo(stage, "sprites", 1, "award"));
    }
    EXPECT_EQ(log.count("demo sprites: no page award"), 1u);
    {
        screens::ScreenStage stage(surface());
        ASSERT_TRUE(screens::showDemo(stage, "sprites", 1));
    }
    EXPECT_EQ(log.count("no page"), 1u);
}

TEST_F(Capture, RefusesAFrameUsingAnObjectMadeBeforeIt) {
    const engine::gl::Api& g = engine::gl::api();
    GLuint early = 0;
    g.glGenTextures(1, &early);
    CapturedFrame frame;
    {
        engine::gl::ScopedCapture capture;
        capture.beginFrame();
        engine::gl::api().glBindTexture(GL_TEXTURE_2D, early);
        frame = capture.endFrame();
    }
    g.glBindTexture(GL_TEXTURE_2D, 0);
    g.glDeleteTextures(1, &early);
    EXPECT_EQ(frame.error, "texture " + std::to_string(early) + " was made before the capture began");
    glreplay::Replay replay(std::make_shared<CapturedFrame>(frame));
    std::string error;
    EXPECT_FALSE(replay.setUp(&error));
    EXPECT_NE(error.find("made before the capture began"), std::string::npos) << error;
}

TEST_F(Capture, StandsInFrontOfTheTableOnlyWhileItLives) {
    const engine::gl::Api* before = &engine::gl::api();
    {
        engine::gl::ScopedCapture capture;
        EXPECT_NE(&engine::gl::api(), before);
        // An extension the driver lacks stays missing behind the capture.
        EXPECT_EQ(engine::gl::api().glMapBufferOES == nullptr, engine::gl::baseTable().glMapBufferOES == nullptr);
    }
    EXPECT_EQ(&engine::gl::api(), before);
}

// A frame written by hand through the engine's table, for what the screens do not all show:
// a program current and a uniform set before the frame and never again in it, a texture
// filled by two uploads before the frame, one client array whose memory changes between two
// draws, client indices, a uniform array, a buffer filled through a mapping and drawn from.
TEST_F(Capture, HandWrittenFrameReplaysToItsPixels) {
    std::shared_ptr<CapturedFrame> frame;
    const char* vertex =
        "attribute vec2 a_position;\n"
        "uniform mat4 u_matrix;\n"
        "varying vec2 v_uv;\n"
        "void main() {\n"
        "    v_uv = a_position * 0.5 + 0.5;\n"
        "    gl_Position = u_matrix * vec4(a_position, 0.0, 1.0);\n"
        "}\n";
    const char* fragment =
        "precision mediump float;\n"
        "uniform vec4 u_colours[2];\n"
        "uniform sampler2D u_texture;\n"
        "varying vec2 v_uv;\n"
        "void main() { gl_FragColor = u_colours[0] + u_colours[1] + texture2D(u_texture, v_uv); }\n";
    enginetest::Image drawn;
    {
        engine::gl::ScopedCapture capture;
        const engine::gl::Api& g = engine::gl::api();
        GLuint shaders[2] = {g.glCreateShader(GL_VERTEX_SHADER), g.glCreateShader(GL_FRAGMENT_SHADER)};
        const char* sources[2] = {vertex, fragment};
        GLuint program = g.glCreateProgram();
        for (int i = 0; i < 2; ++i) {
            g.glShaderSource(shaders[i], 1, &sources[i], nullptr);
            g.glCompileShader(shaders[i]);
            g.glAttachShader(program, shaders[i]);
        }
        g.glBindAttribLocation(program, 3, "a_position");
        g.glLinkProgram(program);
        // As the engine does: the shaders go once the program is linked.
        for (GLuint s : shaders) g.glDeleteShader(s);
        GLuint buffer = 0;
        g.glGenBuffers(1, &buffer);
        // 2 × 2 texels, all clear, then the top right one green: only the top right quarter
        // of the surface shows green.
        GLuint texture = 0;
        g.glGenTextures(1, &texture);
        g.glActiveTexture(GL_TEXTURE0);
        g.glBindTexture(GL_TEXTURE_2D, texture);
        g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        g.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        const GLubyte clear[16] = {};
        g.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        g.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear);
        const GLubyte green[4] = {0, 128, 0, 0};
        g.glTexSubImage2D(GL_TEXTURE_2D, 0, 1, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, green);
        g.glUseProgram(program);
        const GLfloat identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        g.glUniformMatrix4fv(g.glGetUniformLocation(program, "u_matrix"), 1, GL_FALSE, identity);

        capture.beginFrame();
        if (g.glBindVertexArrayOES != nullptr) g.glBindVertexArrayOES(0);
        g.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        g.glViewport(0, 0, kDefaultWidth, kDefaultHeight);
        g.glClearColor(0, 0, 0, 1);
        g.glClear(GL_COLOR_BUFFER_BIT);
        const GLfloat colours[8] = {0.5f, 0, 0, 0.5f, 0, 0.25f, 0, 0.5f};
        g.glUniform4fv(g.glGetUniformLocation(program, "u_colours"), 2, colours);
        g.glBindBuffer(GL_ARRAY_BUFFER, 0);
        g.glEnableVertexAttribArray(3);
        // The left half of the surface, then the same memory moved to the top right quarter:
        // one pointer call serves both draws.
        GLfloat quad[8] = {-1, -1, 0, -1, -1, 1, 0, 1};
        g.glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 0, quad);
        g.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        const GLfloat moved[8] = {0, 0, 1, 0, 0, 1, 1, 1};
        std::memcpy(quad, moved, sizeof quad);
        const GLubyte indices[6] = {0, 1, 2, 2, 1, 3};
        g.glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_BYTE, indices);
        // The bottom right quarter from a buffer written through a mapping, in blue.
        const GLfloat blue[8] = {0, 0, 0, 0, 0, 0, 1, 1};
        g.glUniform4fv(g.glGetUniformLocation(program, "u_colours"), 2, blue);
        const GLfloat corner[8] = {0, -1, 1, -1, 0, 0, 1, 0};
        g.glBindBuffer(GL_ARRAY_BUFFER, buffer);
        g.glBufferData(GL_ARRAY_BUFFER, sizeof corner, nullptr, GL_DYNAMIC_DRAW);
        void* mapped = g.glMapBufferOES != nullptr ? g.glMapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES) : nullptr;
        if (mapped != nullptr) {
            std::memcpy(mapped, corner, sizeof corner);
            g.glUnmapBufferOES(GL_ARRAY_BUFFER);
        } else {
            g.glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof corner, corner);
        }
        g.glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
        g.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        g.glBindBuffer(GL_ARRAY_BUFFER, 0);
        g.glDisableVertexAttribArray(3);
        g.glUseProgram(0);
        g.glFinish();
        frame = std::make_shared<CapturedFrame>(capture.endFrame());
        drawn = enginetest::readPixels();
        g.glBindTexture(GL_TEXTURE_2D, 0);
        g.glDeleteTextures(1, &texture);
        g.glDeleteBuffers(1, &buffer);
        g.glDeleteProgram(program);
    }
    ASSERT_TRUE(frame->ok()) << frame->error;
    // The first pointer call got the first draw's copy; the second draw read other bytes
    // there, so the replay sets the pointer again before it.
    const glreplay::FrameCounts counts = glreplay::countFrame(*frame);
    EXPECT_EQ(counts.draws, 3u);
    EXPECT_EQ(counts.addedCalls, 1u);
    EXPECT_EQ(counts.vertices, 14u);
    EXPECT_EQ(counts.runs, 1u);
    EXPECT_EQ(counts.programSwitches, 1u);  // back to none
    enginetest::expectPixelNear(drawn, 8, 80, {128, 64, 0, 255}, 1);   // left half
    enginetest::expectPixelNear(drawn, 56, 8, {128, 192, 0, 255}, 1);  // top right
    enginetest::expectPixelNear(drawn, 56, 88, {0, 0, 255, 255}, 1);   // bottom right

    glreplay::Replay replay(frame);
    std::string error;
    {
        glreplay::ScopedContextState keep;
        ASSERT_TRUE(replay.setUp(&error)) << error;
    }
    EXPECT_EQ(compare(drawn, replayOnANewSurface(surface(), replay)).largest, 0);
}

// --- counting -------------------------------------------------------------------------------

CapturedCall call(Entry e, std::vector<int64_t> args) {
    CapturedCall c;
    c.entry = e;
    c.argc = static_cast<uint8_t>(args.size());
    std::copy(args.begin(), args.end(), c.args.begin());
    return c;
}

TEST(CountFrame, CountsDrawsSwitchesAndTheRunsBatchingCouldMerge) {
    const CapturedCall draw = call(Entry::glDrawArrays, {GL_TRIANGLE_STRIP, 0, 4});
    const CapturedCall indexed = call(Entry::glDrawElements, {GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, 0});
    struct Row {
        const char* what;
        std::vector<CapturedCall> calls;
        size_t draws, vertices, runs, programs, textures, blends;
    };
    const Row rows[] = {
        {"two draws of one texture are one run", {call(Entry::glBindTexture, {GL_TEXTURE_2D, 1}), draw, draw},
         2, 8, 1, 0, 1, 0},
        {"a texture between them makes two",
         {call(Entry::glBindTexture, {GL_TEXTURE_2D, 1}), draw, call(Entry::glBindTexture, {GL_TEXTURE_2D, 2}), draw},
         2, 8, 2, 0, 2, 0},
        {"binding the bound texture again switches nothing",
         {call(Entry::glBindTexture, {GL_TEXTURE_2D, 1}), draw, call(Entry::glBindTexture, {GL_TEXTURE_2D, 1}),
          indexed},
         2, 10, 1, 0, 1, 0},
        {"a texture on another unit leaves unit 0's run",
         {call(Entry::glBindTexture, {GL_TEXTURE_2D, 1}), draw, call(Entry::glActiveTexture, {GL_TEXTURE1}),
          call(Entry::glBindTexture, {GL_TEXTURE_2D, 2}), draw},
         2, 8, 1, 0, 2, 0},
        {"a program switch", {draw, call(Entry::glUseProgram, {3}), draw, call(Entry::glUseProgram, {3}), draw},
         3, 12, 2, 1, 0, 0},
        {"blending on, new factors, off",
         {draw, call(Entry::glEnable, {GL_BLEND}), draw, call(Entry::glBlendFunc, {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}),
          draw, call(Entry::glBlendFunc, {GL_ONE, GL_ONE_MINUS_SRC_ALPHA}), draw, call(Entry::glDisable, {GL_BLEND}),
          draw},
         5, 20, 4, 0, 0, 3},
        {"a scissor box change splits a scissored run only",
         {draw, call(Entry::glScissor, {0, 0, 8, 8}), draw, call(Entry::glEnable, {GL_SCISSOR_TEST}), draw,
          call(Entry::glScissor, {0, 0, 4, 4}), draw},
         4, 16, 3, 0, 0, 0},
        {"another framebuffer", {draw, call(Entry::glBindFramebuffer, {GL_FRAMEBUFFER, 1}), draw}, 2, 8, 2, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CapturedFrame frame;
        frame.start.textures2D.assign(2, 0);
        frame.start.texturesCube.assign(2, 0);
        frame.calls = row.calls;
        const glreplay::FrameCounts n = glreplay::countFrame(frame);
        EXPECT_EQ(n.draws, row.draws);
        EXPECT_EQ(n.vertices, row.vertices);
        EXPECT_EQ(n.runs, row.runs);
        EXPECT_EQ(n.programSwitches, row.programs);
        EXPECT_EQ(n.textureSwitches, row.textures);
        EXPECT_EQ(n.blendSwitches, row.blends);
        EXPECT_EQ(n.calls, row.calls.size());
    }
}

}  // namespace
