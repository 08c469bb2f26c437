/*
 * Builds widget trees from editor files, in JSON or binary form. The file functions resolve the
 * path, read the bytes and pass them to the matching data function, which parses them, finds the
 * version and hands the tree to the reader of that generation. Each of these entry points goes
 * through begin(), so the path, name and problem text describe the latest load. A failed load
 * returns null and leaves its reason in m_lastProblem. Design sizes and custom parsers live on the
 * shared instance and carry over from one load to the next.
 */
#include "extensions/widgets/reader/GUIReader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/base/CCDictionary.h"
#include "engine/base/CCString.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/support/CCLog.h"
#include "engine/support/Limits.h"
#include "engine/support/NumberParse.h"
#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/widgets/Button.h"
#include "extensions/widgets/CheckBox.h"
#include "extensions/widgets/ImageView.h"
#include "extensions/widgets/Label.h"
#include "extensions/widgets/LabelAtlas.h"
#include "extensions/widgets/LabelBMFont.h"
#include "extensions/widgets/Layout.h"
#include "extensions/widgets/ListView.h"
#include "extensions/widgets/LoadingBar.h"
#include "extensions/widgets/PageView.h"
#include "extensions/widgets/ScrollView.h"
#include "extensions/widgets/Slider.h"
#include "extensions/widgets/TextField.h"
#include "extensions/widgets/Widget.h"
#include "extensions/widgets/reader/ButtonReader.h"
#include "extensions/widgets/reader/CheckBoxReader.h"
#include "extensions/widgets/reader/ImageViewReader.h"
#include "extensions/widgets/reader/LabelAtlasReader.h"
#include "extensions/widgets/reader/LabelBMFontReader.h"
#include "extensions/widgets/reader/LabelReader.h"
#include "extensions/widgets/reader/LayoutReader.h"
#include "extensions/widgets/reader/ListViewReader.h"
#include "extensions/widgets/reader/LoadingBarReader.h"
#include "extensions/widgets/reader/ObjectFactory.h"
#include "extensions/widgets/reader/PageViewReader.h"
#include "extensions/widgets/reader/ScrollViewReader.h"
#include "extensions/widgets/reader/SliderReader.h"
#include "extensions/widgets/reader/TextFieldReader.h"
#include "extensions/widgets/reader/WidgetPropertiesReader.h"
#include "extensions/widgets/reader/WidgetPropertiesReader0250.h"

namespace engine {
namespace extension {

namespace {

// The lowest version the 0.3 generation reads; older files are read by the 0.2.5 one.
constexpr int kVersion0300 = 250;

}  // namespace

// One instance is shared by the whole process, so design sizes and parsers set by one caller are
// seen by the others.
GUIReader* GUIReader::getInstance() {
    static GUIReader* instance = new GUIReader();
    return instance;
}

GUIReader::GUIReader() : m_fileDesignSizes(CCDictionary::create()) {
    // The dictionary must outlive the constructor, so the reader takes a reference of its own; the
    // destructor gives it back.
    m_fileDesignSizes->retain();
    // The readers and widgets of this library registered a second time, in the editor's
    // order (each record registers itself); the first registration of a name wins, so this
    // changes nothing.
    const ObjectFactory::TInfo again[] = {
        {"ButtonReader", &ButtonReader::createInstance},
        {"CheckBoxReader", &CheckBoxReader::createInstance},
        {"SliderReader", &SliderReader::createInstance},
        {"ImageViewReader", &ImageViewReader::createInstance},
        {"LoadingBarReader", &LoadingBarReader::createInstance},
        {"LabelAtlasReader", &LabelAtlasReader::createInstance},
        {"LabelReader", &LabelReader::createInstance},
        {"LabelBMFontReader", &LabelBMFontReader::createInstance},
        {"LayoutReader", &LayoutReader::createInstance},
        {"PageViewReader", &PageViewReader::createInstance},
        {"ScrollViewReader", &ScrollViewReader::createInstance},
        {"ListViewReader", &ListViewReader::createInstance},
        {"TextFieldReader", &TextFieldReader::createInstance},
        {"Button", &ui::Button::createInstance},
        {"CheckBox", &ui::CheckBox::createInstance},
        {"ImageView", &ui::ImageView::createInstance},
        {"LabelAtlas", &ui::LabelAtlas::createInstance},
        {"LabelBMFont", &ui::LabelBMFont::createInstance},
        {"LoadingBar", &ui::LoadingBar::createInstance},
        {"Slider", &ui::Slider::createInstance},
        {"Label", &ui::Label::createInstance},
        {"Layout", &ui::Layout::createInstance},
        {"ListView", &ui::ListView::createInstance},
        {"PageView", &ui::PageView::createInstance},
        {"ScrollView", &ui::ScrollView::createInstance},
        {"TextField", &ui::TextField::createInstance},
    };
    (void)again;
}

GUIReader::~GUIReader() {
    m_fileDesignSizes->removeAllObjects();
    m_fileDesignSizes->release();
}

// The slash stays on, so a file name can be appended directly: "ui/main.json" gives "ui/", and
// "main.json" gives an empty string.
std::string GUIReader::folderOf(const std::string& fullPath) {
    const size_t slash = fullPath.rfind('/');
    return slash == std::string::npos ? std::string() : fullPath.substr(0, slash + 1);
}

int GUIReader::getVersionInteger(const char* version) {
    std::string text = version != nullptr ? version : "";
    if (text.size() < 7) return 0;
    long long fields[4] = {0, 0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const size_t dot = text.find('.');
        // When no dot is left, substr takes the whole rest, and the next field sees it one
        // character shorter: "1234567" gives 1234567, 123456, 12345 and 1234.
        fields[i] = c_atoi(text.substr(0, dot).c_str());
        // Without a ".", the rest is the text less its last character.
        text = dot == std::string::npos ? text.substr(0, text.empty() ? 0 : text.size() - 1) : text.substr(dot + 1);
    }
    // The last field stops at a further dot, so a fifth part is ignored: "1.2.3.4.5" still gives
    // 1234.
    fields[3] = c_atoi(text.substr(0, text.find('.')).c_str());
    // Large fields can push the sum past an int, so it is formed in long long and clamped to the
    // int range before the cast.
    const long long sum = fields[0] * 1000 + fields[1] * 100 + fields[2] * 10 + fields[3];
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

// The size is kept as text with six decimals, so 960 by 640 is stored as
// "{960.000000,640.000000}". A null name is ignored, since there is no key to store it under.
void GUIReader::storeFileDesignSize(const char* fileName, const CCSize& size) {
    if (m_fileDesignSizes == nullptr || fileName == nullptr) return;
    m_fileDesignSizes->setObject(CCString::createWithFormat("{%f,%f}", size.width, size.height), fileName);
}

// Returns null for a name with no stored size. The pointer belongs to the string in the
// dictionary, so copy the text if it must outlast that entry.
const char* GUIReader::storedDesignSize(const char* fileName) {
    CCString* text = dynamic_cast<CCString*>(m_fileDesignSizes->objectForKey(fileName != nullptr ? fileName : ""));
    return text != nullptr ? text->getCString() : nullptr;
}

void GUIReader::setCustomWidgetParser(const std::string& className, CCObject* object, ParseCallBack callback) {
    // Passing null for either argument unregisters the class. Both maps are changed together, so
    // this method never leaves an object without its callback or the reverse.
    if (object == nullptr || callback == nullptr) {
        m_objectMap.erase(className);
        m_callbackMap.erase(className);
        return;
    }
    m_objectMap[className] = object;
    m_callbackMap[className] = callback;
}

const char* const GUIReader::kNoTreeProblem = "malformed (no widget tree this reader builds)";

void GUIReader::begin(const char* fileName, const std::string& folder) {
    // The folder may be m_filePath itself, as when a file function passes it on to a data
    // function; assigning a std::string to itself leaves it unchanged.
    m_filePath = folder;
    m_fileName = fileName != nullptr ? fileName : "";
    m_lastProblem.clear();
}

// Called after a read has returned no data, to say why. The tests run from the broadest cause to
// the narrowest: not found, no status, not a regular file, too large, no permission. If none
// applies, the plain "unreadable" remains.
std::string GUIReader::unreadFileProblem(const char* fileName, const std::string& found) {
    std::string fullPath = found;
    // The lookup passes over what is not a regular file: name the first such entry.
    if (fullPath.empty() || fullPath[0] != '/') fullPath = CCFileUtils::sharedFileUtils()->irregularEntryFor(fileName);
    // A path that does not start with "/" counts as not found by the lookup, so it is reported
    // without being tried against the working directory.
    if (fullPath.empty() || fullPath[0] != '/') return "missing (not found in the search paths)";
    struct stat info;
    // stat follows links, so a link to a vanished target ends up as "no such file"; other errors,
    // such as a folder that may not be searched, are reported with the system's text.
    if (::stat(fullPath.c_str(), &info) != 0) {
        return errno == ENOENT ? std::string("missing (no such file)")
                               : "unreadable (" + std::string(std::strerror(errno)) + ")";
    }
    if (!S_ISREG(info.st_mode)) return "unreadable (not a regular file)";
    // The regular-file test has to come first, because st_size is meaningful as a byte count only
    // for such entries. A file of exactly kMaxResourceBytes passes.
    if (static_cast<unsigned long long>(info.st_size) > kMaxResourceBytes) {
        return "unreadable (larger than " + std::to_string(kMaxResourceBytes) + " bytes)";
    }
    if (::access(fullPath.c_str(), R_OK) != 0) return "unreadable (" + std::string(std::strerror(errno)) + ")";
    return "unreadable";
}

ui::Widget* GUIReader::widgetFromJsonFile(const char* fileName) {
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string fullPath = files->fullPathForFilename(fileName);
    begin(fileName, folderOf(fullPath));
    unsigned long size = 0;
    // The buffer is an array this function owns; the unique_ptr frees it on both return paths,
    // after the tree has been built from it.
    std::unique_ptr<unsigned char[]> bytes(files->getFileData(fullPath.c_str(), "r", &size));
    if (bytes == nullptr || size == 0 || bytes[0] == 0) {
        // No buffer means the read failed, so the cause is looked up; a buffer with no size or a
        // leading zero byte is an empty text.
        m_lastProblem = bytes == nullptr ? unreadFileProblem(fileName, fullPath) : "malformed (empty)";
        std::printf("read json file[%s] error!\n", fileName);
        return nullptr;
    }
    // m_filePath was set by begin() above, so images named in the file are looked up relative to
    // its own folder.
    return widgetFromJsonData(reinterpret_cast<const char*>(bytes.get()), size, fileName, m_filePath);
}

ui::Widget* GUIReader::widgetFromJsonData(const char* text, size_t size, const char* fileName, const std::string& folder) {
    begin(fileName, folder);
    rapidjson::Document document;
    // A text that does not parse is an unreadable file: nothing is recorded for it, so the
    // design size and the action list of an earlier good file of that name stay.
    if (text == nullptr || size == 0 || text[0] == '\0' || !DictionaryHelper::parse(document, text, size)) {
        m_lastProblem = text == nullptr || size == 0 || text[0] == '\0' ? "malformed (empty)"
                                                                        : "malformed (not a JSON document)";
        std::printf("read json file[%s] error!\n", m_fileName.c_str());
        return nullptr;
    }
    // Lives until the function returns, so it spans both the version lookup and the building of
    // the tree.
    DictionaryHelper::TypeReport report(m_fileName);
    const char* version = DictionaryHelper::getInstance()->getStringValue(document, "version", nullptr);
    ui::Widget* root = nullptr;
    if (version == nullptr || getVersionInteger(version) < kVersion0300) {
        WidgetPropertiesReader0250 reader;
        root = reader.createWidget(document, m_filePath.c_str(), m_fileName.c_str());
    } else {
        WidgetPropertiesReader0300 reader;
        root = reader.createWidget(document, m_filePath.c_str(), m_fileName.c_str());
    }
    if (root == nullptr) m_lastProblem = kNoTreeProblem;
    return root;
}

ui::Widget* GUIReader::widgetFromBinaryFile(const char* fileName) {
    CCFileUtils* files = CCFileUtils::sharedFileUtils();
    const std::string fullPath = files->fullPathForFilename(fileName);
    begin(fileName, folderOf(fullPath));
    unsigned long size = 0;
    std::unique_ptr<unsigned char[]> bytes(files->getFileData(fullPath.c_str(), "rb", &size));
    // Only a missing buffer or a zero size counts as failure here; the first byte is not tested as
    // it is for JSON, since binary data may start with zero.
    if (bytes == nullptr || size == 0) {
        m_lastProblem = bytes == nullptr ? unreadFileProblem(fileName, fullPath) : "malformed (empty)";
        return nullptr;
    }
    return widgetFromBinaryData(reinterpret_cast<const char*>(bytes.get()), size, fileName, m_filePath);
}

ui::Widget* GUIReader::widgetFromBinaryData(const char* bytes, size_t size, const char* fileName,
                                            const std::string& folder) {
    begin(fileName, folder);
    if (bytes == nullptr || size == 0) {
        m_lastProblem = "malformed (empty)";
        return nullptr;
    }
    // The nodes and the version text below are reached through the loader, so it must stay alive
    // until the tree is built.
    ExportLoader loader;
    // A refused file leaves a null root, read below as a root of another type.
    loader.ReadBinaryBuffer(bytes, size);
    const ExportNode* root = loader.GetRootExportNode();
    const int type = root->GetType(&loader);
    if (type != 3 && type != 4) {
        m_lastProblem = "malformed (not a binary widget export)";
        return nullptr;
    }
    DictionaryHelper::TypeReport report(m_fileName);
    const char* version = nullptr;
    const int count = root->GetChildNum(&loader);
    // The child array is asked for only when there are children; with none it stays null and the
    // loop does not run.
    const ExportNode* children = count > 0 ? root->GetChildArray(&loader) : nullptr;
    for (int i = 0; i < count; ++i) {
        // The version may stand anywhere among the root's children, and the first one found is
        // used. Without one, version stays null and the file counts as old.
        if (std::strcmp(children[i].GetName(&loader), "version") == 0) {
            version = children[i].GetValue(&loader);
            break;
        }
    }
    if (version == nullptr || getVersionInteger(version) < kVersion0300) {
        // The old generation reads no binary files: no widget, no message.
        WidgetPropertiesReader0250 reader;
        ui::Widget* old = reader.createWidgetFromBinary(&loader, root, m_fileName.c_str());
        if (old == nullptr) {
            // The message quotes the version as found, or "none", so a file without one can be
            // told from one that is really older.
            m_lastProblem = "of an older version (" + std::string(version != nullptr ? version : "none") +
                            "; that generation is read from JSON files only)";
        }
        return old;
    }
    WidgetPropertiesReader0300 reader;
    ui::Widget* widget = reader.createWidgetFromBinary(&loader, root, m_fileName.c_str());
    if (widget == nullptr) m_lastProblem = kNoTreeProblem;
    return widget;
}

}  // namespace extension
}  // namespace engine
