/*
 * Gives tests two sources of property text to compare: expectedRecord derives a record from a
 * parsed property, while RecordingLoader's handlers build one from the arguments they are called
 * with. Both go through the same small formatters, so equal values give equal text. The second
 * half logs binding calls: Recorder writes a line to the shared EventLog, then answers from its
 * accept flags and selector lists. RecordingOwner and RecordingNode supply the handlers it gives
 * out and count their calls. A RecordingNode takes its log from sharedLog while it is constructed,
 * so that pointer must be set before the node is made.
 */
#include "tests/support/scenefile/SceneFileTestSupport.h"

#include <algorithm>
#include <cstdio>

#include "engine/support/ResourceName.h"

namespace scenefiletest {

using namespace engine;

// Nine significant digits are enough to tell any two different floats apart, so a text comparison
// is as strict as comparing the values: 0.5f gives "0.5" and 0.1f gives "0.100000001".
std::string floatText(float f) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(f));
    return text;
}

namespace {

std::string pair(float a, float b) { return floatText(a) + "," + floatText(b); }
std::string boolText(bool b) { return b ? "true" : "false"; }
std::string objectText(const void* p) { return p != nullptr ? "object" : "null"; }
// Tests the pointer first because a std::string must not be built from a null one.
std::string textOrNull(const char* text) { return text != nullptr ? text : "null"; }

}  // namespace

// Puts a record on one line for failure messages: type 5, name "scale" and value "1,1" read "5
// scale = 1,1".
std::string describe(const PropertyRecord& record) {
    return std::to_string(record.type) + " " + record.name + " = " + record.value;
}

// The property's type picks which alternative is read from its value, so the two must agree;
// std::get throws std::bad_variant_access when they don't.
PropertyRecord expectedRecord(const ccbi::Property& property) {
    PropertyRecord r;
    r.type = property.type;
    r.name = property.name;
    const ccbi::Value& v = property.value;
    switch (property.type) {
        case ccbi::kPosition:
        case ccbi::kSize:
        case ccbi::kScaleLock: {
            // Only x and y reach the text. A unit that made the reader scale them would give the
            // handler other numbers than these.
            const auto& p = std::get<ccbi::FloatPairUnit>(v);
            r.value = pair(p.x, p.y);
            break;
        }
        case ccbi::kPoint:
        case ccbi::kPointLock:
        case ccbi::kFloatVar:
        case ccbi::kFloatXY: {
            const auto& p = std::get<ccbi::FloatPair>(v);
            r.value = pair(p.x, p.y);
            break;
        }
        case ccbi::kDegrees:
        case ccbi::kFloat:
            r.value = floatText(std::get<ccbi::FloatValue>(v).v);
            break;
        case ccbi::kFloatScale:
            r.value = floatText(std::get<ccbi::FloatUnit>(v).v);
            break;
        case ccbi::kInteger:
        case ccbi::kIntegerLabeled:
            r.value = std::to_string(std::get<ccbi::IntValue>(v).v);
            break;
        case ccbi::kCheck:
            r.value = boolText(std::get<ccbi::BoolValue>(v).v);
            break;
        case ccbi::kByte:
            r.value = std::to_string(std::get<ccbi::ByteValue>(v).v);
            break;
        case ccbi::kColor3: {
            const auto& c = std::get<ccbi::Color3>(v);
            r.value = std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
            break;
        }
        case ccbi::kColor4FVar: {
            const auto& c = std::get<ccbi::Color4FVar>(v);
            // Joins the eight floats in stored order with a comma before all but the first, the
            // same flat list onHandlePropTypeColor4FVar builds from its two colours.
            for (int i = 0; i < 8; ++i) r.value += (i ? "," : "") + floatText(c.c[i]);
            break;
        }
        case ccbi::kFlip: {
            const auto& f = std::get<ccbi::BoolPair>(v);
            r.value = boolText(f.x) + "," + boolText(f.y);
            break;
        }
        case ccbi::kBlendFunc: {
            const auto& b = std::get<ccbi::UIntPair>(v);
            r.value = std::to_string(b.first) + "," + std::to_string(b.second);
            break;
        }
        case ccbi::kFntFile: {
            const std::string& name = std::get<ccbi::StringValue>(v).v;
            // A name that isSafeResourceName rejects is expected to arrive as a null pointer,
            // which the recorder writes as "null"; an accepted name is expected unchanged.
            r.value = isSafeResourceName(name) ? name : "null";
            break;
        }
        case ccbi::kFontTTF: {
            const std::string& name = std::get<ccbi::StringValue>(v).v;
            // A slash or a ".ttf" ending, in lower case, makes the name a file. The length test
            // comes first because size() - 4 would wrap round for a shorter name and compare would
            // throw.
            const bool isFile = name.find('/') != std::string::npos ||
                                (name.size() >= 4 && name.compare(name.size() - 4, 4, ".ttf") == 0);
            // Only file names go through the resource check: "Arial" is expected as it stands,
            // while "fonts/a" and "a.ttf" must pass it or become "null".
            r.value = !isFile || isSafeResourceName(name) ? name : "null";
            break;
        }
        case ccbi::kText:
        case ccbi::kString:
            r.value = std::get<ccbi::StringValue>(v).v;
            break;
        default:  // sprite frames, textures, animations, sub-files and callbacks: all null here
            // A type number with no case above also ends here and expects "null" instead of
            // failing.
            r.value = "null";
            break;
    }
    return r;
}

// ---------------------------------------------------------------- RecordingLoader

RecordingLoader* RecordingLoader::loader() {
    // The autorelease pool takes over the new object's reference, so a caller that needs the
    // loader after the next drain must retain it.
    RecordingLoader* l = new RecordingLoader();
    l->autorelease();
    return l;
}

// Appends in call order and keeps duplicates, so records can be matched one by one with a file's
// properties. The name is copied into the record and must not be null.
void RecordingLoader::record(uint32_t type, const char* name, const std::string& value) {
    records.push_back({type, name, value});
}

// Like the handlers below, this one stamps the record with its own type constant, so a property
// sent to the wrong handler shows up as a type mismatch even when its text is right.
void RecordingLoader::onHandlePropTypePosition(CCNode*, CCNode*, const char* name, CCPoint v, CCBReader*) {
    record(ccbi::kPosition, name, pair(v.x, v.y));
}
void RecordingLoader::onHandlePropTypePoint(CCNode*, CCNode*, const char* name, CCPoint v, CCBReader*) {
    record(ccbi::kPoint, name, pair(v.x, v.y));
}
void RecordingLoader::onHandlePropTypePointLock(CCNode*, CCNode*, const char* name, CCPoint v, CCBReader*) {
    record(ccbi::kPointLock, name, pair(v.x, v.y));
}
void RecordingLoader::onHandlePropTypeSize(CCNode*, CCNode*, const char* name, CCSize v, CCBReader*) {
    record(ccbi::kSize, name, pair(v.width, v.height));
}
void RecordingLoader::onHandlePropTypeScaleLock(CCNode*, CCNode*, const char* name, float* v, CCBReader*) {
    // The pointer must lead to two floats. They are turned into text before the handler returns,
    // so the array need not live longer than the call.
    record(ccbi::kScaleLock, name, pair(v[0], v[1]));
}
void RecordingLoader::onHandlePropTypeFloat(CCNode*, CCNode*, const char* name, float v, CCBReader*) {
    record(ccbi::kFloat, name, floatText(v));
}
void RecordingLoader::onHandlePropTypeDegrees(CCNode*, CCNode*, const char* name, float v, CCBReader*) {
    record(ccbi::kDegrees, name, floatText(v));
}
void RecordingLoader::onHandlePropTypeFloatScale(CCNode*, CCNode*, const char* name, float v, CCBReader*) {
    record(ccbi::kFloatScale, name, floatText(v));
}
void RecordingLoader::onHandlePropTypeInteger(CCNode*, CCNode*, const char* name, int v, CCBReader*) {
    record(ccbi::kInteger, name, std::to_string(v));
}
void RecordingLoader::onHandlePropTypeIntegerLabeled(CCNode*, CCNode*, const char* name, int v, CCBReader*) {
    record(ccbi::kIntegerLabeled, name, std::to_string(v));
}
void RecordingLoader::onHandlePropTypeFloatVar(CCNode*, CCNode*, const char* name, float* v, CCBReader*) {
    record(ccbi::kFloatVar, name, pair(v[0], v[1]));
}
void RecordingLoader::onHandlePropTypeFloatXY(CCNode*, CCNode*, const char* name, float* v, CCBReader*) {
    record(ccbi::kFloatXY, name, pair(v[0], v[1]));
}
void RecordingLoader::onHandlePropTypeCheck(CCNode*, CCNode*, const char* name, bool v, CCBReader*) {
    record(ccbi::kCheck, name, boolText(v));
}
void RecordingLoader::onHandlePropTypeSpriteFrame(CCNode*, CCNode*, const char* name, CCSpriteFrame* v,
                                                  CCBReader*) {
    // Only presence is recorded, since an address would differ from run to run and could not be
    // compared with an expected text.
    record(ccbi::kSpriteFrame, name, objectText(v));
}
void RecordingLoader::onHandlePropTypeAnimation(CCNode*, CCNode*, const char* name, CCAnimation* v, CCBReader*) {
    record(ccbi::kAnimation, name, objectText(v));
}
void RecordingLoader::onHandlePropTypeTexture(CCNode*, CCNode*, const char* name, CCTexture2D* v, CCBReader*) {
    record(ccbi::kTexture, name, objectText(v));
}
void RecordingLoader::onHandlePropTypeByte(CCNode*, CCNode*, const char* name, unsigned char v, CCBReader*) {
    // std::to_string writes the byte as a number, not a character: 65 becomes "65".
    record(ccbi::kByte, name, std::to_string(v));
}
void RecordingLoader::onHandlePropTypeColor3(CCNode*, CCNode*, const char* name, ccColor3B v, CCBReader*) {
    record(ccbi::kColor3, name, std::to_string(v.r) + "," + std::to_string(v.g) + "," + std::to_string(v.b));
}
void RecordingLoader::onHandlePropTypeColor4FVar(CCNode*, CCNode*, const char* name, ccColor4F* v, CCBReader*) {
    std::string text;
    for (int i = 0; i < 2; ++i) {
        // The empty test works as the separator rule because floatText never returns an empty
        // string. The order is r, g, b, a of the first colour, then of the second.
        for (float f : {v[i].r, v[i].g, v[i].b, v[i].a}) text += (text.empty() ? "" : ",") + floatText(f);
    }
    record(ccbi::kColor4FVar, name, text);
}
void RecordingLoader::onHandlePropTypeFlip(CCNode*, CCNode*, const char* name, bool* v, CCBReader*) {
    record(ccbi::kFlip, name, boolText(v[0]) + "," + boolText(v[1]));
}
void RecordingLoader::onHandlePropTypeBlendFunc(CCNode*, CCNode*, const char* name, ccBlendFunc v, CCBReader*) {
    record(ccbi::kBlendFunc, name, std::to_string(v.src) + "," + std::to_string(v.dst));
}
void RecordingLoader::onHandlePropTypeFntFile(CCNode*, CCNode*, const char* name, const char* v, CCBReader*) {
    record(ccbi::kFntFile, name, textOrNull(v));
}
void RecordingLoader::onHandlePropTypeString(CCNode*, CCNode*, const char* name, const char* v, CCBReader*) {
    record(ccbi::kString, name, textOrNull(v));
}
void RecordingLoader::onHandlePropTypeText(CCNode*, CCNode*, const char* name, const char* v, CCBReader*) {
    record(ccbi::kText, name, textOrNull(v));
}
void RecordingLoader::onHandlePropTypeFontTTF(CCNode*, CCNode*, const char* name, const char* v, CCBReader*) {
    record(ccbi::kFontTTF, name, textOrNull(v));
}
void RecordingLoader::onHandlePropTypeBlock(CCNode*, CCNode*, const char* name, BlockData* v, CCBReader*) {
    record(ccbi::kBlock, name, objectText(v));
}
void RecordingLoader::onHandlePropTypeBlockCCControl(CCNode*, CCNode*, const char* name, BlockCCControlData* v,
                                                     CCBReader*) {
    // Unlike onHandlePropTypeBlock, this keeps the event number too, so a callback bound to the
    // wrong events is noticed: a value of 32 gives "events 32".
    record(ccbi::kBlockCCControl, name, v != nullptr ? "events " + std::to_string(v->mControlEvents) : "null");
}
void RecordingLoader::onHandlePropTypeCCBFile(CCNode*, CCNode*, const char* name, CCNode* v, CCBReader*) {
    record(ccbi::kCCBFile, name, objectText(v));
}

// ---------------------------------------------------------------- recorders

namespace {

// Compares contents exactly, case included; an empty list matches no name.
bool listed(const std::vector<std::string>& names, const char* name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The prefix keeps equal-looking values of different kinds apart: integer 1 is "i:1" and float 1
// is "f:1". A byte gets "c:", and a kind without its own case is read as a string.
std::string valueText(CCBValue* value) {
    if (value == nullptr) return "none";
    switch (value->getType()) {
        case CCBValue::kIntValue: return "i:" + std::to_string(value->getIntValue());
        case CCBValue::kFloatValue: return "f:" + floatText(value->getFloatValue());
        case CCBValue::kBoolValue: return std::string("b:") + (value->getBoolValue() ? "true" : "false");
        case CCBValue::kUnsignedCharValue: return "c:" + std::to_string(value->getByteValue());
        default: return std::string("s:") + value->getStringValue();
    }
}

}  // namespace

// Owner is tested before self because a RecordingOwner is both and must be logged as "owner". The
// null tests keep a null target from matching an ownerObject or selfObject that was left null.
std::string Recorder::targetName(CCObject* target) const {
    if (target != nullptr && target == ownerObject) return "owner";
    if (target != nullptr && target == selfObject) return "self";
    return "other";
}

bool Recorder::onAssignCCBMemberVariable(CCObject* target, const char* name, CCNode* node) {
    if (log_ != nullptr) log_->push_back("member " + who_ + " " + targetName(target) + " " + name);
    // The node is kept even when the answer is false or the pointer is null. No reference is
    // taken, so an entry is usable only while something else keeps the node alive.
    members.push_back(node);
    return acceptMembers;
}

bool Recorder::onAssignCCBCustomProperty(CCObject*, const char* name, CCBValue* value) {
    if (log_ != nullptr) log_->push_back("custom " + who_ + " " + name + " " + valueText(value));
    return acceptCustom;
}

// The request is logged before the lookup, so names that resolve to nothing appear in the log as
// well.
SEL_MenuHandler Recorder::onResolveCCBCCMenuItemSelector(CCObject*, const char* name) {
    if (log_ != nullptr) log_->push_back("menu " + who_ + " " + name);
    return listed(menuSelectors, name) ? menuHandler : nullptr;
}

SEL_CallFuncN Recorder::onResolveCCBCCCallFuncSelector(CCObject*, const char* name) {
    if (log_ != nullptr) log_->push_back("callfunc " + who_ + " " + name);
    return listed(callFuncSelectors, name) ? callFuncHandler : nullptr;
}

extension::SEL_CCControlHandler Recorder::onResolveCCBCCControlSelector(CCObject*, const char* name) {
    if (log_ != nullptr) log_->push_back("control " + who_ + " " + name);
    // A listed name still resolves to null while controlHandler is unset, as it is in a
    // RecordingNode unless a test assigns one.
    return listed(controlSelectors, name) ? controlHandler : nullptr;
}

void Recorder::onNodeLoaded(CCNode* node, CCNodeLoader*) {
    // Nodes are told apart by tag alone, so two nodes with the same tag give identical lines.
    if (log_ != nullptr) log_->push_back("loaded " + who_ + " " + std::to_string(node->getTag()));
}

// The handlers are members of this class cast to the engine's general selector types, so they may
// only be called on a RecordingOwner. The log is not owned and must outlive this object.
RecordingOwner::RecordingOwner(EventLog* log) : Recorder("owner", log) {
    menuHandler = menu_selector(RecordingOwner::onMenu);
    callFuncHandler = callfuncN_selector(RecordingOwner::onCallFunc);
    controlHandler = cccontrol_selector(RecordingOwner::onControl);
    ownerObject = this;
    selfObject = this;
}

void RecordingOwner::onMenu(CCObject*) { ++menuCalls; }
void RecordingOwner::onCallFunc(CCNode*) { ++callFuncCalls; }
void RecordingOwner::onControl(CCObject*, int) { ++controlCalls; }

EventLog* RecordingNode::sharedLog = nullptr;

// Copies sharedLog once, so changing it later leaves existing nodes on their old log. ownerObject
// stays null here: a test that wants "owner" in this node's lines has to set it.
RecordingNode::RecordingNode() : Recorder("node", sharedLog) {
    menuHandler = menu_selector(RecordingNode::onMenu);
    callFuncHandler = callfuncN_selector(RecordingNode::onCallFunc);
    selfObject = this;
}

RecordingNode* RecordingNode::create() {
    RecordingNode* node = new RecordingNode();
    node->init();
    // The pool holds the only reference, so the node must be retained or added to a parent before
    // the next drain.
    node->autorelease();
    return node;
}

void RecordingNode::onMenu(CCObject*) { ++menuCalls; }
void RecordingNode::onCallFunc(CCNode*) { ++callFuncCalls; }

}  // namespace scenefiletest
