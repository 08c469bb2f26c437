/*
 * Makes the page view reader available by name through the object factory. It has no page view
 * settings of its own: both methods hand their arguments unchanged to the layout reader, so a
 * change there also changes how page views are read.
 */
#include "extensions/widgets/reader/PageViewReader.h"

#include "extensions/widgets/reader/ObjectFactory.h"

namespace engine {
namespace extension {

namespace {
const ObjectFactory::TInfo kPageViewReaderRecord("PageViewReader", &PageViewReader::createInstance);
}

PageViewReader* PageViewReader::getInstance() {
    static PageViewReader* instance = new PageViewReader();
    return instance;
}

CCObject* PageViewReader::createInstance() { return getInstance(); }

void PageViewReader::setPropsFromJsonDictionary(ui::Widget* widget, const rapidjson::Value& options) {
    LayoutReader::setPropsFromJsonDictionary(widget, options);
}

void PageViewReader::setPropsFromBinary(ui::Widget* widget, ExportLoader* loader, const ExportNode* options) {
    LayoutReader::setPropsFromBinary(widget, loader, options);
}

}  // namespace extension
}  // namespace engine
