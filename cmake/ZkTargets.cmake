# zk_library(<name> SOURCES ... DEPS ...)
#   One static library per source folder; the folder's parent 'src' is on the include path,
#   so headers are included as "platform/text/Like.h", "model/clsRefDes.h", ...
function(zk_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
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
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} benchmark::benchmark)
endfunction()
