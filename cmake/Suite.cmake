# Build helpers shared by every folder of the suite.
#
#   SUITE_WINDOWS   the mingw-w64 cross build (real Win32 programs, tests under Wine)
#   SUITE_NATIVE    the host build (platform-free code under ASan/UBSan, fuzz targets)

if(WIN32)
  set(SUITE_WINDOWS ON)
  set(SUITE_NATIVE OFF)
else()
  set(SUITE_WINDOWS OFF)
  set(SUITE_NATIVE ON)
endif()

set(SUITE_ROOT ${CMAKE_CURRENT_LIST_DIR}/..)
get_filename_component(SUITE_ROOT ${SUITE_ROOT} ABSOLUTE)
# Includes are written from the repository root: "platform/mfc/CWnd.h".
include_directories(${SUITE_ROOT})

if(SUITE_WINDOWS)
  add_compile_definitions(STRICT NOMINMAX _WIN32_WINNT=0x0601 WINVER=0x0601)
  add_compile_options(-Wall -Wextra -Wno-unused-parameter -Wno-missing-field-initializers
                      -Wno-cast-function-type)
  add_link_options(-static -static-libgcc -static-libstdc++)
else()
  set(SUITE_SANITIZE -fsanitize=address,undefined -fno-sanitize-recover=undefined
                     -fno-omit-frame-pointer)
  add_compile_options(-Wall -Wextra -Wno-unused-parameter ${SUITE_SANITIZE})
  add_link_options(${SUITE_SANITIZE})
  # With clang, all native code carries coverage feedback, so the fuzz targets
  # see into the libraries they link (other executables ignore it).
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options(-fsanitize=fuzzer-no-link)
  endif()
endif()

# GoogleTest from Debian's sources, built with whichever compiler this build uses.
macro(suite_setup_googletest)
  set(SUITE_GTEST_DIR /usr/src/googletest CACHE PATH "GoogleTest sources")
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${SUITE_GTEST_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  if(SUITE_WINDOWS)
    target_compile_options(gtest PRIVATE -w)
    target_compile_options(gtest_main PRIVATE -w)
  endif()
endmacro()

# suite_manifest_rc(<target> <app name> <out var>)
# Writes the suite's manifest (UTF-8 active code page, common controls 6) for
# one executable and a one-line .rc that embeds it; <out var> names the .rc.
function(suite_manifest_rc target app out)
  set(SUITE_APP_NAME ${app})
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    set(SUITE_MANIFEST_ARCH amd64)
  else()
    set(SUITE_MANIFEST_ARCH x86)
  endif()
  configure_file(${SUITE_ROOT}/cmake/app.manifest.in
                 ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest @ONLY)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${target}_manifest.rc
       "1 24 \"${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest\"\n")
  set(${out} ${CMAKE_CURRENT_BINARY_DIR}/${target}_manifest.rc PARENT_SCOPE)
endfunction()

# suite_gui_executable(<target> OUTPUT_NAME <name> SOURCES ... [LIBS ...])
# A Windows GUI program with the suite's manifest (UTF-8 active code page,
# common controls 6); its own .rc (version, icon, templates) goes in SOURCES.
function(suite_gui_executable target)
  cmake_parse_arguments(A "" "OUTPUT_NAME;DESCRIPTION" "SOURCES;LIBS" ${ARGN})
  if(NOT A_OUTPUT_NAME)
    set(A_OUTPUT_NAME ${target})
  endif()
  suite_manifest_rc(${target} ${A_OUTPUT_NAME} manifest_rc)
  add_executable(${target} WIN32 ${A_SOURCES} ${manifest_rc})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${A_OUTPUT_NAME}
                        RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)
  target_link_libraries(${target} PRIVATE ${A_LIBS})
endfunction()

# suite_wine_test(<target> SOURCES ... [LIBS ...] [DRIVES "r=cdrom" ...]
#                 [RESOURCES file.rc] [TIMEOUT s] [GUI])
# One GoogleTest executable, one ctest entry, run under Wine in a fresh prefix.
# DRIVES maps fresh empty fixture folders to drive letters with a Wine drive
# type (hd, cdrom, floppy, network) before the test starts.
function(suite_wine_test target)
  if(NOT SUITE_WINDOWS)
    return()
  endif()
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS;DRIVES;RESOURCES;ARGS" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 600)
  endif()
  suite_manifest_rc(${target} ${target} manifest_rc)
  add_executable(${target} ${A_SOURCES} ${A_RESOURCES} ${manifest_rc})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${target} PRIVATE ${A_LIBS} gtest_main gtest)
  add_test(NAME ${target} COMMAND ${target} ${A_ARGS})
  string(REPLACE ";" " " drives "${A_DRIVES}")
  set_tests_properties(${target} PROPERTIES TIMEOUT ${A_TIMEOUT}
                       ENVIRONMENT "WINE_TEST_DRIVES=${drives}")
endfunction()

# suite_native_test(<target> SOURCES ... [LIBS ...])
function(suite_native_test target)
  if(NOT SUITE_NATIVE)
    return()
  endif()
  cmake_parse_arguments(A "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT A_TIMEOUT)
    set(A_TIMEOUT 600)
  endif()
  add_executable(${target} ${A_SOURCES})
  target_link_libraries(${target} PRIVATE ${A_LIBS} gtest_main gtest)
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES TIMEOUT ${A_TIMEOUT})
endfunction()

# suite_fuzz_target(<target> SOURCES ... [LIBS ...] [SECONDS n] [CORPUS dir])
# A libFuzzer target (native clang build only), run by ctest for a bounded time.
function(suite_fuzz_target target)
  if(NOT SUITE_NATIVE OR NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    return()
  endif()
  cmake_parse_arguments(A "" "SECONDS;CORPUS" "SOURCES;LIBS" ${ARGN})
  if(NOT A_SECONDS)
    set(A_SECONDS 30)
  endif()
  add_executable(${target} ${A_SOURCES})
  target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${target} PRIVATE ${A_LIBS} -fsanitize=fuzzer)
  set(corpus ${CMAKE_CURRENT_BINARY_DIR}/${target}_corpus)
  file(MAKE_DIRECTORY ${corpus})
  set(seeds "")
  if(A_CORPUS)
    set(seeds ${A_CORPUS})
  endif()
  add_test(NAME ${target}
           COMMAND ${target} -max_total_time=${A_SECONDS} -rss_limit_mb=2048
                   -timeout=10 ${corpus} ${seeds})
  set_tests_properties(${target} PROPERTIES TIMEOUT 600)
endfunction()

# suite_benchmark(<target> SOURCES ... [LIBS ...] [DRIVES ...])
# A Windows console program in <build>/bench, run by scripts/bench.sh under
# Wine (with --quick from the test command, so it keeps building and running).
function(suite_benchmark target)
  if(NOT SUITE_WINDOWS)
    return()
  endif()
  cmake_parse_arguments(A "" "" "SOURCES;LIBS;DRIVES" ${ARGN})
  suite_manifest_rc(${target} ${target} manifest_rc)
  add_executable(${target} ${A_SOURCES} ${manifest_rc})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bench)
  target_link_libraries(${target} PRIVATE ${A_LIBS})
  string(REPLACE ";" " " drives "${A_DRIVES}")
  file(WRITE ${CMAKE_BINARY_DIR}/bench/${target}.drives "${drives}\n")
endfunction()
