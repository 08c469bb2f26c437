# The main screen's pop-ups: player info, settings, rename, the level-up award and the
# new-function pop-up with its one-step guide (which counts itself among the guide sheet's
# users, hence game_guide).
target_sources(game_home PRIVATE
  ${CMAKE_SOURCE_DIR}/Classes/ui/guide/LvUpAwardPanel.cpp
  ${CMAKE_SOURCE_DIR}/Classes/ui/guide/NewFunPanel.cpp
  ${CMAKE_SOURCE_DIR}/Classes/ui/guide/NewFunStep.cpp)
target_link_libraries(game_home PUBLIC game_guide)
target_sources(game_home PRIVATE
  ${CMAKE_SOURCE_DIR}/Classes/ui/panel/homePage/BaseInfoChangeName.cpp
  ${CMAKE_SOURCE_DIR}/Classes/ui/panel/homePage/SystemSetting.cpp
  ${CMAKE_SOURCE_DIR}/Classes/ui/panel/homePage/BaseInfo.cpp)
