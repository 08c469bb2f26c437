/*
 * Answers which property names and types a node class accepts. One table links classes to loaders
 * and loaders to their bases, the other lists the properties each loader adds itself. loaderChain
 * turns a class into its loaders, most derived first, and chainTypes collects the types of a name
 * along that chain. The tables are joined only by loader name, so a spelling must agree in both.
 * They are built on first use and not changed afterwards.
 */
#include "tools/ccbi/LoaderTable.h"

#include <algorithm>

#include "extensions/CCBReader/format/Document.h"

namespace ccbi {

// Each entry holds a class, its loader and the loader's base. The two entries with an empty class
// are loaders that serve only as bases, yet the walk needs them: without the CCMenuItemLoader
// entry, the chain of CCMenuItemImage would stop there and lose the CCNodeLoader properties.
const std::vector<LoaderClass>& loaderClasses() {
    static const std::vector<LoaderClass> classes = {
        {"CCNode", "CCNodeLoader", ""},
        {"CCLayer", "CCLayerLoader", "CCNodeLoader"},
        {"CCLayerColor", "CCLayerColorLoader", "CCLayerLoader"},
        {"CCLayerGradient", "CCLayerGradientLoader", "CCLayerLoader"},
        {"CCSprite", "CCSpriteLoader", "CCNodeLoader"},
        {"CCLabelBMFont", "CCLabelBMFontLoader", "CCNodeLoader"},
        {"CCLabelTTF", "CCLabelTTFLoader", "CCNodeLoader"},
        {"CCScale9Sprite", "CCScale9SpriteLoader", "CCNodeLoader"},
        {"CCScrollView", "CCScrollViewLoader", "CCNodeLoader"},
        {"CCBFile", "CCBFileLoader", "CCNodeLoader"},
        {"CCMenu", "CCMenuLoader", "CCLayerLoader"},
        {"CCMenuItemImage", "CCMenuItemImageLoader", "CCMenuItemLoader"},
        {"CCControlButton", "CCControlButtonLoader", "CCControlLoader"},
        {"CCParticleSystemQuad", "CCParticleSystemQuadLoader", "CCNodeLoader"},
        {"", "CCMenuItemLoader", "CCNodeLoader"},
        {"", "CCControlLoader", "CCNodeLoader"},
    };
    return classes;
}

namespace {

// Lists for each loader only what it adds or redeclares; inherited properties are found through
// the chain and need no row here.
std::vector<LoaderRow> buildTable() {
    std::vector<LoaderRow> rows;
    // Makes one row per name, all with the same type. The base is stored in the row, but
    // loaderChain takes bases from loaderClasses, so a changed base has to be changed in both
    // places.
    auto add = [&rows](std::string_view loader, std::string_view base, uint32_t type,
                       std::initializer_list<std::string_view> names) {
        for (std::string_view name : names) rows.push_back({loader, base, name, type});
    };
    // Each chain ends at this loader, so these names are open to all classes, including game
    // classes.
    add("CCNodeLoader", "", kPosition, {"position"});
    add("CCNodeLoader", "", kPoint, {"anchorPoint"});
    add("CCNodeLoader", "", kSize, {"contentSize"});
    add("CCNodeLoader", "", kFloatXY, {"skew"});
    add("CCNodeLoader", "", kScaleLock, {"scale"});
    add("CCNodeLoader", "", kDegrees, {"rotation", "rotationX", "rotationY"});
    add("CCNodeLoader", "", kInteger, {"tag"});
    add("CCNodeLoader", "", kCheck, {"visible", "ignoreAnchorPointForPosition"});

    // CCMenuLoader has no rows of its own; CCMenu gets these switches through its base.
    add("CCLayerLoader", "CCNodeLoader", kCheck,
        {"isTouchEnabled", "isAccelerometerEnabled", "isMouseEnabled", "isKeyboardEnabled"});
    add("CCLayerColorLoader", "CCLayerLoader", kColor3, {"color"});
    add("CCLayerColorLoader", "CCLayerLoader", kByte, {"opacity"});
    add("CCLayerColorLoader", "CCLayerLoader", kBlendFunc, {"blendFunc"});
    // The particle loader also has "startColor" and "endColor", but as kColor4FVar. A name has a
    // type only together with its loader.
    add("CCLayerGradientLoader", "CCLayerLoader", kColor3, {"startColor", "endColor"});
    add("CCLayerGradientLoader", "CCLayerLoader", kByte, {"startOpacity", "endOpacity"});
    add("CCLayerGradientLoader", "CCLayerLoader", kPoint, {"vector"});
    add("CCLayerGradientLoader", "CCLayerLoader", kBlendFunc, {"blendFunc"});
    add("CCSpriteLoader", "CCNodeLoader", kSpriteFrame, {"displayFrame"});
    add("CCSpriteLoader", "CCNodeLoader", kFlip, {"flip"});
    add("CCSpriteLoader", "CCNodeLoader", kColor3, {"color"});
    add("CCSpriteLoader", "CCNodeLoader", kByte, {"opacity"});
    add("CCSpriteLoader", "CCNodeLoader", kBlendFunc, {"blendFunc"});
    add("CCLabelBMFontLoader", "CCNodeLoader", kColor3, {"color"});
    add("CCLabelBMFontLoader", "CCNodeLoader", kByte, {"opacity"});
    add("CCLabelBMFontLoader", "CCNodeLoader", kBlendFunc, {"blendFunc"});
    add("CCLabelBMFontLoader", "CCNodeLoader", kFntFile, {"fntFile"});
    add("CCLabelBMFontLoader", "CCNodeLoader", kText, {"string"});
    add("CCLabelTTFLoader", "CCNodeLoader", kColor3, {"color", "outlineColor"});
    add("CCLabelTTFLoader", "CCNodeLoader", kByte, {"opacity"});
    add("CCLabelTTFLoader", "CCNodeLoader", kBlendFunc, {"blendFunc"});
    add("CCLabelTTFLoader", "CCNodeLoader", kFontTTF, {"fontName"});
    add("CCLabelTTFLoader", "CCNodeLoader", kText, {"string"});
    add("CCLabelTTFLoader", "CCNodeLoader", kFloatScale, {"fontSize", "shadowOpacity", "shadowBlur"});
    add("CCLabelTTFLoader", "CCNodeLoader", kIntegerLabeled, {"horizontalAlignment", "verticalAlignment"});
    add("CCLabelTTFLoader", "CCNodeLoader", kSize, {"dimensions", "shadowOffset"});
    add("CCLabelTTFLoader", "CCNodeLoader", kInteger, {"outlineSize"});
    add("CCMenuItemLoader", "CCNodeLoader", kBlock, {"block"});
    add("CCMenuItemLoader", "CCNodeLoader", kCheck, {"isEnabled"});
    add("CCMenuItemImageLoader", "CCMenuItemLoader", kSpriteFrame,
        {"normalSpriteFrame", "selectedSpriteFrame", "disabledSpriteFrame"});
    add("CCParticleSystemQuadLoader", "CCNodeLoader", kIntegerLabeled, {"emitterMode"});
    add("CCParticleSystemQuadLoader", "CCNodeLoader", kPoint, {"posVar", "gravity"});
    add("CCParticleSystemQuadLoader", "CCNodeLoader", kFloat, {"emissionRate", "duration"});
    add("CCParticleSystemQuadLoader", "CCNodeLoader", kInteger, {"totalParticles"});
    add("CCParticleSystemQuadLoader", "CCNodeLoader", kFloatVar,
        {"life", "startSize", "endSize", "startSpin", "endSpin", "angle", "speed", "tangentialAccel", "radialAccel",
         "startRadius", "endRadius", "rotatePerSecond"});
    add("CCParticleSystemQuadLoader", "CCNodeLoader", kColor4FVar, {"startColor", "endColor"});
    add("CCParticleSystemQuadLoader", "CCNodeLoader", kBlendFunc, {"blendFunc"});
    add("CCParticleSystemQuadLoader", "CCNodeLoader", kTexture, {"texture"});
    add("CCBFileLoader", "CCNodeLoader", kCCBFile, {"ccbFile"});

    // No class names this loader directly; its rows reach CCControlButton through the chain.
    add("CCControlLoader", "CCNodeLoader", kCheck, {"enabled", "selected"});
    add("CCControlLoader", "CCNodeLoader", kBlockCCControl, {"ccControl"});
    add("CCControlButtonLoader", "CCControlLoader", kCheck, {"zoomOnTouchDown"});
    // The bar and digit are part of the name and are compared with it, so a plain "title" does not
    // match. The order check in the linter relies on "titleTTF" and "titleTTFSize" using the same
    // suffixes.
    add("CCControlButtonLoader", "CCControlLoader", kString, {"title|1", "title|2", "title|3"});
    add("CCControlButtonLoader", "CCControlLoader", kFontTTF, {"titleTTF|1", "titleTTF|2", "titleTTF|3"});
    add("CCControlButtonLoader", "CCControlLoader", kFloatScale, {"titleTTFSize|1", "titleTTFSize|2", "titleTTFSize|3"});
    add("CCControlButtonLoader", "CCControlLoader", kPoint, {"labelAnchorPoint"});
    add("CCControlButtonLoader", "CCControlLoader", kSize, {"preferedSize"});
    add("CCControlButtonLoader", "CCControlLoader", kSpriteFrame,
        {"backgroundSpriteFrame|1", "backgroundSpriteFrame|2", "backgroundSpriteFrame|3"});
    add("CCControlButtonLoader", "CCControlLoader", kColor3, {"titleColor|1", "titleColor|2", "titleColor|3"});
    // Repeats a CCNodeLoader property with the same type, which chainTypes folds into one.
    add("CCScrollViewLoader", "CCNodeLoader", kSize, {"contentSize"});
    add("CCScrollViewLoader", "CCNodeLoader", kCheck, {"clipsToBounds", "bounces"});
    add("CCScrollViewLoader", "CCNodeLoader", kCCBFile, {"container"});
    // Here the type differs from the kScaleLock of CCNodeLoader, so a scroll view accepts either
    // type for "scale".
    add("CCScrollViewLoader", "CCNodeLoader", kFloat, {"scale"});
    add("CCScrollViewLoader", "CCNodeLoader", kIntegerLabeled, {"direction"});
    add("CCScale9SpriteLoader", "CCNodeLoader", kSpriteFrame, {"spriteFrame"});
    add("CCScale9SpriteLoader", "CCNodeLoader", kColor3, {"color"});
    add("CCScale9SpriteLoader", "CCNodeLoader", kByte, {"opacity"});
    add("CCScale9SpriteLoader", "CCNodeLoader", kBlendFunc, {"blendFunc"});
    add("CCScale9SpriteLoader", "CCNodeLoader", kSize, {"contentSize", "preferedSize"});
    add("CCScale9SpriteLoader", "CCNodeLoader", kFloat, {"insetLeft", "insetTop", "insetRight", "insetBottom"});
    return rows;
}

// Returns null for an unknown class. The result points into the static table and stays valid.
const LoaderClass* classByName(std::string_view cls) {
    // Two entries have an empty class name; without this test an empty name would match the first
    // of them and count as a standard class.
    if (cls.empty()) return nullptr;
    for (const LoaderClass& c : loaderClasses()) {
        if (c.cls == cls) return &c;
    }
    return nullptr;
}

}  // namespace

const std::vector<LoaderRow>& loaderTable() {
    static const std::vector<LoaderRow> rows = buildTable();
    return rows;
}

bool isStandardClass(std::string_view cls) { return classByName(cls) != nullptr; }

// The class itself is tried first, then its base, so a game class gets the chain of its standard
// base. If neither is known the chain is CCNodeLoader alone. CCMenuItemImage gives
// CCMenuItemImageLoader, CCMenuItemLoader, CCNodeLoader.
std::vector<std::string_view> loaderChain(const std::string& cls, const std::string& base) {
    const LoaderClass* start = classByName(cls);
    if (start == nullptr) start = classByName(base);
    std::vector<std::string_view> chain;
    std::string_view loader = start != nullptr ? start->loader : std::string_view("CCNodeLoader");
    // A chain without repeats cannot be longer than the table, so the size bound cuts off only a
    // cycle among the bases, which would otherwise loop forever.
    while (!loader.empty() && chain.size() < loaderClasses().size()) {
        chain.push_back(loader);
        std::string_view next;
        for (const LoaderClass& c : loaderClasses()) {
            // A loader without an entry leaves next empty, which ends the chain after it.
            if (c.loader == loader) next = c.base;
        }
        loader = next;
    }
    return chain;
}

// Types come out in chain order, nearest loader first and without repeats; the linter's message
// lists them in that order. An empty result means that no loader in the chain knows the name.
std::vector<uint32_t> chainTypes(const std::vector<std::string_view>& chain, std::string_view name) {
    std::vector<uint32_t> types;
    for (std::string_view loader : chain) {
        for (const LoaderRow& row : loaderTable()) {
            if (row.loader == loader && row.name == name &&
                std::find(types.begin(), types.end(), row.type) == types.end()) {
                types.push_back(row.type);
            }
        }
    }
    return types;
}

// The types a property may have when its name is in no loader of the chain; the linter's message
// spells out the same four and must be kept in step.
bool isCustomType(uint32_t type) { return type == kFloat || type == kInteger || type == kCheck || type == kString; }

}  // namespace ccbi
