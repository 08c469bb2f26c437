/*
 * Builds a widget tree from an editor file, either from JSON values or from binary nodes. Both
 * entry points set the resource folder, load sprite sheets, record the design size, build the tree
 * recursively and then pass the root to the action manager. At each node a widget is created by
 * class name, a reader found by name fills in its properties, and its children are read and
 * attached. The folder and the depth counter are members shared by the whole recursion, so each
 * successful enter needs its leave.
 */
#include "extensions/widgets/reader/WidgetPropertiesReader.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/base/CCDirector.h"
#include "engine/platform/CCFileUtils.h"
#include "engine/sprites/CCSpriteFrameCache.h"
#include "engine/support/CCLog.h"
#include "engine/support/ResourceName.h"
#include "extensions/studio/Armature/utils/DictionaryHelper.h"
#include "extensions/widgets/Button.h"
#include "extensions/widgets/CheckBox.h"
#include "extensions/widgets/ImageView.h"
#include "extensions/widgets/Label.h"
#include "extensions/widgets/LabelAtlas.h"
#include "extensions/widgets/LabelBMFont.h"
#include "extensions/widgets/LoadingBar.h"
#include "extensions/widgets/Slider.h"
#include "extensions/widgets/TextField.h"
#include "extensions/widgets/Layout.h"
#include "extensions/widgets/ListView.h"
#include "extensions/widgets/PageView.h"
#include "extensions/widgets/ScrollView.h"
#include "extensions/widgets/Widget.h"
#include "extensions/widgets/reader/GUIReader.h"
#include "extensions/widgets/reader/ObjectFactory.h"
#include "extensions/widgets/reader/WidgetReader.h"
#include "extensions/widgets/reader/actions/ActionManager.h"

namespace engine {
namespace extension {

namespace {

DictionaryHelper& json() { return *DictionaryHelper::getInstance(); }

// Both sides must be practically zero: 0 by 50 does not count as a zero size.
bool isZeroSize(const CCSize& size) { return std::fabs(size.width) <= FLT_EPSILON && std::fabs(size.height) <= FLT_EPSILON; }

void recordDesignSize(const char* fileName, float width, float height) {
    // One bad side discards both: 960 by 0 records the window size, not a width of 960.
    const CCSize size = width <= 0 || height <= 0 ? CCDirector::sharedDirector()->getWinSize() : CCSize(width, height);
    GUIReader::getInstance()->storeFileDesignSize(fileName, size);
}

}  // namespace

// ---- name helpers ----

std::string WidgetPropertiesReader::getGUIClassName(const std::string& name) {
    // The same three replacements as in ObjectFactory::createGUI. The binary path comes through
    // here, while the JSON path uses the factory's method.
    if (name == "Panel") return "Layout";
    if (name == "TextArea") return "Label";
    if (name == "TextButton") return "Button";
    return name;
}

ui::Widget* WidgetPropertiesReader::createGUI(const std::string& classname) {
    // The result is null both for an unregistered name and for an object that is not a widget.
    return dynamic_cast<ui::Widget*>(ObjectFactory::getInstance()->createObject(getGUIClassName(classname)));
}

std::string WidgetPropertiesReader::getWidgetReaderClassName(const std::string& classname) {
    // Builds a name only: "Panel" gives "LayoutReader" and "Slider" gives "SliderReader". Whether
    // such a reader is registered shows later, when createWidgetReaderProtocol returns null.
    std::string name = classname;
    if (name == "Panel") {
        name = "Layout";
    } else if (name == "LabelArea") {
        name = "Label";
    } else if (name == "TextButton") {
        name = "Button";
    }
    return name + "Reader";
}

std::string WidgetPropertiesReader::getWidgetReaderClassName(ui::Widget* widget) {
    if (widget == nullptr) return std::string();
    // Most derived first: a list view is a scroll view, and both views are layouts.
    if (dynamic_cast<ui::Button*>(widget) != nullptr) return "ButtonReader";
    if (dynamic_cast<ui::CheckBox*>(widget) != nullptr) return "CheckBoxReader";
    if (dynamic_cast<ui::Slider*>(widget) != nullptr) return "SliderReader";
    if (dynamic_cast<ui::LoadingBar*>(widget) != nullptr) return "LoadingBarReader";
    if (dynamic_cast<ui::LabelBMFont*>(widget) != nullptr) return "LabelBMFontReader";
    if (dynamic_cast<ui::Label*>(widget) != nullptr) return "LabelReader";
    if (dynamic_cast<ui::LabelAtlas*>(widget) != nullptr) return "LabelAtlasReader";
    if (dynamic_cast<ui::TextField*>(widget) != nullptr) return "TextFieldReader";
    if (dynamic_cast<ui::ImageView*>(widget) != nullptr) return "ImageViewReader";
    if (dynamic_cast<ui::ListView*>(widget) != nullptr) return "ListViewReader";
    if (dynamic_cast<ui::ScrollView*>(widget) != nullptr) return "ScrollViewReader";
    if (dynamic_cast<ui::PageView*>(widget) != nullptr) return "PageViewReader";
    if (dynamic_cast<ui::Layout*>(widget) != nullptr) return "LayoutReader";
    // Reached by widgets of none of the classes above, such as a custom class derived directly
    // from Widget.
    return "WidgetReader";
}

WidgetReaderProtocol* WidgetPropertiesReader::createWidgetReaderProtocol(const std::string& readerName) {
    // The object may be a shared singleton, as the readers' creators return their one instance, so
    // callers must not delete it.
    return dynamic_cast<WidgetReaderProtocol*>(ObjectFactory::getInstance()->createObject(readerName));
}

// ---- the walk both generations share ----

bool WidgetPropertiesReader::enter() {
    // A refused call leaves the counter unchanged, so the caller returns at once without calling
    // leave. The widgets above the limit are still built.
    if (m_depth >= kMaxDepth) {
        // One message per reader is enough, since a deep file can hit the limit at many nodes.
        if (!m_depthReported) {
            CCLog("Widget file %s: widgets nested deeper than %d levels are not read",
                  GUIReader::getInstance()->getFileName().c_str(), kMaxDepth);
            m_depthReported = true;
        }
        return false;
    }
    ++m_depth;
    return true;
}

void WidgetPropertiesReader::loadSheet(const char* name) {
    if (name == nullptr || name[0] == '\0') return;
    // The name comes from the file and is checked before it is joined to the folder. A refused
    // name skips that sheet only; reading goes on.
    if (!isSafeResourceName(name)) {
        CCLog("Widget file %s: the file name under \"textures\" is not a safe relative name; nothing is loaded",
              GUIReader::getInstance()->getFileName().c_str());
        return;
    }
    // The two parts are joined without a separator, so a non-empty folder has to end in one: "ui/"
    // and "a.plist" give "ui/a.plist".
    CCSpriteFrameCache::sharedSpriteFrameCache()->addSpriteFramesWithFile((m_filePath + name).c_str());
}

ui::Widget* WidgetPropertiesReader::readJsonFile(const rapidjson::Value& root, const char* folder,
                                                 const char* fileName) {
    DictionaryHelper& d = json();
    // Has to be set before the sheets are loaded, because loadSheet puts it in front of each name.
    m_filePath = folder != nullptr ? folder : "";
    const int sheets = d.getArrayCount(root, "textures");
    // The null default makes loadSheet skip an entry for which no text is found. Sheets are loaded
    // ahead of the tree so that their frames are in the cache when widgets ask for them.
    for (int i = 0; i < sheets; ++i) loadSheet(d.getStringValueFromArray(root, "textures", i, nullptr));

    const float designWidth = d.getFloatValue(root, "designWidth");
    const float designHeight = d.getFloatValue(root, "designHeight");
    // Only a notice: reading continues, and recordDesignSize stores the window size instead.
    if (designWidth <= 0 || designHeight <= 0) std::printf("Read design size error!\n");
    recordDesignSize(fileName, designWidth, designHeight);

    ui::Widget* widget = widgetFromJsonDictionary(d.getSubDictionary(root, "widgetTree"));
    // A root that came out with no size of its own takes the size named in the file.
    if (widget != nullptr && isZeroSize(widget->getContentSize())) widget->setSize(CCSize(designWidth, designHeight));

    // Comes last because it is given the finished root widget.
    ActionManager::getInstance()->initWithDictionary(fileName, d.getSubDictionary(root, "animation"), widget);
    return widget;
}

// ---- the 0.3 generation ----

void WidgetPropertiesReader0300::attachChild(ui::Widget* parent, ui::Widget* child) {
    // Page and list views take children through calls of their own. addPage is given a layout, so
    // the child is converted by asLayout first.
    if (ui::PageView* pages = dynamic_cast<ui::PageView*>(parent)) {
        pages->addPage(ui::Layout::asLayout(child));
    } else if (ui::ListView* list = dynamic_cast<ui::ListView*>(parent)) {
        list->pushBackCustomItem(child);
    } else {
        // The child has been read in full by now, so the z order and tag it already holds are
        // passed on.
        parent->addChild(child, child->getZOrder(), child->getTag());
    }
}

ui::Widget* WidgetPropertiesReader0300::createWidget(const rapidjson::Value& root, const char* folder,
                                                     const char* fileName) {
    return readJsonFile(root, folder, fileName);
}

ui::Widget* WidgetPropertiesReader0300::widgetFromJsonDictionary(const rapidjson::Value& node) {
    // Null makes the parent skip this whole subtree.
    if (!enter()) return nullptr;
    DictionaryHelper& d = json();
    const char* classname = d.getStringValue(node, "classname", nullptr);
    const rapidjson::Value& options = d.getSubDictionary(node, "options");
    ui::Widget* widget =
        classname != nullptr ? dynamic_cast<ui::Widget*>(ObjectFactory::getInstance()->createGUI(classname)) : nullptr;
    if (widget != nullptr) {
        // The class name from the file is tried first. A custom class usually has no reader of
        // that name, so the fallback goes by the widget's actual type. For a "MyButton" derived
        // from Button with no "MyButtonReader", the second lookup asks for "ButtonReader", and the
        // custom callback is then looked up under "MyButton".
        WidgetReaderProtocol* reader = createWidgetReaderProtocol(getWidgetReaderClassName(classname));
        if (reader != nullptr) {
            setPropsForAllWidgetFromJsonDictionary(reader, widget, options);
        } else {
            reader = createWidgetReaderProtocol(getWidgetReaderClassName(widget));
            if (reader != nullptr) {
                setPropsForAllWidgetFromJsonDictionary(reader, widget, options);
                // Without a "customProperty" text the parser gets the null value.
                const char* custom = d.getStringValue(options, "customProperty", nullptr);
                rapidjson::Document document;
                // The option holds JSON written as text, so it needs a parse of its own.
                if (custom != nullptr) DictionaryHelper::parse(document, custom, std::strlen(custom));
                // The document lives only until the end of this block, so a callback has to copy
                // whatever it wants to keep.
                setPropsForAllCustomWidgetFromJsonDictionary(classname, widget, document);
            }
        }
        const int count = d.getArrayCount(node, "children");
        for (int i = 0; i < count; ++i) {
            ui::Widget* child = widgetFromJsonDictionary(d.getSubDictionaryAt(node, "children", i));
            // A child that is too deep or of an unknown class comes back null and is dropped,
            // while its siblings are still read.
            if (child != nullptr) attachChild(widget, child);
        }
    }
    // Reached with or without a widget, so the depth is restored for the next sibling.
    leave();
    return widget;
}

void WidgetPropertiesReader0300::setPropsForAllWidgetFromJsonDictionary(WidgetReaderProtocol* reader,
                                                                        ui::Widget* widget,
                                                                        const rapidjson::Value& options) {
    reader->setPropsFromJsonDictionary(widget, options);
}

void WidgetPropertiesReader0300::setPropsForAllCustomWidgetFromJsonDictionary(const std::string& classType,
                                                                              ui::Widget* widget,
                                                                              const rapidjson::Value& customOptions) {
    GUIReader* gui = GUIReader::getInstance();
    // These are copies, so the iterators below stay valid even if the callback registers further
    // types while it runs.
    const GUIReader::ParseObjectMap objects = gui->getParseObjectMap();
    const GUIReader::ParseCallBackMap callbacks = gui->getParseCallBackMap();
    const auto object = objects.find(classType);
    const auto callback = callbacks.find(classType);
    // The object and its member function are registered in separate maps under the same class
    // name. If either is absent or null, the custom properties are silently ignored.
    if (object == objects.end() || object->second == nullptr || callback == callbacks.end() ||
        callback->second == nullptr) {
        return;
    }
    (object->second->*(callback->second))(classType, widget, customOptions);
}

ui::Widget* WidgetPropertiesReader0300::createWidgetFromBinary(ExportLoader* loader, const ExportNode* root,
                                                               const char* fileName) {
    // The folder GUIReader worked out from the same file name (or was given with the data).
    m_filePath = GUIReader::getInstance()->getFilePath();
    float designWidth = 0.0f;
    float designHeight = 0.0f;
    ui::Widget* widget = nullptr;
    const int count = root->GetChildNum(loader);
    const ExportNode* children = count > 0 ? root->GetChildArray(loader) : nullptr;
    // Keys act in file order here, so sheets have to stand before "widgetTree" for their frames to
    // be loaded when the widgets are built.
    for (int i = 0; i < count; ++i) {
        const ExportNode* child = &children[i];
        const char* key = child->GetName(loader);
        if (std::strcmp(key, "textures") == 0) {
            const int sheets = child->GetChildNum(loader);
            const ExportNode* names = sheets > 0 ? child->GetChildArray(loader) : nullptr;
            for (int s = 0; s < sheets; ++s) loadSheet(names[s].GetValue(loader));
        } else if (std::strcmp(key, "designWidth") == 0) {
            designWidth = WidgetReader::valueToFloat(child->GetValue(loader));
        } else if (std::strcmp(key, "designHeight") == 0) {
            designHeight = WidgetReader::valueToFloat(child->GetValue(loader));
        } else if (std::strcmp(key, "widgetTree") == 0) {
            // Uses the values met so far, so both design keys have to come before "widgetTree". If
            // one came later it would still be 0 at this point, and the window size would be
            // recorded.
            recordDesignSize(fileName, designWidth, designHeight);
            if (child->GetType(loader) == 3) widget = widgetFromBinary(loader, child);
            // Narrower than the JSON path: only a root that is a layout takes the design size, so
            // a button with no size keeps it.
            if (widget != nullptr && isZeroSize(widget->getContentSize()) && ui::Layout::asLayout(widget) != nullptr) {
                widget->setSize(CCSize(designWidth, designHeight));
            }
        }
    }
    // A second pass, because the animation needs the finished root and may stand before the tree
    // in the file. Only the first such node is used.
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(children[i].GetName(loader), "animation") == 0) {
            ActionManager::getInstance()->initWithBinary(fileName, widget, loader, &children[i]);
            break;
        }
    }
    return widget;
}

ui::Widget* WidgetPropertiesReader0300::widgetFromBinary(ExportLoader* loader, const ExportNode* node) {
    if (!enter()) return nullptr;
    std::string classname;
    ui::Widget* widget = nullptr;
    const ExportNode* childrenNode = nullptr;
    const ExportNode* options = nullptr;
    const int count = node->GetChildNum(loader);
    const ExportNode* members = count > 0 ? node->GetChildArray(loader) : nullptr;
    // The members may come in any order, so this loop only creates the widget and remembers the
    // other two nodes. Properties and children are handled after it.
    for (int i = 0; i < count; ++i) {
        const char* key = members[i].GetName(loader);
        if (std::strcmp(key, "classname") == 0) {
            const char* value = members[i].GetValue(loader);
            if (value[0] != '\0') {
                // Keeps the name as the file spells it; createGUI replaces old names only for the
                // creation. The reader and callback lookups below use this spelling.
                classname = value;
                widget = createGUI(classname);
            }
        } else if (std::strcmp(key, "children") == 0) {
            childrenNode = &members[i];
        } else if (std::strcmp(key, "options") == 0) {
            options = &members[i];
        }
    }
    if (widget != nullptr) {
        WidgetReaderProtocol* reader = createWidgetReaderProtocol(getWidgetReaderClassName(classname));
        if (reader != nullptr) {
            setPropsForAllWidgetFromBinary(reader, widget, loader, options);
        } else {
            // The same fallback as in the JSON path: a custom class is read by the reader of its
            // nearest built-in type.
            reader = createWidgetReaderProtocol(getWidgetReaderClassName(widget));
            if (reader != nullptr) {
                setPropsForAllWidgetFromBinary(reader, widget, loader, options);
                const char* custom = nullptr;
                const int optionCount = options != nullptr ? options->GetChildNum(loader) : 0;
                const ExportNode* keys = optionCount > 0 ? options->GetChildArray(loader) : nullptr;
                // Stops at the first "customProperty"; without one, custom stays null and the
                // document stays a null value.
                for (int i = 0; i < optionCount && custom == nullptr; ++i) {
                    if (std::strcmp(keys[i].GetName(loader), "customProperty") == 0) custom = keys[i].GetValue(loader);
                }
                rapidjson::Document document;
                // The custom text is JSON in binary files too, so one callback serves both forms.
                if (custom != nullptr) DictionaryHelper::parse(document, custom, std::strlen(custom));
                setPropsForAllCustomWidgetFromJsonDictionary(classname, widget, document);
            }
        }
        // Children are read after the widget's own properties, and not at all when no widget could
        // be created.
        if (childrenNode != nullptr && childrenNode->GetType(loader) == 4) {
            const int childCount = childrenNode->GetChildNum(loader);
            const ExportNode* items = childCount > 0 ? childrenNode->GetChildArray(loader) : nullptr;
            for (int i = 0; i < childCount; ++i) {
                if (items[i].GetType(loader) != 3) continue;
                ui::Widget* child = widgetFromBinary(loader, &items[i]);
                // Each child arrives with its own subtree already attached, so the tree is joined
                // from the bottom up.
                if (child != nullptr) attachChild(widget, child);
            }
        }
    }
    leave();
    return widget;
}

void WidgetPropertiesReader0300::setPropsForAllWidgetFromBinary(WidgetReaderProtocol* reader, ui::Widget* widget,
                                                                ExportLoader* loader, const ExportNode* options) {
    reader->setPropsFromBinary(widget, loader, options);
}

}  // namespace extension
}  // namespace engine
