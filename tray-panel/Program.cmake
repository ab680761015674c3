# The panel program on the form layer (Windows build only).
add_library(lumibar_app STATIC
  ui/PanelSystem.cpp
  ui/AlarmSound.cpp
  ui/TaskIcon.cpp
  ui/Form1.cpp
  ui/Form1.Layout.cpp
  ui/Form1.Commands.cpp
  ui/AboutBox.cpp)
target_link_libraries(lumibar_app PUBLIC lumibar_engine vcl winmm shell32)

set(LUMIBAR_RESOURCES ${CMAKE_CURRENT_SOURCE_DIR}/resources)
configure_file(resources/lumibar.rc ${CMAKE_CURRENT_BINARY_DIR}/lumibar.rc @ONLY)

suite_gui_executable(lumibar OUTPUT_NAME lumibar
  SOURCES WinMain.cpp ${CMAKE_CURRENT_BINARY_DIR}/lumibar.rc
  LIBS lumibar_app)
# The alarm sound is looked for in the current folder: ship it beside the program.
add_custom_command(TARGET lumibar POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${LUMIBAR_RESOURCES}/diskalarm.wav
          ${CMAKE_BINARY_DIR}/bin/diskalarm.wav)

# In-process tests of the real windows under Wine, with fixture drives S and T
# (hard disks) and the sound device captured into a file.
suite_wine_test(lumibar_tests
  SOURCES tests/PanelTests.cpp tests/TaskIconTests.cpp tests/EngineTests.cpp
  RESOURCES ${CMAKE_CURRENT_BINARY_DIR}/lumibar.rc
  LIBS lumibar_app win32_testing
  DRIVES "s=hd" "t=hd")
set_property(TEST lumibar_tests APPEND PROPERTY ENVIRONMENT WINE_TEST_SOUND_SINK=1)
