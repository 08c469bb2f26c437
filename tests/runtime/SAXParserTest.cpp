/*
 * Checks which events the SAX parser hands to its delegator, and that a failed parse hands over
 * none. A recorder turns each callback into one line of text, so a document is compared as a list
 * of lines in order. The delegator has to be set before parsing, as a parser without one refuses
 * to run; parseText does that, and eventsOf adds a fresh parser and recorder for tests that need
 * nothing but the events.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/support/CCAssert.h"
#include "engine/support/CCSAXParser.h"
#include "tests/support/TestSupport.h"

using engine::CCSAXDelegator;
using engine::CCSAXParser;

namespace {

// Records each event as one line: "start NAME [n=v,...]", "text TEXT LENGTH", "end NAME".
class SaxRecorder : public CCSAXDelegator {
public:
    // The attributes alternate names and values and end with a null entry, so the walk takes two
    // steps at a time and stops on a null name.
    void startElement(void* ctx, const char* name, const char** atts) override {
        contexts.push_back(ctx);
        std::string line = std::string("start ") + name + " [";
        for (const char** a = atts; *a != nullptr; a += 2) {
            if (a != atts) line += ",";
            line += std::string(a[0]) + "=" + a[1];
        }
        events.push_back(line + "]");
    }
    void endElement(void* ctx, const char* name) override {
        contexts.push_back(ctx);
        events.push_back(std::string("end ") + name);
    }
    void textHandler(void* ctx, const char* s, int len) override {
        contexts.push_back(ctx);
        // Built from pointer and length, so no terminating zero is assumed. The length is recorded
        // too: "hi" becomes "text hi 2".
        events.push_back("text " + std::string(s, static_cast<size_t>(len)) + " " + std::to_string(len));
    }

    std::vector<std::string> events;
    // Kept apart from the lines because an address differs from run to run.
    std::vector<void*> contexts;
};

bool parseText(const std::string& xml, SaxRecorder& recorder, CCSAXParser& parser) {
    // The parser gets a plain pointer, so the recorder has to outlive the parse.
    parser.setDelegator(&recorder);
    return parser.parse(xml.data(), xml.size());
}

std::vector<std::string> eventsOf(const std::string& xml, bool expectOk = true) {
    CCSAXParser parser;
    // Not a condition for parsing: other tests here leave it out and still get their events.
    EXPECT_TRUE(parser.init("UTF-8"));
    SaxRecorder recorder;
    EXPECT_EQ(parseText(xml, recorder, parser), expectOk) << xml;
    return recorder.events;
}

using Events = std::vector<std::string>;

}  // namespace

TEST(CCSAXParser, DeliversStartTextAndEndInDocumentOrder) {
    CCSAXParser parser;
    SaxRecorder recorder;
    ASSERT_TRUE(parseText(R"(<root><child name="a" value="1">hi</child></root>)", recorder, parser));
    EXPECT_EQ(recorder.events, (Events{"start root []", "start child [name=a,value=1]", "text hi 2",
                                       "end child", "end root"}));
    // The context handed to a callback is the parser itself.
    for (void* ctx : recorder.contexts) EXPECT_EQ(ctx, &parser);
}

TEST(CCSAXParser, ElementWithoutAttributesGetsOnlyTheNullEntry) {
    struct NullCheck : CCSAXDelegator {
        void startElement(void*, const char*, const char** atts) override {
            // A failed assertion leaves this callback alone, not the test; starts then stays 0 and
            // the check after the parse fails as well.
            ASSERT_NE(atts, nullptr);
            firstEntry = atts[0];
            ++starts;
        }
        void endElement(void*, const char*) override {}
        void textHandler(void*, const char*, int) override {}
        // Starts as non-null, so a null found afterwards must have come from the callback.
        const char* firstEntry = "unset";
        int starts = 0;
    } check;
    CCSAXParser parser;
    parser.setDelegator(&check);
    const std::string xml = "<empty/>";
    ASSERT_TRUE(parser.parse(xml.data(), xml.size()));
    EXPECT_EQ(check.starts, 1);
    EXPECT_EQ(check.firstEntry, nullptr);
}

TEST(CCSAXParser, EntitiesArriveExpanded) {
    struct Case {
        const char* xml;
        Events events;
    };
    // The number closing a text line counts bytes after expansion: &#xE9; is one character but two
    // bytes in UTF-8. In a CDATA section nothing is expanded, so "<raw> &amp;" keeps its 11 bytes.
    const Case cases[] = {
        {"<a>x &amp; y</a>", {"start a []", "text x & y 5", "end a"}},
        {"<a>&amp;</a>", {"start a []", "text & 1", "end a"}},
        {"<a>&lt;&gt;&quot;&apos;</a>", {"start a []", "text <>\"' 4", "end a"}},
        {"<a>&#65;&#x42;</a>", {"start a []", "text AB 2", "end a"}},
        {"<a>&#xE9;</a>", {"start a []", "text \xC3\xA9 2", "end a"}},  // length in bytes
        {"<a k=\"1 &amp; 2\"/>", {"start a [k=1 & 2]", "end a"}},
        // No entity is defined beyond these: an unknown reference stays as written.
        {"<a>&unknown;</a>", {"start a []", "text &unknown; 9", "end a"}},
        {"<a><![CDATA[<raw> &amp;]]></a>", {"start a []", "text <raw> &amp; 11", "end a"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(eventsOf(c.xml), c.events) << c.xml;
    }
}

TEST(CCSAXParser, DeclarationsCommentsAndUnknownNodesGiveNoEvents) {
    EXPECT_EQ(eventsOf("<?xml version=\"1.0\" encoding=\"UTF-8\"?><!-- note --><a><!DOCTYPE x></a>"),
              (Events{"start a []", "end a"}));
}

// The tile-map reader collects element text across events: pin what white space between
// elements delivers.  Whitespace-only runs between elements give no text event; white space
// inside text is kept as written.
TEST(CCSAXParser, WhitespaceBetweenElementsGivesNoTextEvent) {
    // The 9 is made of a line end, two spaces, the four letters, a space and a line end.
    EXPECT_EQ(eventsOf("<map>\n  <layer/>\n\t<data>\n  AQID \n</data>\n</map>\n"),
              (Events{"start map []", "start layer []", "end layer", "start data []", "text \n  AQID \n 9",
                      "end data", "end map"}));
}

TEST(CCSAXParser, ParseErrorDeliversNothingAndAnswersFalse) {
    // Several rows open with valid tags, yet no start event is expected, so events may begin only
    // once the whole text has parsed.
    const char* const broken[] = {
        "<root><child></root>",  // mismatched end
        "<root>",                // never closed
        "<root a=\"1></root>",   // unterminated attribute
        "no markup",
        "<a/><b/>x",  // text after the root
    };
    for (const char* xml : broken) {
        EXPECT_EQ(eventsOf(xml, false), Events{}) << xml;
    }
}

TEST(CCSAXParser, DeepNestingIsRefusedWithoutEvents) {
    std::string xml;
    // The tags are balanced, which leaves the depth as the one reason to refuse.
    for (int i = 0; i < 5000; ++i) xml += "<d>";
    for (int i = 0; i < 5000; ++i) xml += "</d>";
    EXPECT_EQ(eventsOf(xml, false), Events{});
}

TEST(CCSAXParser, ParsesOnlyTheGivenLength) {
    const std::string xml = "<a>12</a>trailing garbage <<<";
    CCSAXParser parser;
    SaxRecorder recorder;
    parser.setDelegator(&recorder);
    // The first 9 bytes are exactly "<a>12</a>"; reading on into the rest would make the parse
    // fail.
    ASSERT_TRUE(parser.parse(xml.data(), 9));
    EXPECT_EQ(recorder.events, (Events{"start a []", "text 12 2", "end a"}));
    EXPECT_FALSE(parser.parse(xml.data(), 0));
    // A null pointer is refused even though the length claims 5 bytes.
    EXPECT_FALSE(parser.parse(nullptr, 5));
}

TEST(CCSAXParser, ParseWithoutDelegatorIsRefused) {
    enginetest::LogCapture capture;
    // Without the reset, the same refusal in an earlier test could keep this one out of the log.
    engine::resetRefusalOnceFlags();
    CCSAXParser parser;
    const std::string xml = "<a/>";
    EXPECT_FALSE(parser.parse(xml.data(), xml.size()));
    EXPECT_TRUE(capture.contains("refused: SAX parse without a delegator"));
}
