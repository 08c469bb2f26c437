# The main screen's pop-ups: player info, settings, rename and the level-up award.
target_sources(game_home PRIVATE
  ${CMAKE_SOURCE_DIR}/Classes/ui/guide/LvUpAwardPanel.cpp)
target_sources(game_home PRIVATE
  ${CMAKE_SOURCE_DIR}/Classes/ui/panel/homePage/BaseInfoChangeName.cpp
  ${CMAKE_SOURCE_DIR}/Classes/ui/panel/homePage/SystemSetting.cpp
  ${CMAKE_SOURCE_DIR}/Classes/ui/panel/homePage/BaseInfo.cpp)
