/*
 * Checks how boxed values and containers are turned into text, and which visitor operation each
 * class picks for itself. An object receives a visitor through acceptVisitor and calls back the
 * operation for its kind; the printer appends text in that call and getResult returns it. Expected
 * strings are spelled out in full, since tabs and line breaks are part of the format. Objects from
 * create() are left to the pool, while those made with new are adopted by a RefPtr.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/CCArray.h"
#include "engine/base/CCBoxedValues.h"
#include "engine/base/CCDictionary.h"
#include "engine/base/CCPrettyPrinter.h"
#include "engine/base/CCSet.h"
#include "engine/base/CCString.h"
#include "engine/base/RefPtr.h"
#include "tests/support/TestSupport.h"

using namespace engine;

namespace {

// Records which visitor operation an object's acceptVisitor called.
class KindRecorder : public CCDataVisitor {
public:
    // Empty until an operation runs, so an acceptVisitor that calls nothing fails the comparison
    // too.
    std::string kind;
    void visitObject(const CCObject*) override { kind = "object"; }
    void visit(const CCBool*) override { kind = "bool"; }
    void visit(const CCInteger*) override { kind = "integer"; }
    void visit(const CCFloat*) override { kind = "float"; }
    void visit(const CCDouble*) override { kind = "double"; }
    void visit(const CCString*) override { kind = "string"; }
    void visit(const CCArray*) override { kind = "array"; }
    void visit(const CCDictionary*) override { kind = "dict"; }
    void visit(const CCSet*) override { kind = "set"; }
};

// Uses a new printer on each call, because a printer keeps adding to its earlier text.
std::string print(CCObject* object, int indentLevel = 0) {
    CCPrettyPrinter printer(indentLevel);
    object->acceptVisitor(printer);
    return printer.getResult();
}

// Formats a pointer with %p, whose look depends on the platform, so the expected text is computed
// at run time instead of written out.
std::string address(const void* p) {
    char buf[32];
    snprintf(buf, sizeof buf, "%p", p);
    return buf;
}

class PrettyPrinterTest : public testing::Test {
protected:
    // Runs after the test body, so pooled objects stay usable as raw pointers throughout a test
    // and are released before the next one.
    void TearDown() override { enginetest::drainPool(); }
};

}  // namespace

TEST_F(PrettyPrinterTest, EachClassCallsTheOperationOfItsKind) {
    // The set and the plain object are held by RefPtr because new leaves one reference that the
    // pool knows nothing about.
    RefPtr<CCSet> set = RefPtr<CCSet>::adopt(new CCSet());
    RefPtr<CCObject> plain = RefPtr<CCObject>::adopt(new CCObject());
    RefPtr<CCFloat> floatBox = RefPtr<CCFloat>::adopt(new CCFloat(1.0f));
    const struct {
        CCObject* object;
        const char* kind;
    } cases[] = {
        {CCString::create("x"), "string"},
        {CCInteger::create(1), "integer"},
        {CCBool::create(true), "bool"},
        {floatBox.get(), "float"},
        // A boxed double has no operation of its own.
        {CCDouble::create(1.0), "object"},
        {CCArray::create(), "array"},
        {CCDictionary::create(), "dict"},
        {set.get(), "set"},
        {plain.get(), "object"},
    };
    for (const auto& c : cases) {
        // A new recorder for each row keeps the kind of the previous object from leaking into this
        // check.
        KindRecorder recorder;
        c.object->acceptVisitor(recorder);
        EXPECT_EQ(recorder.kind, c.kind);
    }
}

TEST_F(PrettyPrinterTest, ValuesPrintInTheirOwnFormats) {
    RefPtr<CCObject> plain = RefPtr<CCObject>::adopt(new CCObject());
    RefPtr<CCFloat> floatBox = RefPtr<CCFloat>::adopt(new CCFloat(1.5f));
    CCDouble* doubleBox = CCDouble::create(2.25);
    // The four-byte string with a zero in the middle prints only "ab": output stops at the first
    // zero byte. The plain object and the boxed double have no text form through acceptVisitor and
    // print as their address.
    const struct {
        CCObject* object;
        std::string text;
    } cases[] = {
        {CCBool::create(true), "true"},
        {CCBool::create(false), "false"},
        {CCInteger::create(-5), "-5"},
        {floatBox.get(), "1.500000"},
        {CCString::create("text"), "text"},
        {CCString::create(std::string("ab\0c", 4)), "ab"},
        {plain.get(), address(plain.get())},
        {doubleBox, address(doubleBox)},
    };
    for (const auto& c : cases) EXPECT_EQ(print(c.object), c.text);

    // Calling visit directly lets the static type CCDouble pick the overload, which prints the
    // number. Through acceptVisitor the same box ended in visitObject and printed its address
    // above.
    CCPrettyPrinter printer;
    printer.visit(doubleBox);
    EXPECT_EQ(printer.getResult(), "2.250000");
}

TEST_F(PrettyPrinterTest, Containers) {
    // The null pointer ends the variable argument list and isn't stored as an element.
    CCArray* nested = CCArray::create(CCString::create("y"), nullptr);
    CCDictionary* textKeys = CCDictionary::create();
    textKeys->setObject(CCString::create("1"), "a");
    textKeys->setObject(CCBool::create(true), "b");
    // An integer key takes a different setObject overload from a text key. The printer shows such
    // a key as empty text, so 7 doesn't appear in the output.
    CCDictionary* intKeys = CCDictionary::create();
    intKeys->setObject(CCString::create("x"), 7);
    CCSet* oneElement = CCSet::create();
    oneElement->addObject(CCString::create("x"));

    // A container starts with a line break and its opening tag, and its elements sit one tab
    // deeper than the tags. At indent level 2 the tags get two tabs and the elements three. A
    // nested array brings its own line break, which is why nothing follows "01: " on that line. A
    // set also ends with a line break, unlike an array or dictionary.
    const struct {
        const char* name;
        CCObject* object;
        int indentLevel;
        const char* text;
    } cases[] = {
        {"array", CCArray::create(CCString::create("x"), CCInteger::create(5), nullptr), 0,
         "\n<array>\n\t00: x\n\t01: 5\n</array>"},
        {"empty array", CCArray::create(), 0, "\n<array>\n\n</array>"},
        {"nested array", CCArray::create(CCString::create("x"), nested, nullptr), 0,
         "\n<array>\n\t00: x\n\t01: \n\t<array>\n\t\t00: y\n\t</array>\n</array>"},
        {"indented array", nested, 2, "\n\t\t<array>\n\t\t\t00: y\n\t\t</array>"},
        {"text keys", textKeys, 0, "\n<dict>\n\ta: 1\n\tb: true\n</dict>"},
        {"integer keys print as empty text", intKeys, 0, "\n<dict>\n\t: x\n</dict>"},
        {"set", oneElement, 0, "\n<set>\n\tx\n</set>\n"},
        {"empty set", CCSet::create(), 0, "\n<set>\n\n</set>\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(print(c.object, c.indentLevel), c.text) << c.name;
}

TEST_F(PrettyPrinterTest, IndexesBeyondNineAndSetsOfSeveralElements) {
    CCArray* eleven = CCArray::create();
    // Eleven elements reach index 10, where the index fills its two digits without a leading zero:
    // 09 is followed by 10.
    for (int i = 0; i < 11; ++i) eleven->addObject(CCInteger::create(i));
    const std::string printed = print(eleven);
    EXPECT_NE(printed.find("\n\t09: 9\n\t10: 10\n</array>"), std::string::npos) << printed;

    // Set order follows pointers, so only the shape is pinned.
    CCSet* set = CCSet::create();
    set->addObject(CCString::create("p"));
    set->addObject(CCString::create("q"));
    const std::string text = print(set);
    // Both orders are spelled out, so a missing or repeated element still fails.
    EXPECT_TRUE(text == "\n<set>\n\tp\n\tq\n</set>\n" || text == "\n<set>\n\tq\n\tp\n</set>\n") << text;
}

TEST_F(PrettyPrinterTest, ResultsAccumulateUntilCleared) {
    CCPrettyPrinter printer;
    // No separator is added between two visits, so 1 and then 2 read as "12".
    CCInteger::create(1)->acceptVisitor(printer);
    CCInteger::create(2)->acceptVisitor(printer);
    EXPECT_EQ(printer.getResult(), "12");
    printer.clear();
    EXPECT_EQ(printer.getResult(), "");
    // The level is changed on a printer already in use and applies to what it prints next: both
    // tags of the empty array move in by one tab, while the line between them stays blank.
    printer.setIndentLevel(1);
    CCArray::create()->acceptVisitor(printer);
    EXPECT_EQ(printer.getResult(), "\n\t<array>\n\n\t</array>");
}
