# Shared target helpers: warnings, precompiled headers and test executables.

# The headers most of our files include, precompiled once for the whole build. Named one by
# one rather than through the module umbrellas: the umbrellas make a header more than half
# again as large, and every file pays for loading it. QFloat16 is here because QtTest's
# comparisons ask whether a Json converts to it, which needs the complete type.
set(KELVRA_PCH_HEADERS
  <QString> <QStringList> <QByteArray> <QList> <QHash> <QSet> <QVariant>
  <QFloat16> <QObject> <QPointer> <QTimer> <QDateTime> <QDebug> <QUrl> <QDir> <QFile>
  <QRegularExpression> <QElapsedTimer> <QCoreApplication>
  <QWidget> <QApplication> <QPainter> <QPainterPath> <QColor> <QFont> <QFontMetricsF>
  <QMouseEvent> <QKeyEvent> <QLabel> <QVBoxLayout> <QHBoxLayout> <QImage> <QPixmap>
  <nlohmann/json.hpp> <QCoroTask>
  <vector> <string> <optional> <memory> <functional> <cmath> <algorithm> <chrono>)

# One precompiled header for the whole build: it is compiled once, in kelvra_pch, and every
# other target reuses it (REUSE_FROM), so a new library or test folder adds no header build.
# Reuse needs the same flags and the same Qt defines that the headers look at, so every
# target gets the widget defines and the options below, whether it uses widgets or not.
add_library(kelvra_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/pch_host.cpp)
set_target_properties(kelvra_pch PROPERTIES AUTOMOC OFF)

# Sources compile in batches: one translation unit per KELVRA_UNITY_BATCH files of a target,
# so the shared header is loaded, and our own headers parsed, once per batch instead of once
# per file. Two files of one target may then not define the same name at file scope, even in
# an anonymous namespace: give helpers distinct names, or share them through a header.
option(KELVRA_UNITY_BUILD "Compile each target's sources in batches" ON)
set(KELVRA_UNITY_BATCH 8 CACHE STRING "Source files per batch of a unity build")
set(KELVRA_UNITY_FOLDER_MIN 16 CACHE STRING "Fewest sources a folder's subtree needs to batch on its own")
# The product's libraries may batch larger than the tests (empty: KELVRA_UNITY_BATCH): a
# product unit of 32 files at -O1 needs under 1 GB where a test unit of 16 needs 1.7.
set(KELVRA_PRODUCT_UNITY_BATCH "" CACHE STRING "Source files per batch of the product's libraries (empty: KELVRA_UNITY_BATCH)")

# Batches are cut per folder, not along the target's whole sorted list: a file added to one
# folder then moves only that folder's batches (and their ccache entries), not every batch
# after it. A folder whose subtree holds fewer than KELVRA_UNITY_FOLDER_MIN sources joins
# the nearest ancestor that holds enough, so small folders do not each pay a unit's fixed
# cost. Runs at the end of the top-level directory, when every source has been added.
function(_kelvra_unity_groups target)
  set(_batch ${KELVRA_UNITY_BATCH})
  if(KELVRA_PRODUCT_UNITY_BATCH AND NOT target MATCHES "^tst_")
    set(_batch ${KELVRA_PRODUCT_UNITY_BATCH})
  endif()
  get_target_property(_srcdir ${target} SOURCE_DIR)
  get_target_property(_sources ${target} SOURCES)
  set(_files)
  foreach(_s IN LISTS _sources)
    if(NOT _s MATCHES "\\.(cpp|cc|cxx)$" OR _s MATCHES "^\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH _s BASE_DIRECTORY ${_srcdir} NORMALIZE OUTPUT_VARIABLE _abs)
    list(APPEND _files ${_abs})
  endforeach()
  list(SORT _files)
  # Sources per folder subtree, keyed by the folder relative to the target's folder.
  foreach(_f IN LISTS _files)
    cmake_path(RELATIVE_PATH _f BASE_DIRECTORY ${_srcdir} OUTPUT_VARIABLE _rel)
    cmake_path(GET _rel PARENT_PATH _d)
    while(TRUE)
      string(MAKE_C_IDENTIFIER "n_${_d}" _v)
      if(NOT DEFINED ${_v})
        set(${_v} 0)
      endif()
      math(EXPR ${_v} "${${_v}} + 1")
      if(_d STREQUAL "")
        break()
      endif()
      cmake_path(GET _d PARENT_PATH _d)
    endwhile()
  endforeach()
  foreach(_f IN LISTS _files)
    cmake_path(RELATIVE_PATH _f BASE_DIRECTORY ${_srcdir} OUTPUT_VARIABLE _rel)
    cmake_path(GET _rel PARENT_PATH _d)
    string(MAKE_C_IDENTIFIER "n_${_d}" _v)
    while(NOT _d STREQUAL "" AND ${${_v}} LESS KELVRA_UNITY_FOLDER_MIN)
      cmake_path(GET _d PARENT_PATH _d)
      string(MAKE_C_IDENTIFIER "n_${_d}" _v)
    endwhile()
    string(MAKE_C_IDENTIFIER "k_${_d}" _k)
    if(NOT DEFINED ${_k})
      set(${_k} 0)
    endif()
    set(_i ${${_k}})
    math(EXPR ${_k} "${_i} + 1")
    math(EXPR _chunk "${_i} / ${_batch}")
    string(MAKE_C_IDENTIFIER "${_d}" _name)
    set_source_files_properties(${_f} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP "${_name}_${_chunk}")
  endforeach()
endfunction()

# moc reads only our own headers: given the Qt and system include folders too, it
# preprocesses every Qt header a file includes, about thirty times the work, for output that
# differs only in include lines for Qt types, which our sources include themselves.
get_target_property(_kelvra_real_moc Qt6::moc LOCATION)
set(KELVRA_MOC ${CMAKE_BINARY_DIR}/kelvra-moc)
file(CONFIGURE OUTPUT ${KELVRA_MOC} @ONLY CONTENT [=[#!/bin/bash
# Generated by the build: runs moc with only the include folders of this source tree.
args=()
for a in "$@"; do
  if [[ "$a" == -I* && "$a" != -I@PROJECT_SOURCE_DIR@* && "$a" != -I@CMAKE_BINARY_DIR@* ]]; then
    continue
  fi
  args+=("$a")
done
exec "@_kelvra_real_moc@" "${args[@]}"
]=])
file(CHMOD ${KELVRA_MOC} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

function(_kelvra_common_flags target)
  # moc reads only this tree's own headers, never a dependency's output, so a target's moc
  # step need not wait for the libraries it links to be built: without this, every target
  # compiled only after the last of its dependencies had linked, and the tests after app.
  set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${KELVRA_MOC} AUTOGEN_ORIGIN_DEPENDS OFF)
  target_link_libraries(${target} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets QCoro6::Core
    nlohmann_json::nlohmann_json)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # GCC's uninitialised-use analysis follows the optimiser: below -O2 it gives false alarms
  # (a std::optional read behind its own check, QString moves inside std::rotate), so only
  # the -O2 build looks for those.
  if(NOT KELVRA_OPTIMIZATION STREQUAL "-O2")
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
  # A batch includes its sources by absolute path, so __FILE__ (in every QCOMPARE) would
  # hold the clone's folder; written relative, a clone elsewhere compiles the same text.
  target_compile_options(${target} PRIVATE -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
  if(KELVRA_UNITY_BUILD)
    # In a batch every source is an included file, and GCC takes the anonymous-namespace
    # types it uses in a class (coroutine frames holding a lambda among them) for a header's.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
    # The target's name is baked in now; a deferred call reads its variables only when it runs.
    cmake_language(EVAL CODE
      "cmake_language(DEFER DIRECTORY [[${PROJECT_SOURCE_DIR}]] CALL _kelvra_unity_groups [[${target}]])")
  endif()
  if(KELVRA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  target_compile_definitions(${target} PRIVATE QT_NO_KEYWORDS QT_USE_QSTRINGBUILDER)
endfunction()
_kelvra_common_flags(kelvra_pch)
target_precompile_headers(kelvra_pch PRIVATE ${KELVRA_PCH_HEADERS})

# Warnings and the shared precompiled header for every target of ours. GUI is accepted for
# the callers' sake: all targets share the widget header set.
function(kelvra_target_defaults target)
  _kelvra_common_flags(${target})
  target_precompile_headers(${target} REUSE_FROM kelvra_pch)
  # With each moc file compiled in its own source, a target's mocs_compilation unit is
  # empty or nearly so, and loading the shared header would be nearly all its cost.
  get_target_property(_binary_dir ${target} BINARY_DIR)
  set_source_files_properties(${_binary_dir}/${target}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# A platform layer: a static library under platform/<name>, target kelvra_<name>.
function(kelvra_platform_library name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_library(kelvra_${name} STATIC ${ARG_SOURCES})
  add_library(kelvra::${name} ALIAS kelvra_${name})
  target_include_directories(kelvra_${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(kelvra_${name} PUBLIC ${ARG_LIBS})
  if(ARG_GUI)
    kelvra_target_defaults(kelvra_${name} GUI)
  else()
    kelvra_target_defaults(kelvra_${name})
  endif()
endfunction()

# The roots tests/support/test_paths.h resolves at run time: the build tree's, relative to
# the target's output folder, and the source tree's, relative to the build tree's. The
# compile line then holds no absolute path, and a second clone shares cache entries.
function(kelvra_test_paths target)
  get_target_property(_out ${target} RUNTIME_OUTPUT_DIRECTORY)
  if(NOT _out)
    set(_out ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
  endif()
  file(RELATIVE_PATH _build_root ${_out} ${CMAKE_BINARY_DIR})
  file(RELATIVE_PATH _source_root ${CMAKE_BINARY_DIR} ${PROJECT_SOURCE_DIR})
  foreach(_v _build_root _source_root)
    if("${${_v}}" STREQUAL "")
      set(${_v} .)
    endif()
  endforeach()
  target_compile_definitions(${target} PRIVATE
    KELVRA_BUILD_ROOT_REL="${_build_root}" KELVRA_SOURCE_ROOT_REL="${_source_root}")
endfunction()

# The test programs' own sources compile unoptimised: at -O2 a test unit spent about two
# thirds of its time optimising and generating code (GCC's -ftime-report), for code that
# runs once per case and mostly waits on the product libraries, which stay at the build
# type's -O2. Their header build is their own, as unoptimised code cannot load one made at
# -O2 (__OPTIMIZE__ differs): the shared list and QtTest, which nearly every test unit
# includes. QtTest's header looks at QT_NETWORK_LIB, so every test program links QtNetwork
# (nearly all do anyway) and the header is built with it. The harness headers under
# tests/support stay out: in a header every unit loads, their kelvra::test would meet the
# helper namespaces of the same name that some tests define.
set(KELVRA_TEST_OPTIMIZATION -O0 CACHE STRING "Optimisation of the test programs' own sources")
# Empty keeps the build type's -g1. CI builds once and never opens a test in a debugger: at
# -g0 a test unit takes 9-14 % less (the product keeps its -g1, which costs it nothing).
set(KELVRA_TEST_DEBUG "" CACHE STRING "Debug information of the test programs' own sources (empty: the build type's)")
set(KELVRA_TEST_PCH_HEADERS ${KELVRA_PCH_HEADERS} <QTest> <QSignalSpy> <QTemporaryDir>)
add_library(kelvra_test_pch STATIC ${CMAKE_CURRENT_LIST_DIR}/pch_host.cpp)
set_target_properties(kelvra_test_pch PROPERTIES AUTOMOC OFF)
_kelvra_common_flags(kelvra_test_pch)
target_include_directories(kelvra_test_pch PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(kelvra_test_pch PRIVATE Qt6::Test Qt6::Network)
target_compile_options(kelvra_test_pch PRIVATE ${KELVRA_TEST_OPTIMIZATION} ${KELVRA_TEST_DEBUG})
target_precompile_headers(kelvra_test_pch PRIVATE ${KELVRA_TEST_PCH_HEADERS})

# Instrumented builds (scripts/sanitize) run several times slower and scale every test's limit.
set(KELVRA_TEST_TIMEOUT_FACTOR 1 CACHE STRING "Multiplier for every test's time limit")

# One QtTest executable per test folder, run by CTest under the offscreen platform.
# SHARDS n (for a program built on support/multi_test.h) registers it as n CTest tests
# "<name>_shard_k", each running every n-th test class, so that a program whose classes
# together take longer than the budget of one test runs side by side with itself.
# POSTGRES registers the program a second time, as <name>_postgres[_shard_k] (label postgres), with
# KELVRA_TEST_DATABASE=postgresql: its backends then run on a PostgreSQL cluster it starts.
function(kelvra_add_test name)
  cmake_parse_arguments(ARG "POSTGRES" "TIMEOUT;SHARDS" "SOURCES;LIBS" ${ARGN})
  add_executable(tst_${name} ${ARG_SOURCES})
  set_target_properties(tst_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(tst_${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(tst_${name} PRIVATE Qt6::Test Qt6::Network ${ARG_LIBS})
  _kelvra_common_flags(tst_${name})
  target_compile_options(tst_${name} PRIVATE ${KELVRA_TEST_OPTIMIZATION} ${KELVRA_TEST_DEBUG})
  target_precompile_headers(tst_${name} REUSE_FROM kelvra_test_pch)
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/tst_${name}_autogen/mocs_compilation.cpp
    TARGET_DIRECTORY tst_${name} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  kelvra_test_paths(tst_${name})
  set(_tests ${name})
  if(ARG_SHARDS AND ARG_SHARDS GREATER 1)
    set(_tests)
    math(EXPR _last "${ARG_SHARDS} - 1")
    foreach(_k RANGE ${_last})
      add_test(NAME ${name}_shard_${_k} COMMAND tst_${name} -shard ${_k}/${ARG_SHARDS})
      list(APPEND _tests ${name}_shard_${_k})
    endforeach()
  else()
    add_test(NAME ${name} COMMAND tst_${name})
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  math(EXPR ARG_TIMEOUT "${ARG_TIMEOUT} * ${KELVRA_TEST_TIMEOUT_FACTOR}")
  # A hung test function ends in QtTest's watchdog, which names it and prints every thread's
  # stack, well before CTest's limit kills the program with only what it had printed so far.
  math(EXPR _function_ms "${ARG_TIMEOUT} * 1000 / 2")
  math(EXPR _function_cap "120000 * ${KELVRA_TEST_TIMEOUT_FACTOR}")
  if(_function_ms GREATER _function_cap)
    set(_function_ms ${_function_cap})
  endif()
  set(_environment "QT_QPA_PLATFORM=offscreen;QT_FORCE_STDERR_LOGGING=1;QTEST_FUNCTION_TIMEOUT=${_function_ms};KELVRA_WAIT_FACTOR=${KELVRA_TEST_TIMEOUT_FACTOR}")
  set_tests_properties(${_tests} PROPERTIES TIMEOUT ${ARG_TIMEOUT} ENVIRONMENT "${_environment}")
  if(ARG_POSTGRES)
    set(_pg_tests)
    if(ARG_SHARDS AND ARG_SHARDS GREATER 1)
      foreach(_k RANGE ${_last})
        add_test(NAME ${name}_postgres_shard_${_k} COMMAND tst_${name} -shard ${_k}/${ARG_SHARDS})
        list(APPEND _pg_tests ${name}_postgres_shard_${_k})
      endforeach()
    else()
      add_test(NAME ${name}_postgres COMMAND tst_${name})
      set(_pg_tests ${name}_postgres)
    endif()
    set_tests_properties(${_pg_tests} PROPERTIES TIMEOUT ${ARG_TIMEOUT} LABELS postgres
      ENVIRONMENT "${_environment};KELVRA_TEST_DATABASE=postgresql")
  endif()
endfunction()
