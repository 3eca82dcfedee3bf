# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a folder includes a header of a folder it may not depend on.
# Run as: cmake -DROOT=<source root> -P CheckIncludeLayers.cmake
#
# Each layer includes only the layers below it: the machine arithmetic
# under everything, the formula engine and the graphics side by side on it,
# the PNG files on the graphics, the runs on both, the two programs on any
# of those; tests, benchmarks and fuzzers may include anything.
cmake_minimum_required(VERSION 3.25)

set(ALLOWED_base "base")
set(ALLOWED_expr "base;expr")
set(ALLOWED_graphics "base;graphics")
set(ALLOWED_io "base;graphics;io")
set(ALLOWED_render "base;expr;graphics;render")
set(ALLOWED_app "base;expr;graphics;io;render;app")
set(ALLOWED_tools "base;expr;graphics;io;render;tools")
set(ALLOWED_packaging "base;graphics;io;packaging")
set(ANYTHING tests bench fuzz)
set(LAYERS base expr graphics io render app tools packaging)

if(NOT ROOT)
  message(FATAL_ERROR "ROOT is not set")
endif()

set(folders ${LAYERS} ${ANYTHING})
set(violations "")
set(checked 0)
foreach(folder IN LISTS LAYERS)
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    math(EXPR checked "${checked} + 1")
    file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
      # A header named without a folder sits beside the file that includes it.
      if(NOT header MATCHES "/")
        continue()
      endif()
      string(REGEX REPLACE "/.*" "" target "${header}")
      if(NOT target IN_LIST folders)
        list(APPEND violations "${source}: \"${header}\" is in no folder of the project")
      elseif(NOT target IN_LIST ALLOWED_${folder})
        string(REPLACE ";" ", " allowed "${ALLOWED_${folder}}")
        list(APPEND violations "${source}: includes \"${header}\", but ${folder}/ may include only ${allowed}")
      endif()
    endforeach()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no source files found under ${ROOT}")
endif()
if(violations)
  list(JOIN violations "\n" text)
  message(FATAL_ERROR "Includes across the layers:\n${text}")
endif()
message(STATUS "${checked} files include only the layers below them")
