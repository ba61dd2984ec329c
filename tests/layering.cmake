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
# of level 5 may not include each other either, except through the request
# seams named below; a lower room tells a higher one what happened through
# signals. An include that breaks this fails the test with the file and the
# header.
set(levels
  platform=0 core/base=1 core/help=2 core/info=2 core/pickers=2 core/settings=2
  documents=3 commands=4 dialogs=5 media=5 sidepanel=5 sitetools=5 shell=6 app=7)

# The headers through which two rooms of level 5 ask each other for a window.
set(seams dialogs/PictureRequests.h media/PictureSeams.h)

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

file(GLOB_RECURSE files RELATIVE ${SRC} ${SRC}/*.h ${SRC}/*.cpp)
set(bad "")
foreach(rel ${files})
  room_of("${rel}" from)
  level_of("${from}" from_level)
  if(from_level STREQUAL "")
    list(APPEND bad "${rel}: lies in no known room")
    continue()
  endif()
  file(STRINGS ${SRC}/${rel} lines REGEX "^[ \t]*#[ \t]*include[ \t]+\"[^\"]*/")
  foreach(line ${lines})
    string(REGEX REPLACE ".*\"([^\"]*)\".*" "\\1" inc "${line}")
    room_of("${inc}" to)
    level_of("${to}" to_level)
    if(to_level STREQUAL "" OR to STREQUAL from)
      continue()
    endif()
    set(wrong FALSE)
    if(to_level GREATER from_level)
      set(wrong TRUE)
    elseif(to_level EQUAL from_level AND from_level EQUAL 5 AND NOT inc IN_LIST seams)
      set(wrong TRUE)
    endif()
    if(wrong)
      list(APPEND bad "${rel} -> ${inc}")
    endif()
  endforeach()
endforeach()

if(bad)
  list(JOIN bad "\n" text)
  message(FATAL_ERROR "Includes that reach above their room:\n${text}")
endif()
