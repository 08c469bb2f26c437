#pragma once
// The widget demo as a widget editor file: the same content WidgetsDemo.h builds in code,
// described as a tree for widget_writers (both layouts' clipping is the file default,
// stencil), plus an action list "pulse" that moves, scales, rotates, tints and fades the red
// tile of the absolute layout on a loop.  gen_widget_assets writes it as demo.json and
// demo.csb beside the demo images, whose names it takes relative to its own folder.
#include "tools/widgets/WidgetWriter.h"

namespace widgetdemo {

// The action tag of the animated tile and the name of the action.
constexpr int kPulseTag = 1;
constexpr const char* kPulseAction = "pulse";

widgetwriters::ExportValue demoFileTree();

// A file of the old 0.2.5 generation (version 0.2.4.0) in the demo's folder: a "Panel"
// holding a "DragPanel" of bands, a "TextButton", a "LabelAtlas" of the digit strip and an
// "ImageView" with "useMergedTexture" naming the frame kOldFrameName, which the reader of the
// file puts into the frame cache first.  Images are plain names, positions absolute.
constexpr const char* kOldFrameName = "demo025.frame";
constexpr float kOldWidth = 300;
constexpr float kOldHeight = 120;
widgetwriters::ExportValue demo025FileTree();

// Two text fields in a 300 x 80 layout (version 1.2.0.0): kFieldName, plain with a maximum of
// 8 characters, above kPasswordFieldName, in password mode.
constexpr const char* kFieldName = "demo.field";
constexpr const char* kPasswordFieldName = "demo.password";
constexpr float kFieldsWidth = 300;
constexpr float kFieldsHeight = 80;
widgetwriters::ExportValue demoFieldsFileTree();

}  // namespace widgetdemo
