# The game bundle: the folder "resources" beside every executable, which the file utilities
# use as their default bundle root.  `game_bundle` (built by default) assembles it in four
# steps:
#   copy    the project's own data (game.cfg, app-info.cfg, the language files, the tables),
#           with copy_if_different, so an unchanged file keeps its time stamp and a deleted one
#           comes back with the next build;
#   scenes  resources/ccb/*.json compiled into ccb/*.ccbi by ccbc, and resources/ccb/<folder>/*.json
#           into ccb/<folder>/*.ccbi (and one more level of folders below);
#   assets  gen_game_assets over resources/assets/*.txt: sheets, images and sounds, rerun when
#           a manifest, the tool, a table, game.cfg or a language file changes, or a file it
#           listed is missing from the bundle;
#   prune   (every build, after the others) removes each file outside demo/ that no step
#           lists, and stops the build when two steps list the same path.
# Each step lists the bundle paths it produces in <build>/bundle-lists/<step>.list: CMake
# writes the copy and scene lists from the globs it expands (CONFIGURE_DEPENDS), the generator
# writes its own.  Without the prune, an asset dropped from a manifest would survive in an
# incremental build and hide a missing name from resources-check.
#
# The demo tools write into demo/ (their own folder, never pruned).
#
# game_bundle_copy(NAME <n> SOURCE_DIR <d> FILES <relative path or glob>...)
# adds the files (relative to <d>, globs expanded with CONFIGURE_DEPENDS) to the bundle under
# the same relative paths; <n> names the step and its list.
set(GAME_BUNDLE_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/resources)
set(GAME_BUNDLE_LISTS ${CMAKE_BINARY_DIR}/bundle-lists)

# Build-time programs run behind the prefix the tests get (empty outside the tsan preset):
# ThreadSanitizer dies with "unexpected memory mapping" on some kernels otherwise.
set(ENGINE_BUILD_TOOL_PREFIX ${ENGINE_SETARCH_NO_RANDOMIZE})

# The steps register their list names on the target (BUNDLE_STEPS), read when the build files
# are generated, so a step added after this line is pruned against too.
add_custom_target(game_bundle ALL
  COMMAND ${CMAKE_COMMAND} -DBUNDLE_DIR=${GAME_BUNDLE_DIR} -DLISTS_DIR=${GAME_BUNDLE_LISTS}
          "-DSTEPS=$<JOIN:$<TARGET_PROPERTY:game_bundle,BUNDLE_STEPS>,$<COMMA>>"
          -P ${CMAKE_SOURCE_DIR}/cmake/PruneBundle.cmake
  COMMENT "Bundle: prune"
  VERBATIM)

# Writes <build>/bundle-lists/<step>.list with the given bundle paths, one a line, and names
# the list to the prune step.
function(game_bundle_list step)
  set_property(TARGET game_bundle APPEND PROPERTY BUNDLE_STEPS ${step})
  set(content "")
  foreach(path IN LISTS ARGN)
    string(APPEND content "${path}\n")
  endforeach()
  file(GENERATE OUTPUT ${GAME_BUNDLE_LISTS}/${step}.list CONTENT "${content}")
endfunction()

function(game_bundle_copy)
  cmake_parse_arguments(B "" "NAME;SOURCE_DIR" "FILES" ${ARGN})
  if(NOT B_NAME OR NOT B_SOURCE_DIR OR NOT B_FILES)
    message(FATAL_ERROR "game_bundle_copy: NAME, SOURCE_DIR and FILES are required")
  endif()
  set(relatives "")
  foreach(entry IN LISTS B_FILES)
    if(entry MATCHES "[*?]")
      file(GLOB matched CONFIGURE_DEPENDS RELATIVE ${B_SOURCE_DIR} ${B_SOURCE_DIR}/${entry})
      list(APPEND relatives ${matched})
    else()
      list(APPEND relatives ${entry})
    endif()
  endforeach()
  list(SORT relatives)
  set(outputs "")
  foreach(relative IN LISTS relatives)
    set(output ${GAME_BUNDLE_DIR}/${relative})
    add_custom_command(OUTPUT ${output}
      COMMAND ${CMAKE_COMMAND} -E copy_if_different ${B_SOURCE_DIR}/${relative} ${output}
      DEPENDS ${B_SOURCE_DIR}/${relative}
      COMMENT "Bundle: ${relative}"
      VERBATIM)
    list(APPEND outputs ${output})
  endforeach()
  game_bundle_list(${B_NAME} ${relatives})
  add_custom_target(game_bundle_${B_NAME} DEPENDS ${outputs})
  add_dependencies(game_bundle game_bundle_${B_NAME})
endfunction()

# The build settings, the application information, the language files and the rules tables.
game_bundle_copy(NAME copy SOURCE_DIR ${CMAKE_SOURCE_DIR}/resources
  FILES *.cfg config/*.csv lang/*.xml)

# The scene descriptions: resources/ccb/*.json into ccb/, and one level of folders below it
# (resources/ccb/<folder>/*.json into ccb/<folder>/, for screens whose code names a folder).
file(GLOB GAME_SCENE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/ccb/*.json)
list(SORT GAME_SCENE_SOURCES)
set(game_scene_paths "")
foreach(source IN LISTS GAME_SCENE_SOURCES)
  get_filename_component(name ${source} NAME_WLE)
  list(APPEND game_scene_paths ccb/${name}.ccbi)
endforeach()
if(GAME_SCENE_SOURCES)
  add_scene_files(TARGET game_bundle SOURCES ${GAME_SCENE_SOURCES} OUTPUT_DIR ${GAME_BUNDLE_DIR}/ccb)
endif()
file(GLOB GAME_SCENE_FOLDER_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/ccb/*/*.json)
set(game_scene_folders "")
foreach(source IN LISTS GAME_SCENE_FOLDER_SOURCES)
  get_filename_component(folder_path ${source} DIRECTORY)
  get_filename_component(folder ${folder_path} NAME)
  list(APPEND game_scene_folders ${folder})
endforeach()
list(REMOVE_DUPLICATES game_scene_folders)
list(SORT game_scene_folders)
foreach(folder IN LISTS game_scene_folders)
  file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/ccb/${folder}/*.json)
  list(SORT folder_sources)
  foreach(source IN LISTS folder_sources)
    get_filename_component(name ${source} NAME_WLE)
    list(APPEND game_scene_paths ccb/${folder}/${name}.ccbi)
  endforeach()
  add_scene_files(TARGET game_bundle SOURCES ${folder_sources} OUTPUT_DIR ${GAME_BUNDLE_DIR}/ccb/${folder})
endforeach()
# Two levels of folders (resources/ccb/<folder>/<sub>/*.json into ccb/<folder>/<sub>/), for the
# effect scenes whose code names such a path.
file(GLOB GAME_SCENE_DEEP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/ccb/*/*/*.json)
set(game_scene_deep_folders "")
foreach(source IN LISTS GAME_SCENE_DEEP_SOURCES)
  get_filename_component(deep_dir ${source} DIRECTORY)
  file(RELATIVE_PATH deep_folder ${CMAKE_SOURCE_DIR}/resources/ccb ${deep_dir})
  list(APPEND game_scene_deep_folders ${deep_folder})
endforeach()
list(REMOVE_DUPLICATES game_scene_deep_folders)
list(SORT game_scene_deep_folders)
foreach(folder IN LISTS game_scene_deep_folders)
  file(GLOB folder_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/ccb/${folder}/*.json)
  list(SORT folder_sources)
  foreach(source IN LISTS folder_sources)
    get_filename_component(name ${source} NAME_WLE)
    list(APPEND game_scene_paths ccb/${folder}/${name}.ccbi)
  endforeach()
  add_scene_files(TARGET game_bundle SOURCES ${folder_sources} OUTPUT_DIR ${GAME_BUNDLE_DIR}/ccb/${folder})
endforeach()
game_bundle_list(scenes ${game_scene_paths})

# The generated sheets, images and sounds.  The generator reads every table a manifest may
# expand, game.cfg and the language files, so a change to any of them reruns it; it rewrites
# only the files whose bytes change.  It lays captions out with the fonts the tests pin, so the
# pictures do not depend on the fonts a machine happens to have.
file(GLOB GAME_ASSET_MANIFESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/resources/assets/*.txt)
list(SORT GAME_ASSET_MANIFESTS)
file(GLOB game_asset_data CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/resources/config/*.csv
  ${CMAKE_SOURCE_DIR}/resources/game.cfg
  ${CMAKE_SOURCE_DIR}/resources/lang/*.xml)
list(SORT game_asset_data)
set(GAME_ASSETS_STAMP ${GAME_BUNDLE_LISTS}/assets.stamp)
# A generated file deleted from the bundle: the check touches the mark, so the generator reruns
# in the same build.  The mark is a byproduct, so an untouched mark leaves the step up to date.
set(GAME_ASSETS_MARK ${GAME_BUNDLE_LISTS}/assets.missing)
add_custom_target(game_bundle_assets_check
  COMMAND ${CMAKE_COMMAND} -DBUNDLE_DIR=${GAME_BUNDLE_DIR} -DLIST=${GAME_BUNDLE_LISTS}/assets.list
          -DMARK=${GAME_ASSETS_MARK} -P ${CMAKE_SOURCE_DIR}/cmake/BundleListCheck.cmake
  BYPRODUCTS ${GAME_ASSETS_MARK}
  COMMENT "Bundle: checking the generated files"
  VERBATIM)
add_custom_command(OUTPUT ${GAME_ASSETS_STAMP}
  BYPRODUCTS ${GAME_BUNDLE_LISTS}/assets.list
  COMMAND ${CMAKE_COMMAND} -E make_directory ${GAME_BUNDLE_DIR} ${GAME_BUNDLE_LISTS}
  COMMAND ${CMAKE_COMMAND} -E env FONTCONFIG_FILE=${ENGINE_TEST_FONTS_CONF}
          ${ENGINE_BUILD_TOOL_PREFIX} $<TARGET_FILE:gen_game_assets> ${GAME_BUNDLE_DIR}
          --tables ${CMAKE_SOURCE_DIR}/resources/config
          --record ${GAME_BUNDLE_LISTS}/assets.list
          ${GAME_ASSET_MANIFESTS}
  COMMAND ${CMAKE_COMMAND} -E touch ${GAME_ASSETS_STAMP}
  DEPENDS gen_game_assets ${GAME_ASSET_MANIFESTS} ${game_asset_data} ${GAME_ASSETS_MARK}
  COMMENT "Bundle: generating the game's sheets, images and sounds"
  VERBATIM)
add_custom_target(game_bundle_assets DEPENDS ${GAME_ASSETS_STAMP})
set_property(TARGET game_bundle APPEND PROPERTY BUNDLE_STEPS assets)
add_dependencies(game_bundle game_bundle_assets)
