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

function(_kelvra_common_flags target)
  target_link_libraries(${target} PRIVATE Qt6::Core Qt6::Gui Qt6::Widgets QCoro6::Core
    nlohmann_json::nlohmann_json)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  # A batch includes its sources by absolute path, so __FILE__ (in every QCOMPARE) would
  # hold the clone's folder; written relative, a clone elsewhere compiles the same text.
  target_compile_options(${target} PRIVATE -fmacro-prefix-map=${PROJECT_SOURCE_DIR}/=)
  if(KELVRA_UNITY_BUILD)
    # In a batch every source is an included file, and GCC takes the anonymous-namespace
    # types it uses in a class (coroutine frames holding a lambda among them) for a header's.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON
      UNITY_BUILD_BATCH_SIZE ${KELVRA_UNITY_BATCH})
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

# One QtTest executable per test folder, run by CTest under the offscreen platform.
function(kelvra_add_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(tst_${name} ${ARG_SOURCES})
  set_target_properties(tst_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(tst_${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(tst_${name} PRIVATE Qt6::Test ${ARG_LIBS})
  kelvra_target_defaults(tst_${name} GUI)
  kelvra_test_paths(tst_${name})
  add_test(NAME ${name} COMMAND tst_${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ARG_TIMEOUT}
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;QT_FORCE_STDERR_LOGGING=1")
endfunction()
