# zk_library(<name> SOURCES ... DEPS ...)
#   One static library per source folder; the folder's parent 'src' is on the include path,
#   so headers are included as "platform/text/Like.h", "model/clsRefDes.h", ...
function(zk_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set_property(GLOBAL APPEND PROPERTY ZK_LIBRARIES ${name})
endfunction()

# zk_qt_level(<out> <targets>...)
#   "widgets", "gui" or "core": the highest Qt module that the targets link, followed through
#   their public dependencies.
function(zk_qt_level out)
  set(level core)
  set(queue ${ARGN})
  set(seen "")
  while(queue)
    list(POP_FRONT queue dep)
    if(dep IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${dep})
    if(dep STREQUAL "Qt6::Widgets")
      set(level widgets)
      break()
    elseif(dep STREQUAL "Qt6::Gui")
      set(level gui)
    elseif(TARGET ${dep} AND NOT dep MATCHES "^Qt6::")
      get_target_property(libs ${dep} INTERFACE_LINK_LIBRARIES)
      if(libs)
        list(APPEND queue ${libs})
      endif()
    endif()
  endwhile()
  set(${out} ${level} PARENT_SCOPE)
endfunction()

# zk_test(<name> SOURCES ... DEPS ...)
#   A GoogleTest program; every test case becomes a ctest test, run without a display.
function(zk_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  zk_qt_level(level ${ARG_DEPS})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock zk_testsupport_${level})
  target_compile_options(${name} PRIVATE -include ${CMAKE_SOURCE_DIR}/tests/support/QtPrinters.h)
  target_compile_definitions(${name} PRIVATE
    ZK_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZK_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()

# zk_benchmark(<name> SOURCES ... DEPS ...)
#   A Google Benchmark program, built into bin/ and run by hand (never part of ctest).
function(zk_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/bench ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()

# zk_xvfb_test(<name> [SCREEN <width>x<height>] [WM] [SHARDS <n>] SOURCES ... DEPS ...)
#   A GoogleTest program that needs a real display: run as one ctest test (or n) on a virtual X
#   server (xvfb-run, 96 dpi, 1280 x 900 unless SCREEN says otherwise) with Qt's xcb
#   platform. WM runs it under a window manager (openbox, see
#   tests/support/with-window-manager.sh), which frames and places its windows as a user's
#   desktop does. Left out where xvfb-run, or openbox for WM, is missing.
function(zk_xvfb_test name)
  cmake_parse_arguments(ARG "WM" "SCREEN;SHARDS" "SOURCES;DEPS" ${ARGN})
  if(NOT ARG_SCREEN)
    set(ARG_SCREEN 1280x900)
  endif()
  find_program(ZK_XVFB_RUN xvfb-run)
  if(NOT ZK_XVFB_RUN)
    return()
  endif()
  set(wm)
  if(ARG_WM)
    find_program(ZK_OPENBOX openbox)
    if(NOT ZK_OPENBOX)
      message(STATUS "${name} left out: no openbox (scripts/setup.sh --tests installs it)")
      return()
    endif()
    set(wm ${CMAKE_SOURCE_DIR}/tests/support/with-window-manager.sh)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} Qt6::Widgets GTest::gtest zk_testsupport_widgets)
  target_compile_options(${name} PRIVATE -include ${CMAKE_SOURCE_DIR}/tests/support/QtPrinters.h)
  target_compile_definitions(${name} PRIVATE ZK_SOURCE_DIR="${CMAKE_SOURCE_DIR}" ZK_BINARY_DIR="${CMAKE_BINARY_DIR}")
  # One ctest test runs the whole program, every case waiting for its windows: a busy
  # two-core machine or the sanitizers' build takes several times as long as a quiet one.
  # A program of many cases runs as SHARDS tests of a part each (Google Test's sharding), so
  # that each part stays well inside the timeout and the parts run side by side.
  set(env "QT_QPA_PLATFORM=xcb;QT_FONT_DPI=96")
  set(command ${ZK_XVFB_RUN} -a -s "-screen 0 ${ARG_SCREEN}x24 -dpi 96" ${wm} $<TARGET_FILE:${name}>)
  if(NOT ARG_SHARDS)
    add_test(NAME ${name} COMMAND ${command})
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 600)
    return()
  endif()
  math(EXPR last "${ARG_SHARDS} - 1")
  foreach(shard RANGE ${last})
    math(EXPR number "${shard} + 1")
    add_test(NAME ${name}_${number}of${ARG_SHARDS} COMMAND ${command})
    set_tests_properties(${name}_${number}of${ARG_SHARDS} PROPERTIES
      ENVIRONMENT "${env};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}" TIMEOUT 600)
  endforeach()
endfunction()

# zk_place_once(<target> <made file> <file in the program folder>)
#   A target built with all that copies a file the build made into the program folder only
#   where no file of that name is there. What is there may be the user's or the program's
#   own (a template of the user's, a database edited in "Настройки"), so it is kept as it
#   is, whatever its age and however new the made file; "clean" leaves it too.
function(zk_place_once target made placed)
  add_custom_target(${target} ALL
    COMMAND ${CMAKE_COMMAND} -DMADE=${made} -DPLACED=${placed} -P ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/PlaceOnce.cmake
    DEPENDS ${made}
    VERBATIM)
endfunction()
