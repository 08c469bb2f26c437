// The temple's costly parts on the off-screen context at 640 x 960 over the build's bundle, with
// the registrations of wireGameServices() (the driver finishes every timed run).
//   BM_SlashTrail: the slash game's blade fed a full trail (300 points) and drawn, 300 frames,
//   against the same dots (300 blended point sprites of the blade's positions, sizes and
//   colours, white and blue frames in turn) drawn by raw GL calls with a program of the same
//   work, one draw a frame (ratio = case / baseline; aim at most 1.5).
//   BM_RankList: the believer ranking's list of 1,000 rows (kind 50, medals, digit fonts)
//   scrolled from its first row to its last and back, 20 points a step, against a plain list
//   host of the same size whose rows show the same texts in four labels (ratio; aim at most
//   1.5).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "Classes/AppWiring.h"
#include "Classes/PanelFactory.h"
#include "Classes/SmartRes.h"
#include "Classes/framework/uiControl/CCTableViewLayer.h"
#include "Classes/framework/uiControl/CellKinds.h"
#include "Classes/framework/uiControl/TableCell.h"
#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/framework/utils/GameSheets.h"
#include "Classes/main/helper/GameHelper.h"
#include "Classes/main/manager/GameManager.h"
#include "Classes/main/manager/LangMgr.h"
#include "Classes/main/manager/PersonManager.h"
#include "Classes/main/model/GameInfo.h"
#include "Classes/main/model/Person.h"
#include "Classes/main/protocol/Kelvoran.pb.h"
#include "Classes/ui/panel/shenmiao/TempleRank.h"
#include "Classes/ui/panel/shenmiao/action/DrawLines.h"
#include "bench/BenchApp.h"
#include "bench/BenchRatio.h"
#include "engine/base/CCArray.h"
#include "engine/base/CCAutoreleasePool.h"
#include "engine/base/CCConfiguration.h"
#include "engine/base/CCDirector.h"
#include "engine/base/CCScene.h"
#include "engine/base/FrameClock.h"
#include "engine/draw_nodes/CCDrawingPrimitives.h"
#include "engine/labels/CCLabelTTF.h"
#include "engine/platform/CCEGLView.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/platform/EAGLView.h"
#include "engine/platform/GL.h"
#include "engine/platform/GLSurface.h"
#include "engine/platform/linux/CCFileUtilsLinux.h"
#include "engine/shaders/ccGLStateCache.h"
#include "engine/shaders/CCShaderCache.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/MainThread.h"
#include "engine/touch/CCTouch.h"
#include "extensions/scrollview/CCTableView.h"
#include "tools/ccbi/SceneJson.h"
#include "tools/ccbi/Writer.h"
#include "tools/controller-replay/ProbeSupport.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 960;
constexpr int kFrames = 300;
constexpr int kRows = 1000;
// The baseline's rows: the first defined cell kind the game leaves unregistered, its file
// written for this process.
int g_labelCellKind = 0;

void drain() { engine::CCPoolManager::sharedPoolManager()->pop(); }

// The context over a 640 x 960 surface, the bundle, the texts and tables, the registrations, a
// player and a running scene.  Made once.
struct Stage {
    Stage() {
        engine::markMainThread();
        surface = engine::platform::createOffscreenSurface(kWidth, kHeight, &reason);
        if (!surface) return;
        engine::CCFileUtilsLinux::setBundleRoot(TEMPLE_BENCH_BUNDLE);
        engine::CCFileUtils::purgeFileUtils();
        engine::CCConfiguration::sharedConfiguration()->gatherGPUInfo();
        engine::CCShaderCache::sharedShaderCache();
        engine::EAGLView::createOverSurface(surface.get());
        engine::CCDirector* director = engine::CCDirector::sharedDirector();
        director->setOpenGLView(engine::CCEGLView::sharedOpenGLView());
        engine::CCEGLView::sharedOpenGLView()->setDesignResolutionSize(kWidth, kHeight, engine::kResolutionShowAll);
        director->setDisplayStats(false);
        SmartRes::getInstance()->initResolution();
        LangMgr::getInstance()->loadLangFile();
        GameManager::getInstance()->loadAllConfig();
        engine::CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile("image/ui/common/commonUI.plist");
        loadGameSheets();
        wireGameServices();
        GameManager::getInstance()->createControllers();
        GameInfo::getInstance()->setGuideMode(false);
        person = new Person();
        person->level = "30";
        person->templelevel = "3";
        person->believernumber = "12000";
        PersonManager::getInstance()->setPerson(person);
        scene = engine::CCScene::create();
        director->runWithScene(scene);
        frame();
        drain();
    }
    void frame() {
        clock.advance(1.0 / 30);
        engine::CCDirector::sharedDirector()->mainLoop();
    }
    bench::HeadlessApp app;
    std::string reason;
    std::unique_ptr<engine::platform::GLSurface> surface;
    engine::ManualClock clock;
    engine::ScopedFrameClock scopedClock{&clock};
    engine::CCScene* scene = nullptr;
    Person* person = nullptr;
};

Stage* theStage() {
    static Stage* stage = new Stage();
    return stage;
}

// ---- The blade's trail ----

// The baseline's dots: a program of the blade's own work (a position, a colour and a size per
// point, the size as the point's; the colour written as it comes) and its vertex layout.
const char* const kDotVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute float a_size;
uniform mat4 u_mvp;
#ifdef GL_ES
varying lowp vec4 v_color;
#else
varying vec4 v_color;
#endif
void main()
{
    gl_Position = u_mvp * a_position;
    gl_PointSize = a_size;
    v_color = a_color;
}
)";
const char* const kDotFragment = R"(
#ifdef GL_ES
precision lowp float;
#endif
varying vec4 v_color;
void main()
{
    gl_FragColor = v_color;
}
)";

struct DotVertex {
    GLfloat x, y;
    GLubyte r, g, b, a;
    GLfloat size;
};

GLuint compileDotShader(GLenum type, const char* source) {
    const engine::gl::Api& g = engine::gl::baseTable();
    const GLuint shader = g.glCreateShader(type);
    g.glShaderSource(shader, 1, &source, nullptr);
    g.glCompileShader(shader);
    GLint ok = 0;
    g.glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        g.glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// The dots' program, linked with the engine's attribute slots; 0 when GL refuses it.
GLuint linkDotProgram() {
    const engine::gl::Api& g = engine::gl::baseTable();
    const GLuint vertex = compileDotShader(GL_VERTEX_SHADER, kDotVertex);
    const GLuint fragment = compileDotShader(GL_FRAGMENT_SHADER, kDotFragment);
    if (vertex == 0 || fragment == 0) return 0;
    const GLuint program = g.glCreateProgram();
    g.glAttachShader(program, vertex);
    g.glAttachShader(program, fragment);
    g.glBindAttribLocation(program, engine::kCCVertexAttrib_Position, "a_position");
    g.glBindAttribLocation(program, engine::kCCVertexAttrib_Color, "a_color");
    g.glBindAttribLocation(program, engine::kCCVertexAttrib_TexCoords, "a_size");
    g.glLinkProgram(program);
    g.glDeleteShader(vertex);
    g.glDeleteShader(fragment);
    GLint ok = 0;
    g.glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        g.glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Two frames of the blade's dots (a white one and a blue one), as a blade fed the benchmark's
// strokes draws them, in the baseline's layout.
std::vector<DotVertex> bladeDots(DrawLines* blade, engine::CCTouch* touch, float x) {
    touch->setTouchInfo(0, x, 810);
    blade->ccTouchMoved(touch, nullptr);
    std::vector<DrawLines::Dot> dots;
    blade->advanceTrail(&dots);
    const float scale = engine::CCDirector::sharedDirector()->getContentScaleFactor();
    std::vector<DotVertex> vertices;
    for (const DrawLines::Dot& d : dots) vertices.push_back({d.point.x, d.point.y, d.r, d.g, d.b, d.a, d.size * scale});
    return vertices;
}

void BM_SlashTrail(benchmark::State& state) {
    Stage* stage = theStage();
    if (!stage->surface) {
        state.SkipWithError(("no surfaceless context: " + stage->reason).c_str());
        return;
    }
    // The blade in the scene (it draws in its parent's space) and a finger sweeping the bottom
    // of the screen, each move longer than the trail holds.
    auto* blade = new DrawLines();
    blade->init();
    stage->scene->addChild(blade);
    blade->release();
    engine::CCTouch* touch = new engine::CCTouch();
    touch->setTouchInfo(0, 20, 810);
    blade->ccTouchBegan(touch, nullptr);
    bool right = false;
    auto stroke = [&] {
        right = !right;
        touch->setTouchInfo(0, right ? 620.0f : 20.0f, 810);
        blade->ccTouchMoved(touch, nullptr);
    };
    stroke();
    blade->visit();
    // The baseline's frames: a second blade, off the scene, fed the same strokes.
    auto* twin = new DrawLines();
    engine::CCTouch* twinTouch = new engine::CCTouch();
    twinTouch->setTouchInfo(0, 20, 810);
    twin->ccTouchBegan(twinTouch, nullptr);
    const std::vector<DotVertex> frames[2] = {bladeDots(twin, twinTouch, 620), bladeDots(twin, twinTouch, 20)};
    twinTouch->release();
    twin->release();
    // What the blade's draw met: its program (the engine's state cache holds it as current),
    // the matrix it drew with, the blending on.  The baseline draws with the same matrix and
    // blending and gives GL the blade's program back when it is done.
    const engine::gl::Api& g = engine::gl::baseTable();
    GLint bladeProgram = 0;
    GLint arrayBuffer = 0;
    g.glGetIntegerv(GL_CURRENT_PROGRAM, &bladeProgram);
    g.glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    GLfloat mvp[16] = {};
    const GLint bladeMvp = bladeProgram != 0 ? g.glGetUniformLocation(static_cast<GLuint>(bladeProgram), "CC_MVPMatrix") : -1;
    if (bladeMvp < 0 || arrayBuffer != 0) {
        state.SkipWithError("the blade's draw was not found in GL's state");
        touch->release();
        blade->removeFromParentAndCleanup(true);
        return;
    }
    g.glGetUniformfv(static_cast<GLuint>(bladeProgram), bladeMvp, mvp);
    const GLuint dotProgram = linkDotProgram();
    if (dotProgram == 0) {
        state.SkipWithError("the dots' program was refused");
        touch->release();
        blade->removeFromParentAndCleanup(true);
        return;
    }
    const GLint dotMvp = g.glGetUniformLocation(dotProgram, "u_mvp");
    g.glUseProgram(dotProgram);
    g.glUniformMatrix4fv(dotMvp, 1, GL_FALSE, mvp);
    g.glUseProgram(static_cast<GLuint>(bladeProgram));
    size_t drawn = 0;
    g.glFinish();
    runAgainstBaselineBetween(
        state,
        [&] {
            for (int f = 0; f < kFrames; ++f) {
                stroke();
                blade->visit();
                drawn = blade->getTrail().size();
            }
            engine::gl::api().glFinish();
        },
        [] {},
        [&] {
            g.glUseProgram(dotProgram);
            for (int f = 0; f < kFrames; ++f) {
                const std::vector<DotVertex>& dots = frames[f % 2];
                const GLsizei stride = sizeof(DotVertex);
                g.glVertexAttribPointer(engine::kCCVertexAttrib_Position, 2, GL_FLOAT, GL_FALSE, stride, &dots[0].x);
                g.glVertexAttribPointer(engine::kCCVertexAttrib_Color, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, &dots[0].r);
                g.glVertexAttribPointer(engine::kCCVertexAttrib_TexCoords, 1, GL_FLOAT, GL_FALSE, stride, &dots[0].size);
                g.glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(dots.size()));
            }
            g.glFinish();
        },
        // The engine's state cache holds the blade's program as GL's.
        [&] { g.glUseProgram(static_cast<GLuint>(bladeProgram)); });
    state.counters["points"] = static_cast<double>(drawn);
    state.counters["baseline_points"] = static_cast<double>(frames[0].size());
    g.glDeleteProgram(dotProgram);
    touch->release();
    blade->removeFromParentAndCleanup(true);
    drain();
}
BENCHMARK(BM_SlashTrail)->UseManualTime()->Unit(benchmark::kMillisecond);

// ---- The believer ranking ----

// The baseline's row: the texts a ranking row shows, in four plain labels.
class LabelRow : public TableCell {
public:
    static LabelRow* create() { return panelCreate<LabelRow>(); }
    bool init() override {
        for (int i = 0; i < 4; ++i) {
            engine::CCLabelTTF* label = engine::CCLabelTTF::create(" ", "Helvetica", 22);
            label->setPosition(engine::CCPoint(-260 + 140.0f * static_cast<float>(i), 0));
            addChild(label);
            m_labels.push_back(label);
        }
        return true;
    }
    void updateCell(engine::CCObject* record) override {
        auto* row = dynamic_cast<TempleOneRankData*>(record);
        if (row == nullptr) return;
        m_labels[0]->setString(std::to_string(row->rank).c_str());
        m_labels[1]->setString(row->name.c_str());
        m_labels[2]->setString(std::to_string(row->believer).c_str());
        m_labels[3]->setString(std::to_string(row->templelevel).c_str());
    }

private:
    std::vector<engine::CCLabelTTF*> m_labels;
};

class LabelRowLoader : public engine::CCNodeLoaderFor<LabelRowLoader, LabelRow> {};

// The baseline row's kind (the first defined kind nothing registered) and its file under that
// kind's name, in a scratch folder searched before the bundle.
bool writeLabelRowScene() {
    for (int kind = cellkinds::kFirst; kind <= cellkinds::kLast && g_labelCellKind == 0; ++kind) {
        const cellkinds::Row& row = cellkinds::kRows[kind - cellkinds::kFirst];
        if (row.cellClass != nullptr &&
            ToolkitRegistry::registerCellKind(kind, toolkit::loaderOf<LabelRowLoader>, toolkit::isA<LabelRow>)) {
            g_labelCellKind = kind;
        }
    }
    if (g_labelCellKind == 0) return false;
    const std::string name = cellkinds::kRows[g_labelCellKind - cellkinds::kFirst].sceneFile;
    const std::string folder = (std::filesystem::temp_directory_path() / "screens-temple-bench-rows").string();
    std::error_code ec;
    std::filesystem::create_directories(folder + "/ccb", ec);
    const std::string json = R"({"format": "ccbc-1", "root": {"class": ")" + name + R"(", "base": "CCLayer",
        "props": [{"name": "contentSize", "value": [508, 120]}]}})";
    ccbi::File file;
    std::vector<ccbi::Diagnostic> diagnostics;
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ccbi::fromJson(json, file, diagnostics, false) || !ccbi::write(file, bytes, error)) return false;
    std::ofstream out(folder + "/ccb/" + name + ".ccbi", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
    std::vector<std::string> paths = engine::CCFileUtils::sharedFileUtils()->getSearchPaths();
    paths.insert(paths.begin(), folder);
    engine::CCFileUtils::sharedFileUtils()->setSearchPaths(paths);
    return true;
}

// A scroll of the whole list, 20 points a step, and back to the first row.
void scrollEndToEnd(CCTableViewLayer* host) {
    engine::extension::CCTableView* table = host->getTableView();
    const float minY = table->minContainerOffset().y;
    const float maxY = table->maxContainerOffset().y;
    for (float y = minY; y <= maxY; y += 20) table->setContentOffset(engine::CCPoint(0, y), false);
    table->setContentOffset(engine::CCPoint(0, minY), false);
}

void BM_RankList(benchmark::State& state) {
    Stage* stage = theStage();
    if (!stage->surface) {
        state.SkipWithError(("no surfaceless context: " + stage->reason).c_str());
        return;
    }
    static bool ready = writeLabelRowScene();
    if (!ready) {
        state.SkipWithError("cannot write the baseline row's scene file");
        return;
    }
    engine::CCNode* root =
        GameHelper::createNodeFromCCB("ccb/", "TempleRun_rank", TempleRun_rankLoader::loader(), nullptr);
    auto* rank = dynamic_cast<TempleRun_rank*>(root);
    if (rank == nullptr || rank->getTable() == nullptr) {
        state.SkipWithError("the ranking was not read");
        return;
    }
    rank->setPosition(engine::CCPoint(320, 480));
    stage->scene->addChild(rank);
    Q7::Protocol::TempleRanks ranks;
    const char* const surnames[] = {"林", "萧", "苏", "沈", "顾", "陆", "叶", "秦", "白", "楚"};
    for (int i = 0; i < kRows; ++i) {
        Q7::Protocol::TempleRankData* row = ranks.add_list();
        row->set_id(50001 + i);
        row->set_name(std::string(surnames[i % 10]) + "香客" + std::to_string(i + 1));
        row->set_believer(900000 - i * 700);
        row->set_rank(i + 1);
        row->set_factor(3.0 - i * 0.002);
        row->set_templelevel(36 - i / 30);
    }
    ranks.set_remainingseconds(90061);
    ranks.set_addbeliever(150);
    ranks.set_awardstr("7:40002:3");
    ranks.set_hastakenaward(false);
    ranks.set_awardbelievernum(120);
    ranks.set_yesterdaytemplerank(5);
    const std::string body = ranks.SerializeAsString();
    controllerprobe::dispatch("TempleRanks", body.data(), body.size());
    drain();
    CCTableViewLayer* plain = CCTableViewLayer::create();
    plain->setTableInfo(engine::CCSize(TempleRun_rank::kCellWidth, 3 * TempleRun_rank::kCellHeight),
                        engine::CCPoint(-TempleRun_rank::kCellWidth / 2, -375),
                        engine::CCSize(TempleRun_rank::kCellWidth, TempleRun_rank::kCellHeight), g_labelCellKind);
    rank->addChild(plain);
    plain->reloadTable(rank->getRankList(), g_labelCellKind, false);
    runAgainstBaseline(
        state,
        [&] {
            scrollEndToEnd(rank->getTable());
            drain();
        },
        [&] {
            scrollEndToEnd(plain);
            drain();
        });
    state.counters["rows"] = static_cast<double>(rank->getRankList()->count());
    rank->removeFromParentAndCleanup(true);
    drain();
}
BENCHMARK(BM_RankList)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
