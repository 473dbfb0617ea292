# Helpers that keep the folder layout and the targets in step: a folder's sources are picked up
# by globbing, so adding a file to a folder needs no edit here.

# The precompiled header is made with the Qt modules of the layer without widgets, the smallest set
# any target uses: the compiler refuses it where a module macro it was made with is missing, while
# the macros of further modules (widgets, printing) appear in none of its headers.
set(VARTO_PCH_QT_LIBS Qt6::Core Qt6::Gui Qt6::Network)

# The narrow set of Qt headers that nearly every file includes; precompiled once (in the target
# varto_pch) and used by every library, program and benchmark.
set(VARTO_PCH_HEADERS
  <QString> <QStringList> <QList> <QByteArray> <QHash> <QMap> <QDate> <QDateTime> <QVariant>
  <QDir> <QFile> <QFileInfo> <functional> <memory> <optional> <vector> <string>)

# The one target that builds the precompiled header. The compiler takes a precompiled header only
# where the macros it mentions are defined as when it was made; the project's own definitions
# (VARTO_*) appear in no Qt header, so every target may share it.
function(varto_pch_target)
  set(src ${CMAKE_BINARY_DIR}/varto_pch.cpp)
  if(NOT EXISTS ${src})
    file(WRITE ${src} "// builds the project's precompiled header\n")
  endif()
  add_library(varto_pch OBJECT ${src})
  target_link_libraries(varto_pch PUBLIC ${VARTO_PCH_QT_LIBS})
  target_precompile_headers(varto_pch PRIVATE ${VARTO_PCH_HEADERS})
endfunction()

function(varto_sources out folder)
  file(GLOB srcs CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

function(varto_common_setup target)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_precompile_headers(${target} REUSE_FROM varto_pch)
endfunction()

# One object library per folder; returns the object library's name in <out> (empty when the folder
# holds no sources yet).
function(varto_object_library out target folder)
  varto_sources(srcs ${folder})
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  if(NOT srcs)
    set(${out} "" PARENT_SCOPE)
    return()
  endif()
  varto_sources(all ${folder})
  add_library(${target} OBJECT ${all})
  varto_common_setup(${target})
  target_link_libraries(${target} PUBLIC ${ARGN})
  set(${out} ${target} PARENT_SCOPE)
endfunction()

# A static library made of one object library per folder.
function(varto_folder_library target)
  cmake_parse_arguments(A "" "" "FOLDERS;LIBS" ${ARGN})
  set(objs)
  foreach(folder ${A_FOLDERS})
    string(REPLACE "/" "_" name "${target}_${folder}")
    varto_object_library(obj ${name} ${folder} ${A_LIBS})
    if(obj)
      list(APPEND objs ${obj})
    endif()
  endforeach()
  if(NOT objs)
    file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp "// nothing here yet\n")
    add_library(${target} STATIC ${CMAKE_CURRENT_BINARY_DIR}/${target}_empty.cpp)
  else()
    add_library(${target} STATIC)
    foreach(obj ${objs})
      target_sources(${target} PRIVATE $<TARGET_OBJECTS:${obj}>)
    endforeach()
  endif()
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${A_LIBS})
endfunction()

# A program: the executable of a deliverable, named as the system names it.
function(varto_program target)
  cmake_parse_arguments(A "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${target} ${A_SOURCES})
  varto_common_setup(${target})
  target_link_libraries(${target} PRIVATE ${A_LIBS})
endfunction()

# A side program of its own folder: every source of the folder but main.cpp makes the library
# <target>_core (its work and windows, which the tests link through the global property
# VARTO_TOOL_LIBS), and main.cpp the program (which the tests run: VARTO_TOOL_PROGRAMS).
function(varto_side_program target)
  set(core ${target}_core)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  add_library(${core} STATIC ${srcs})
  varto_common_setup(${core})
  target_link_libraries(${core} PUBLIC vartolib)
  varto_program(${target} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp LIBS ${core})
  set_property(GLOBAL APPEND PROPERTY VARTO_TOOL_LIBS ${core})
  set_property(GLOBAL APPEND PROPERTY VARTO_TOOL_PROGRAMS ${target})
endfunction()
