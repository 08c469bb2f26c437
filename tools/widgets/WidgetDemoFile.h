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

}  // namespace widgetdemo
