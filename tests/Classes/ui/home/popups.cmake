# The pop-ups' cases: player info, settings, rename and the level-up award.
file(GLOB HOME_POPUP_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/popups/*.cpp)
target_sources(home_tests PRIVATE ${HOME_POPUP_TEST_SOURCES})
# The level-up award in the real hub, drawn on the off-screen context.
file(GLOB HOME_POPUP_GL_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/popups/gl/*.cpp)
target_sources(home_gl_tests PRIVATE ${HOME_POPUP_GL_TEST_SOURCES})
# The pop-up cases write the scene files of the later screens' test classes.
target_link_libraries(home_tests PRIVATE hub_testsupport)
# The new-function guide's GL cases send through a connection that is never reached.
target_link_libraries(home_gl_tests PRIVATE net_testsupport game_testsupport)
