# Fails when an include runs against the layers (run by ctest as IncludeLayers):
#   platform/      includes nothing of lib/, core/, shell/, the work areas, reports/ or tools/;
#   platform/base, os, db, office and scan (the part without widgets) include neither platform/ui
#                  nor platform/report, nor Qt's widget or printing modules;
#   lib/           includes nothing of core/, shell/, the work areas, reports/ or tools/;
#   platform/scan  (the scanner library, over libsane) is reached only by the scanner program;
#   a work area    reaches another work area only through that area's one public header
#                  <area>/<area>.h.
# cmake -DSOURCE_DIR=<source root> -P include_layers.cmake

set(areas students enrolment payments accounting teachers exams books settings lists)
set(above_lib core shell reports tools ${areas})
set(above_platform lib ${above_lib})
set(widget_free base os db office scan)

set(violations "")

# Every "#include" of the C++ files under a folder: the including files in <out>_files and the
# included names in <out>_names, pair by pair.
function(includes_of folder out)
  file(GLOB_RECURSE files LIST_DIRECTORIES false ${SOURCE_DIR}/${folder}/*.h ${SOURCE_DIR}/${folder}/*.cpp)
  set(including "")
  set(included "")
  foreach(f ${files})
    file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*)[>\"].*$" "\\1" name "${line}")
      list(APPEND including "${rel}")
      list(APPEND included "${name}")
    endforeach()
  endforeach()
  set(${out}_files "${including}" PARENT_SCOPE)
  set(${out}_names "${included}" PARENT_SCOPE)
endfunction()

function(forbid folder)
  cmake_parse_arguments(A "" "" "PREFIXES" ${ARGN})
  includes_of(${folder} inc)
  foreach(file name IN ZIP_LISTS inc_files inc_names)
    foreach(prefix ${A_PREFIXES})
      string(LENGTH "${prefix}" n)
      string(SUBSTRING "${name}" 0 ${n} head)
      if(head STREQUAL prefix)
        list(APPEND violations "${file} includes ${name}")
      endif()
    endforeach()
  endforeach()
  set(violations "${violations}" PARENT_SCOPE)
endfunction()

list(TRANSFORM above_platform APPEND "/" OUTPUT_VARIABLE prefixes)
forbid(platform PREFIXES ${prefixes})

foreach(sub ${widget_free})
  forbid(platform/${sub} PREFIXES platform/ui/ platform/report/ QtWidgets/ QtPrintSupport/)
endforeach()

list(TRANSFORM above_lib APPEND "/" OUTPUT_VARIABLE prefixes)
forbid(lib PREFIXES ${prefixes})

foreach(folder platform/base platform/os platform/db platform/office platform/ui platform/report lib core shell
        reports ${areas})
  forbid(${folder} PREFIXES platform/scan/)
endforeach()

foreach(area ${areas})
  includes_of(${area} inc)
  foreach(file name IN ZIP_LISTS inc_files inc_names)
    foreach(other ${areas})
      if(NOT other STREQUAL area AND name MATCHES "^${other}/" AND NOT name STREQUAL "${other}/${other}.h")
        list(APPEND violations "${file} includes ${name} (another area: only ${other}/${other}.h)")
      endif()
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n  " text)
  message(FATAL_ERROR "Includes against the layers:\n  ${text}")
endif()
message(STATUS "Includes follow the layers")
