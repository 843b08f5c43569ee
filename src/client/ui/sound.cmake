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
# Its include root holds ui/ with these three headers only, so the module
# and whoever links it alone see none of the rest of the client.
brisvane_include_root(brisvane_sound ui HEADERS sound.h sound_qt.h sound_recording.h)
target_link_libraries(brisvane_sound PUBLIC Qt6::Core Qt6::Multimedia)
# Where the installed sound set lies, seen from the installed programs.
target_compile_definitions(brisvane_sound PRIVATE BRISVANE_SOUNDS_FROM_BIN="${BRISVANE_SOUNDS_FROM_BIN}")
