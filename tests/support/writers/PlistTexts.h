#pragma once
// Test-only texts of property lists and of the old user-defaults XML file.
#include <string>
#include <utility>
#include <vector>

namespace enginetest {

// An XML property list whose <plist> element holds `body`.
inline std::string plistDocument(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n" +
           body + "\n</plist>\n";
}

// One of every kind the reader knows, with the text each must give (or none when dropped).
inline std::string plistOfEveryKind() {
    return plistDocument(
        "<dict>\n"
        "\t<key>name</key><string>hero &amp; co</string>\n"
        "\t<key>count</key><integer>5</integer>\n"
        "\t<key>padded</key><integer> +007 </integer>\n"
        "\t<key>negative</key><integer>-12</integer>\n"
        "\t<key>huge</key><integer>18446744073709551615</integer>\n"
        "\t<key>scale</key><real> 1.50 </real>\n"
        "\t<key>yes</key><true/>\n"
        "\t<key>no</key><false/>\n"
        "\t<key>when</key><date>2013-01-01T00:00:00Z</date>\n"
        "\t<key>blob</key><data>AAEC</data>\n"
        "\t<key>odd</key><colour>red</colour>\n"
        "\t<key>badInt</key><integer>12abc</integer>\n"
        "\t<key>tooBig</key><integer>18446744073709551616</integer>\n"
        "\t<key>badReal</key><real>1.5x</real>\n"
        "\t<key>empty</key><string/>\n"
        "</dict>");
}

// A lookup file of the given version mapping `from` to `to`.
inline std::string lookupPlist(const std::string& version, const std::string& from, const std::string& to) {
    return plistDocument("<dict><key>metadata</key><dict><key>version</key><integer>" + version +
                         "</integer></dict><key>filenames</key><dict><key>" + from + "</key><string>" + to +
                         "</string></dict></dict>");
}

// `depth` arrays nested in one another.
inline std::string nestedArraysPlist(int depth) {
    std::string body;
    for (int i = 0; i < depth; ++i) body += "<array>";
    for (int i = 0; i < depth; ++i) body += "</array>";
    return plistDocument(body);
}

// Texts an XML parser would lose or change unless they are written with care: blank-only
// texts (dropped by tinyxml2 even when it keeps whitespace) and carriage returns (folded to
// "\n").  `handWritten` is what the same text reads as when a file from elsewhere holds it
// literally: blank-only texts are kept as written, a line end inside other text is folded
// as XML requires.
struct ExactText {
    const char* name;
    std::string text;
    std::string handWritten;
};

inline std::vector<ExactText> exactTexts() {
    const std::string blanks(300, ' ');
    return {
        {"OneBlank", " ", " "},
        {"Tab", "\t", "\t"},
        {"PaddedWord", "  x  ", "  x  "},
        {"CrLf", "a\r\nb", "a\nb"},
        {"LoneCr", "\r", "\r"},
        {"Empty", "", ""},
        {"LongRunOfBlanks", blanks, blanks},
        {"MixedBlanks", " \n\t\r ", " \n\t\r "},
        {"MultiByte", " \xe5\x90\x8d \xe5\xad\x97\t\xe2\x98\x85 ", " \xe5\x90\x8d \xe5\xad\x97\t\xe2\x98\x85 "},
    };
}

// The old user-defaults file: one element per key holding its text.
inline std::string oldUserDefaultXml(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<userDefaultRoot>\n";
    for (const auto& e : entries) xml += "<" + e.first + ">" + e.second + "</" + e.first + ">\n";
    return xml + "</userDefaultRoot>\n";
}

}  // namespace enginetest
