# The layers of the tree, checked on every #include (cmake -DROOT=<tree> -P):
#
#   platform/  platform/ only (and SDL2, SDL2_image, libpng, libjpeg, OpenAL, POSIX)
#   engine/    platform/ and engine/ (and zlib, vorbisfile)
#   world/     engine/ and world/ (and ODE); not platform/, which would skip a floor
#   shell/     engine/, world/ and shell/; not platform/
#   main/      every layer: the entry point is the one place that sees them all
#
# Nothing includes a floor above its own. SDL, OpenAL and the picture
# libraries' headers stand only in platform/ and main/ (tools/, the data
# generator, is no layer and is not checked). A library counts as a header of the floor that builds on it: zlib
# and vorbisfile the engine's, ODE the world's (the world's own headers speak
# in ODE's types, so the shell may use them as it uses the world).
#
# Tests, benchmarks and fuzz targets may include the layers they test:
# tests/<layer>/ that layer and the floors below it (tests/shell runs the whole
# program, so main/ too), and only the tests of platform/ may include SDL,
# OpenAL or the picture libraries. A test helper counts as the floor of its
# folder (tests/engine/x.h is the engine's), one in tests/support/ as the
# highest floor it includes.
# Benchmarks, fuzz targets and the tests of tools/ may include any layer.
#
# Fails naming every offending file and include.

cmake_minimum_required(VERSION 3.25)

set(floor_names platform engine world shell main "tools, bench or fuzz")
set(floor_platform 0)
set(floor_engine 1)
set(floor_world 2)
set(floor_shell 3)
set(floor_main 4)
set(floor_tools 5)  # above every layer: tools/, bench/, fuzz/
set(floor_bench 5)
set(floor_fuzz 5)

file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${ROOT}
  ${ROOT}/platform/* ${ROOT}/engine/* ${ROOT}/world/* ${ROOT}/shell/* ${ROOT}/main/*
  ${ROOT}/tests/* ${ROOT}/bench/* ${ROOT}/fuzz/*)
list(FILTER files INCLUDE REGEX "\\.(c|cc|cpp|h|hpp|inl)$")
list(FILTER files EXCLUDE REGEX "^fuzz/corpus/")

set(include_regex "^[ \t]*#[ \t]*include[ \t]*[<\"][^>\"]+[>\"]")

# The floor of a library header (<name>), -1 for one of no floor, or "SDL" for
# SDL and OpenAL.
function(library_floor name out)
  if(name MATCHES "^(SDL[^/]*\\.h|SDL2/.*|AL/.*|al\\.h|alc\\.h|efx\\.h|png\\.h|pngconf\\.h|jpeglib\\.h|jerror\\.h)$")
    set(${out} SDL PARENT_SCOPE)
  elseif(name MATCHES "^(zlib\\.h|vorbis/.*|ogg/.*)$")
    set(${out} 1 PARENT_SCOPE)
  elseif(name MATCHES "^ode/")
    set(${out} 2 PARENT_SCOPE)
  else()
    set(${out} -1 PARENT_SCOPE)
  endif()
endfunction()

# The floor of a quoted include `name`: a layer's header, a test helper, a
# support helper (by the floor found for it), or -1 for a header beside the
# including file.
function(quoted_floor name out)
  if(name MATCHES "^tests/(.*)$")
    set(name ${CMAKE_MATCH_1})
  endif()
  string(REGEX MATCH "^[^/]+" first "${name}")
  if(first STREQUAL "support")
    if(DEFINED support_floor_${name})
      set(${out} ${support_floor_${name}} PARENT_SCOPE)
    else()
      set(${out} -1 PARENT_SCOPE)
    endif()
  elseif(DEFINED floor_${first} AND NOT name STREQUAL first)
    set(${out} ${floor_${first}} PARENT_SCOPE)
  else()
    set(${out} -1 PARENT_SCOPE)
  endif()
endfunction()

# The floor of every header in tests/support/: the highest it includes (SDL
# and OpenAL count as platform/). Helpers including helpers settle in a few rounds.
file(GLOB_RECURSE support_files LIST_DIRECTORIES false RELATIVE ${ROOT}/tests ${ROOT}/tests/support/*)
foreach(f IN LISTS support_files)
  set(support_floor_${f} -1)
endforeach()
foreach(round RANGE 3)
  foreach(f IN LISTS support_files)
    file(STRINGS ${ROOT}/tests/${f} lines REGEX "${include_regex}")
    set(level ${support_floor_${f}})
    foreach(line IN LISTS lines)
      string(REGEX MATCH "[<\"][^>\"]+[>\"]" target "${line}")
      string(LENGTH "${target}" n)
      math(EXPR n "${n} - 2")
      string(SUBSTRING "${target}" 1 ${n} name)
      if(target MATCHES "^<")
        library_floor("${name}" m)
        if(m STREQUAL "SDL")
          set(m 0)
        endif()
      else()
        quoted_floor("${name}" m)
      endif()
      if(m GREATER level)
        set(level ${m})
      endif()
    endforeach()
    set(support_floor_${f} ${level})
  endforeach()
endforeach()

set(bad "")
set(seen_layers "")
foreach(f IN LISTS files)
  # What the file may include: the highest floor, whether platform/ is out of
  # reach (a floor skipped), whether SDL and OpenAL are allowed.
  set(skip_forbidden OFF)
  set(sdl_allowed OFF)
  if(f MATCHES "^(platform|engine|world|shell|main)/")
    set(who ${CMAKE_MATCH_1})
    list(APPEND seen_layers ${who})
    set(ceiling ${floor_${who}})
    if(who STREQUAL "world" OR who STREQUAL "shell")
      set(skip_forbidden ON)
    endif()
    if(who STREQUAL "platform" OR who STREQUAL "main")
      set(sdl_allowed ON)
    endif()
    set(what "${who}/ may not include a floor above its own")
  elseif(f MATCHES "^tests/(platform|engine|world)/")
    set(ceiling ${floor_${CMAKE_MATCH_1}})
    set(what "the tests of ${CMAKE_MATCH_1}/ may not include a floor above the one they test")
    if(CMAKE_MATCH_1 STREQUAL "platform")
      set(sdl_allowed ON)
    endif()
  elseif(f MATCHES "^tests/shell/")
    set(ceiling ${floor_main})
    set(what "the tests of shell/ may not include a floor above the program's")
  else()
    set(ceiling ${floor_tools})
    set(what "")  # nothing stands above them
  endif()

  file(STRINGS ${ROOT}/${f} lines REGEX "${include_regex}")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "[<\"][^>\"]+[>\"]" target "${line}")
    string(LENGTH "${target}" n)
    math(EXPR n "${n} - 2")
    string(SUBSTRING "${target}" 1 ${n} name)
    set(why "")
    if(target MATCHES "^<")
      library_floor("${name}" m)
      if(m STREQUAL "SDL")
        if(NOT sdl_allowed)
          set(why "SDL and OpenAL belong to platform/ alone")
        endif()
        set(m -1)
      endif()
    else()
      quoted_floor("${name}" m)
    endif()
    if(why STREQUAL "" AND m GREATER ceiling)
      list(GET floor_names ${m} above)
      set(why "${what} (${above})")
    elseif(why STREQUAL "" AND skip_forbidden AND m EQUAL 0)
      set(why "${who}/ may not reach platform/ past the engine (a floor skipped)")
    endif()
    if(NOT why STREQUAL "")
      string(STRIP "${line}" line)
      list(APPEND bad "${f}: ${line}: ${why}")
    endif()
  endforeach()
endforeach()

# A check that found no layer checked nothing.
foreach(layer platform engine world shell main)
  if(NOT layer IN_LIST seen_layers)
    message(FATAL_ERROR "no source found in ${ROOT}/${layer}/: is ROOT the tree?")
  endif()
endforeach()

if(bad)
  list(JOIN bad "\n  " msg)
  message(FATAL_ERROR "includes against the layers:\n  ${msg}")
endif()
list(LENGTH files count)
message(STATUS "layers clean (${count} files)")
