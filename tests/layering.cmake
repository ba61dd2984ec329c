cmake_minimum_required(VERSION 3.25)

# Dependencies point one way. The rooms, lowest first:
#   0 platform
#   1 core/base
#   2 core/help, core/info, core/pickers, core/settings
#   3 documents
#   4 commands
#   5 dialogs, media, sidepanel, sitetools
#   6 shell (the main window, start-up: the one room that may know every subsystem)
#   7 app
# A file may include headers of its own room and of rooms below it. The rooms
# of level 5 may not include each other either, except through the hooks
# structs named below; the rooms of another level may include each other only
# where that makes no circle, so each level keeps an order of its own. A
# lower room tells a higher one what happened through signals. Every form of
# include counts: "room/X.h", "../room/X.h" (found beside the file first, as
# the compiler does) and <room/X.h>. An include that breaks this fails the
# build, and the test, with the file and the header.
set(levels
  platform=0 core/base=1 core/help=2 core/info=2 core/pickers=2 core/settings=2
  documents=3 commands=4 dialogs=5 media=5 sidepanel=5 sitetools=5 shell=6 app=7)

# The hooks structs through which a room of level 5 asks another of its level.
set(seams dialogs/DialogHooks.h media/MediaHooks.h sidepanel/SidePanelHooks.h)

# The events objects, each with the one room that tells through it: a room
# above connects to its signals, and only the owner emits them (a call of a
# signal through instance() anywhere else is an emit).
set(events DocumentEvents=documents)

function(room_of path out)
  if(path MATCHES "^core/([^/]+)/")
    set(${out} "core/${CMAKE_MATCH_1}" PARENT_SCOPE)
  elseif(path MATCHES "^([^/]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

function(level_of room out)
  set(${out} "" PARENT_SCOPE)
  foreach(entry ${levels})
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 name)
    if(name STREQUAL room)
      list(GET pair 1 value)
      set(${out} ${value} PARENT_SCOPE)
    endif()
  endforeach()
endfunction()

# The header an include names, relative to src, as the compiler finds it: a
# quoted name beside the including file first, then under src (the one
# include folder of the program's own headers). Empty when it is no header
# of src (Qt's, the system's).
function(header_of file delimiter name out)
  set(${out} "" PARENT_SCOPE)
  get_filename_component(dir "${file}" DIRECTORY)
  set(candidates "")
  if(delimiter STREQUAL "\"")
    list(APPEND candidates "${SRC}/${dir}/${name}")
  endif()
  list(APPEND candidates "${SRC}/${name}")
  foreach(candidate ${candidates})
    cmake_path(NORMAL_PATH candidate)
    if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
      file(RELATIVE_PATH rel "${SRC}" "${candidate}")
      if(NOT rel MATCHES "^\\.\\./")
        set(${out} "${rel}" PARENT_SCOPE)
      endif()
      return()
    endif()
  endforeach()
endfunction()

file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
set(bad "")
set(edges "")
foreach(rel ${files})
  room_of("${rel}" from)
  level_of("${from}" from_level)
  if(from_level STREQUAL "")
    list(APPEND bad "${rel}: lies in no known room")
    continue()
  endif()
  foreach(entry ${events})
    string(REPLACE "=" ";" pair "${entry}")
    list(GET pair 0 object)
    list(GET pair 1 owner)
    if(NOT from STREQUAL owner)
      file(STRINGS ${SRC}/${rel} emits REGEX "${object}::instance\\(\\)[ \t]*\\.[ \t]*[A-Za-z_]+[ \t]*\\(")
      foreach(line ${emits})
        string(STRIP "${line}" line)
        list(APPEND bad "${rel}: ${line} (only ${owner} tells through ${object})")
      endforeach()
    endif()
  endforeach()
  file(STRINGS ${SRC}/${rel} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line ${lines})
    if(NOT line MATCHES "include[ \t]*([\"<])([^\">]+)[\">]")
      continue()
    endif()
    set(written "${CMAKE_MATCH_2}")
    header_of("${rel}" "${CMAKE_MATCH_1}" "${written}" inc)
    if(inc STREQUAL "")
      continue()
    endif()
    room_of("${inc}" to)
    level_of("${to}" to_level)
    if(to_level STREQUAL "" OR to STREQUAL from)
      continue()
    endif()
    set(shown "${rel} -> ${written}")
    if(NOT inc STREQUAL written)
      string(APPEND shown " (${inc})")
    endif()
    if(to_level GREATER from_level)
      list(APPEND bad "${shown}")
    elseif(to_level EQUAL from_level)
      if(from_level EQUAL 5)
        if(NOT inc IN_LIST seams)
          list(APPEND bad "${shown}")
        endif()
      else()
        string(MAKE_C_IDENTIFIER "${from}>${to}" edge)
        if(NOT DEFINED seen_${edge})
          set(seen_${edge} "")
          list(APPEND edges "${from}>${to}")
        endif()
        list(APPEND seen_${edge} "${shown}")
      endif()
    endif()
  endforeach()
endforeach()

# Which room of a level reaches which, over any number of sideways includes.
set(reach ${edges})
set(grown TRUE)
while(grown)
  set(grown FALSE)
  foreach(first ${reach})
    string(REPLACE ">" ";" pair "${first}")
    list(GET pair 0 a)
    list(GET pair 1 b)
    foreach(second ${reach})
      string(REPLACE ">" ";" pair "${second}")
      list(GET pair 0 c)
      list(GET pair 1 d)
      if(b STREQUAL c AND NOT "${a}>${d}" IN_LIST reach)
        list(APPEND reach "${a}>${d}")
        set(grown TRUE)
      endif()
    endforeach()
  endforeach()
endwhile()
# An include from a to b lies on a circle when b reaches a again.
foreach(edge ${edges})
  string(REPLACE ">" ";" pair "${edge}")
  list(GET pair 0 a)
  list(GET pair 1 b)
  if("${b}>${a}" IN_LIST reach)
    string(MAKE_C_IDENTIFIER "${edge}" id)
    foreach(shown ${seen_${id}})
      list(APPEND bad "${shown} (a circle: ${b} reaches ${a} again)")
    endforeach()
  endif()
endforeach()

if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "Includes that reach above their room, or sideways round a circle, and events told by a room that does not own them:\n${text}")
endif()
