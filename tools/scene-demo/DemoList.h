// The demos of scene-demo, one line each: SCENE_DEMO(name, factory, summary).  The factory
// is defined in a <Name>Demo.cpp beside this file (CMake picks such files up by itself).
// No include guard: Demos.h and Demos.cpp include this list with their own SCENE_DEMO.
SCENE_DEMO(sprites, makeSpritesDemo, "sheet frames, batched moving sprites, a label atlas, a render texture, the letterbox border")
SCENE_DEMO(ui2d, makeUi2dDemo, "layers, a menu, system-font and bitmap-font labels, progress timers, clipping, a text field (--type TEXT)")
SCENE_DEMO(particles, makeParticlesDemo, "a gravity fountain, a radius swirl, a system with its texture embedded in its list, a burst that removes itself (--seed S)")
SCENE_DEMO(tilemap, makeTileMapDemo, "an orthogonal map showing every flip and rotation, an isometric map with flipped tiles and automatic vertex z")
SCENE_DEMO(scenefile, makeSceneFileDemo, "a compiled scene file read like a screen, its timelines running (--file F.ccbi, --class NAME=BASE)")
SCENE_DEMO(controls, makeControlsDemo, "a 100-row table in a clipped scroll view (rows log \"cell touched N\"), nine-slice frames, buttons in their normal, highlighted and disabled looks")
SCENE_DEMO(helpers, makeHelpersDemo, "the game helpers: digit nodes, quality frames and colours, the shared shadow, the selection mark")
SCENE_DEMO(armature, makeArmatureDemo, "a rig playing \"swing\" and \"loop\" in a loop, a nested armature, a particle display, collider outlines (--file F.ExportJson, --armature NAME, --movement NAME|INDEX, --speed S)")
SCENE_DEMO(widgets, makeWidgetsDemo, "editor widgets: absolute, linear and relative layouts, stencil and scissor clipping, backgrounds, image views, buttons, check boxes, sliders, loading bars and labels (their events logged), a scroll view, a list view and a page view that take drags")
SCENE_DEMO(loading, makeLoadingDemo, "the loading overlays on the client's design size and border: the spinner, the toast of a plain wait near 4.5 s and of a connect near 13 s")
SCENE_DEMO(hub, makeHubDemo, "the hub over demo panels: switches with their gate toasts and the no-panel toast, an award list pop-up, the Linux text-input alert (--type TEXT)")
SCENE_DEMO(toolkit, makeToolkitDemo, "the UI toolkit: a panel with its four-tab header, a common pop-up frame, a two-button message box (its buttons' centres logged) and a toast")
SCENE_DEMO(toolkit-lists, makeToolkitListsDemo, "the toolkit's lists and hosts: a 100-row list from a demo cell kind (rows log \"toolkit demo: row N tapped\"), a text area, two stacked pop-ups in the pop-up host")
SCENE_DEMO(toolkit-effects, makeToolkitEffectsDemo, "the toolkit's effects and navigation: a paged panel of six pages with its icon bar, a typing speech bubble, a looping effect and a stamina purchase prompt (its OK centre logged; commands log \"toolkit demo: command WORD\")")
SCENE_DEMO(battle, makeBattleDemo, "the tutorial battle replayed on the battle screen, or a recorded body (--battle-body FILE); the skip button's centre logged")
SCENE_DEMO(login-servers, makeLoginServersDemo, "the server selection screen over a scripted list of seven servers, three recent; a tap on a server logs \"login demo: chose N\" and moves the chosen marker")
