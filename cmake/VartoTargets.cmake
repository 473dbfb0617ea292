# Helpers that keep the folder layout and the targets in step: a folder's sources are picked up
# by globbing, so adding a file to a folder needs no edit here.

# The narrow set of Qt headers that nearly every file includes; precompiled once per target.
set(VARTO_PCH_HEADERS
  <QString> <QStringList> <QList> <QByteArray> <QHash> <QMap> <QDate> <QDateTime> <QVariant>
  <QDir> <QFile> <QFileInfo> <functional> <memory> <optional> <vector> <string>)

function(varto_sources out folder)
  file(GLOB srcs CONFIGURE_DEPENDS
    ${CMAKE_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_SOURCE_DIR}/${folder}/*.h)
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

function(varto_common_setup target)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_precompile_headers(${target} PRIVATE ${VARTO_PCH_HEADERS})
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
