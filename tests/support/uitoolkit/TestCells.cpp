/*
 * Builds the cells, root layer and pop-up that stand in for game classes in the toolkit's tests,
 * and hands loaders for two of them to the toolkit registry. What the create() functions return is
 * autoreleased, so a caller that keeps it must retain it. Cell hooks log their call first, then
 * forward to the base class or just store the argument.
 */
#include "tests/support/uitoolkit/TestCells.h"

#include <new>

#include "Classes/framework/uiControl/ToolkitRegistry.h"
#include "Classes/main/model/Horse.h"
#include "Classes/main/model/Item.h"
#include "Classes/main/model/MagicWeapon.h"

namespace uitoolkittest {

namespace {

template <class T>
T* createCell() {
    // The parentheses matter: with no constructor declared in T, they zero the storage before any
    // constructor runs.
    T* cell = new (std::nothrow) T();
    if (cell == nullptr) return nullptr;
    // Read before init(), so a value set there cannot pass for a starting one.
    cell->startedAtZero = cell->hooks.empty() && cell->lastRecord == nullptr && cell->updates == 0 &&
                          cell->taps == 0 && cell->priority == 0 && cell->getPanel() == nullptr;
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

}  // namespace

TestCell* TestCell::create() {
    return createCell<TestCell>();
}

// Without this, the inherited create() would build a plain TestCell.
TestCellAlt* TestCellAlt::create() {
    return createCell<TestCellAlt>();
}

void TestCell::setCellIndex(int index) {
    hooks.push_back("setCellIndex " + std::to_string(index));
    TableCell::setCellIndex(index);
}

void TestCell::updateCell(engine::CCObject* record) {
    hooks.push_back("updateCell");
    // Just the pointer is kept, so it is valid only while the record lives.
    lastRecord = record;
    ++updates;
}

void TestCell::setCellExtra2(int value) {
    hooks.push_back("setCellExtra2 " + std::to_string(value));
    priority = value;
}

void TestCell::setCellExtra3() {
    hooks.push_back("setCellExtra3");
    ++taps;
}

void TestCell::setPanel(CCPanel* panel) {
    hooks.push_back("setPanel");
    TableCell::setPanel(panel);
}

PlainRootLayer* PlainRootLayer::create() {
    auto* layer = new PlainRootLayer();
    layer->init();
    layer->autorelease();
    return layer;
}

TestInfoPopup* TestInfoPopup::create() {
    auto* popup = new TestInfoPopup();
    if (!popup->init(0)) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// The prefix shows which overload ran; the item is dereferenced, so it must not be null.
void TestInfoPopup::showTemplate(sClient::Item* item) {
    shown.push_back("item " + item->typeID);
}

void TestInfoPopup::showTemplate(Equipe* equipe) {
    shown.push_back("equip " + equipe->typeID);
}

void TestInfoPopup::showTemplate(MagicWeapon* magic) {
    shown.push_back("magic " + magic->typeID);
}

void TestInfoPopup::setShowType(int type) {
    shown.push_back("type " + std::to_string(type));
}

void TestInfoPopup::setHorseData(HorseData* horse) {
    shown.push_back("horse " + horse->typeID);
}

bool registerTestPopup(ToolkitPopup kind) {
    return ToolkitRegistry::registerPopup(kind, {toolkit::loaderOf<TestInfoPopupLoader>, toolkit::isA<TestInfoPopup>});
}

bool registerTestCell(int kind) {
    return ToolkitRegistry::registerCellKind(kind, toolkit::loaderOf<TestCellLoader>, toolkit::isA<TestCell>);
}

}  // namespace uitoolkittest
