/*
 * Fills a Label with its text, font, text area and alignments. The JSON method looks keys up by
 * name, with a default or a presence test where one is needed, and the binary method sets each
 * property as its node arrives. Font files share one helper, which checks the name and puts
 * GUIReader's current folder in front, so a reader must run while that file is being read.
 */
#include "extensions/widgets/reader/LabelReader.h"

#include <cctype>
#include <cstring>

#include "engine/support/ResourceName.h"
#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/widgets/Label.h"
#include "extensions/widgets/reader/GUIReader.h"
#include "extensions/widgets/reader/ObjectFactory.h"

namespace engine {
namespace extension {

namespace {
const ObjectFactory::TInfo kLabelReaderRecord("LabelReader", &LabelReader::createInstance);

using readerkeys::is;

// Whether the name's extension (from its last ".") is ".TTF" in any case.
bool hasTtfExtension(const std::string& name) {
    // Only the last dot counts: "a.b.ttf" gives ".ttf", then ".TTF", and matches. A name with no
    // dot is no font file.
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos) return false;
    std::string extension = name.substr(dot);
    // The cast to unsigned char is needed: toupper is undefined for negative values, which bytes
    // of a UTF-8 name can be where char is signed.
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return extension == ".TTF";
}
}  // namespace

LabelReader* LabelReader::getInstance() {
    static LabelReader* instance = new LabelReader();
    return instance;
}

CCObject* LabelReader::createInstance() { return getInstance(); }

// A font name that becomes a path in the file's folder must be a safe relative name; an
// unsafe one sets no font.
static void setFolderFont(ui::Label* label, const std::string& name, void (*refuse)(const char*)) {
    // `refuse` gets the key, not the rejected name. The label then keeps the font it had.
    if (!isSafeResourceName(name)) {
        refuse("fontName");
        return;
    }
    // With the folder "ui/" and the name "a.ttf" the label gets "ui/a.ttf".
    label->setFontName(GUIReader::getInstance()->getFilePath() + name);
}

void LabelReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) {
    WidgetReader::setPropsFromJsonDictionary(widget, options);
    auto* label = dynamic_cast<ui::Label*>(widget);
    if (label == nullptr) return;
    DictionaryHelper& d = *DictionaryHelper::getInstance();
    label->setTouchScaleChangeEnabled(d.getBooleanValue(options, "touchScaleEnable"));
    label->setText(d.getStringValue(options, "text", "Text Label"));
    label->setFontSize(d.getIntValue(options, "fontSize", 20));
    const std::string font = d.getStringValue(options, "fontName", "微软雅黑");
    // A ".ttf" name is a file beside the widget file and goes through the name check. Another
    // name, such as the default, is passed on unchanged, with no folder.
    if (hasTtfExtension(font)) {
        setFolderFont(label, font, &refuseResourceName);
    } else {
        label->setFontName(font);
    }
    // The area needs both keys; with only one of them the label's area stays as it was.
    if (d.checkObjectExist(options, "areaWidth") && d.checkObjectExist(options, "areaHeight")) {
        label->setTextAreaSize(CCSize(d.getFloatValue(options, "areaWidth"), d.getFloatValue(options, "areaHeight")));
    }
    // No default is forced on the alignments: without the key the label keeps its own.
    if (d.checkObjectExist(options, "hAlignment")) {
        label->setTextHorizontalAlignment(d.getIntValue(options, "hAlignment"));
    }
    if (d.checkObjectExist(options, "vAlignment")) {
        label->setTextVerticalAlignment(d.getIntValue(options, "vAlignment"));
    }
    setColorPropsFromJsonDictionary(widget, options);
}

void LabelReader::setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) {
    auto* label = dynamic_cast<ui::Label*>(widget);
    if (label == nullptr) return;
    beginSetBasicProperties(widget);
    forEachOption(widget, loader, options, [&](const char* key, const char* value, const ExportNode*) {
        if (is(key, "touchScaleEnable")) {
            label->setTouchScaleChangeEnabled(valueToBool(value));
        } else if (is(key, "text")) {
            label->setText(value);
        } else if (is(key, "fontSize")) {
            label->setFontSize(valueToInt(value));
        } else if (is(key, "fontName")) {
            setFolderFont(label, value, &refuseResourceName);
        } else if (is(key, "areaWidth")) {
            // Each half of the area is set alone and keeps the other: at 0 by 40, an areaWidth of
            // 200 gives 200 by 40. A file with only one of the keys thus still changes the area,
            // unlike in the JSON form.
            label->setTextAreaSize(CCSize(valueToFloat(value), label->getTextAreaSize().height));
        } else if (is(key, "areaHeight")) {
            label->setTextAreaSize(CCSize(label->getTextAreaSize().width, valueToFloat(value)));
        } else if (is(key, "hAlignment")) {
            label->setTextHorizontalAlignment(valueToInt(value));
        } else if (is(key, "vAlignment")) {
            label->setTextVerticalAlignment(valueToInt(value));
        }
    });
    endSetBasicProperties(widget);
}

}  // namespace extension
}  // namespace engine
