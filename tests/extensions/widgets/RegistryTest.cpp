// The type registry: the widget classes of this library by name, the old names, the first
// registration winning, and unknown names.
#include <gtest/gtest.h>

#include "extensions/widgets/ImageView.h"
#include "extensions/widgets/Layout.h"
#include "extensions/widgets/ListView.h"
#include "extensions/widgets/PageView.h"
#include "extensions/widgets/ScrollView.h"
#include "extensions/widgets/reader/ObjectFactory.h"
#include "tests/scene/SceneFixture.h"

using namespace engine;
using engine::extension::ObjectFactory;

namespace {

// Asks the shared ObjectFactory for objects by name and checks the class, the description and the
// null results. Constructing an ObjectFactory::TInfo with a name and a creator function is itself
// the registration, so several cases declare such a record and then create through the factory.
// Registered names outlive the records, and the factory is one instance for all cases, so a name
// added here has to be unique to its case.
class RegistryTest : public scenetest::SceneTest {};

// Makes a plain Widget, which fails a cast to Layout; that is how a case can tell this creator
// from the library's own.
CCObject* makeWidget() { return ui::Widget::create(); }

TEST_F(RegistryTest, EveryWidgetNameGivesANewObjectOfItsClass) {
    const char* names[] = {"Layout", "ScrollView", "ListView", "PageView", "ImageView"};
    ObjectFactory* factory = ObjectFactory::getInstance();
    for (const char* name : names) {
        SCOPED_TRACE(name);
        auto* first = dynamic_cast<ui::Widget*>(factory->createObject(name));
        auto* second = dynamic_cast<ui::Widget*>(factory->createObject(name));
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_NE(first, second);
        EXPECT_EQ(first->getDescription(), name);
        EXPECT_EQ(first->getParent(), nullptr);
        // A count above 0 shows that the object is already in the autorelease pool, so the case
        // does not release it.
        EXPECT_GT(first->autoreleaseCount(), 0u);
    }
}

TEST_F(RegistryTest, OldNamesAreReplacedOnlyByCreateGUI) {
    ObjectFactory* factory = ObjectFactory::getInstance();
    // createGUI turns "Panel" into "Layout" before creating, while createObject takes the name as
    // it is and finds nothing.
    CCObject* panel = factory->createGUI("Panel");
    ASSERT_NE(dynamic_cast<ui::Layout*>(panel), nullptr);
    EXPECT_EQ(dynamic_cast<ui::Layout*>(panel)->getDescription(), "Layout");
    EXPECT_EQ(factory->createObject("Panel"), nullptr);
    EXPECT_NE(dynamic_cast<ui::PageView*>(factory->createGUI("PageView")), nullptr);
}

TEST_F(RegistryTest, UnknownNamesGiveNullSilently) {
    enginetest::LogCapture log;
    ObjectFactory* factory = ObjectFactory::getInstance();
    EXPECT_EQ(factory->createObject("NoSuchWidget"), nullptr);
    EXPECT_EQ(factory->createGUI("LabelArea"), nullptr);
    EXPECT_EQ(factory->createObject(""), nullptr);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(RegistryTest, TheFirstRegistrationOfANameWins) {
    ObjectFactory* factory = ObjectFactory::getInstance();
    // This record offers makeWidget under a name already taken. Had it replaced the first one, the
    // cast to Layout below would give null.
    const ObjectFactory::TInfo again("Layout", &makeWidget);
    EXPECT_NE(dynamic_cast<ui::Layout*>(factory->createObject("Layout")), nullptr);

    const ObjectFactory::TInfo added("RegistryTestWidget", &makeWidget);
    CCObject* made = factory->createObject("RegistryTestWidget");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(dynamic_cast<ui::Layout*>(made), nullptr);
    EXPECT_EQ(dynamic_cast<ui::Widget*>(made)->getDescription(), "Widget");

    // The registry keeps its own copy: a record's destruction changes nothing.
    { const ObjectFactory::TInfo shortLived("RegistryTestShortLived", &makeWidget); }
    EXPECT_NE(factory->createObject("RegistryTestShortLived"), nullptr);
}

TEST_F(RegistryTest, RecordsCopyAndClear) {
    ObjectFactory::TInfo empty;
    EXPECT_EQ(empty.name, "");
    EXPECT_EQ(empty.creator, nullptr);
    const ObjectFactory::TInfo record("RegistryTestCopied", &makeWidget);
    ObjectFactory::TInfo copy(record);
    EXPECT_EQ(copy.name, "RegistryTestCopied");
    EXPECT_EQ(copy.creator, &makeWidget);
}

}  // namespace
