# The table's sound module (included from src/client/CMakeLists.txt).
# brisvane_sound: the module, the Qt Multimedia backend and the recording
# backend for tests. Sources include it as "ui/sound.h".
add_library(brisvane_sound STATIC
  ${CMAKE_CURRENT_LIST_DIR}/sound.h
  ${CMAKE_CURRENT_LIST_DIR}/sound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sound_qt.h
  ${CMAKE_CURRENT_LIST_DIR}/sound_qt.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sound_recording.h
  ${CMAKE_CURRENT_LIST_DIR}/sound_recording.cpp)
target_include_directories(brisvane_sound PUBLIC ${CMAKE_CURRENT_LIST_DIR}/..)
target_link_libraries(brisvane_sound PUBLIC Qt6::Core Qt6::Multimedia)
