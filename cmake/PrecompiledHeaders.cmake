# Precompiled headers: nearly every source includes Qt's headers (and the
# tests GoogleTest's), which cost more to read than the source itself. Each
# family of targets below shares one precompiled header, made once by the
# first target of the family and reused by the others (their compile flags
# match: every Qt target is built -fPIC, and the sanitizers are global).
# GCC uses a header only where every macro defined when it was made is defined
# alike: the first target of a family defines none of its own, and Qt Test's
# targets (QT_TESTCASE_BUILDDIR, their folder) share only within a folder.
# -Winvalid-pch warns where GCC cannot use one.
#
# The sources see the precompiled headers whether they include them or not;
# a tree built with TREEWEIGH_PRECOMPILE_HEADERS=OFF (scripts/test.sh's
# 32-bit tree) keeps showing a missing #include.
#
# They save a quarter of the compile time, but each family's header is made
# before any source of the family compiles, and meanwhile the other cores
# wait: on a machine of few cores the saving wins (the release tree on 2
# cores: 233 s against 307 s; 4 cores: 123 s against 156 s; 7 cores: 85 s
# against 92 s), on one of many the waiting does (15 cores: 61 s against
# 49 s). So they are on by default where the machine that configures has
# at most 8 cores.
cmake_host_system_information(RESULT treeweigh_cores QUERY NUMBER_OF_LOGICAL_CORES)
if(treeweigh_cores GREATER 8)
  set(treeweigh_pch_default OFF)
else()
  set(treeweigh_pch_default ON)
endif()
option(TREEWEIGH_PRECOMPILE_HEADERS "Precompile the Qt, standard and GoogleTest headers most sources include"
  ${treeweigh_pch_default})

if(TREEWEIGH_PRECOMPILE_HEADERS)
  add_compile_options(-Winvalid-pch)
  # ccache caches compiles that use a precompiled header only with these.
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache" AND NOT DEFINED ENV{CCACHE_SLOPPINESS})
    set(CMAKE_CXX_COMPILER_LAUNCHER env
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
endif()

set(treeweigh_pch_core
  <algorithm> <array> <cstdint> <functional> <memory> <optional> <string> <string_view> <vector>
  <QByteArray> <QDir> <QFile> <QFileInfo> <QObject> <QString> <QStringList>)
set(treeweigh_pch_gui ${treeweigh_pch_core}
  <QFont> <QGuiApplication> <QImage> <QPainter> <QSize>)
set(treeweigh_pch_widgets ${treeweigh_pch_gui}
  <QApplication> <QLabel> <QMenu> <QMessageBox> <QScrollBar> <QTimer> <QWidget>)
set(treeweigh_pch_test_core ${treeweigh_pch_core} <gtest/gtest.h>)
set(treeweigh_pch_test_widgets ${treeweigh_pch_widgets} <gtest/gtest.h>)

# treeweigh_precompile_headers(FAMILY TARGET...): core (Qt Core), gui,
# widgets, test_core (GoogleTest and Qt Core), test_widgets (GoogleTest and Qt
# Widgets, for tests/window).
# The first target named for a family makes its header, the rest reuse it.
function(treeweigh_precompile_headers family)
  if(NOT TREEWEIGH_PRECOMPILE_HEADERS)
    return()
  endif()
  get_property(maker GLOBAL PROPERTY treeweigh_pch_maker_${family})
  foreach(target IN LISTS ARGN)
    if(maker)
      target_precompile_headers(${target} REUSE_FROM ${maker})
    else()
      target_precompile_headers(${target} PRIVATE ${treeweigh_pch_${family}})
      set(maker ${target})
      set_property(GLOBAL PROPERTY treeweigh_pch_maker_${family} ${target})
    endif()
  endforeach()
endfunction()
