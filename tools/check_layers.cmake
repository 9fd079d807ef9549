# cmake -DROOT=<source tree> -P check_layers.cmake
# Fails when a file of a layer includes a header of a layer that it may not use. The table below is
# the layer diagram of docs/architecture.md, each folder with every folder it may use, directly
# or further along; a folder may always include its own headers. An include "..." is looked for
# beside the including file first, then from the top of the tree. The game layers (engine,
# screens, modes) include no header of the system but the C++ standard library's and the
# compiler's vector intrinsics.
cmake_minimum_required(VERSION 3.25)

# Most specific first: a file belongs to the first folder whose path begins its own.
set(layers
    platform/sdl
    platform/web
    platform/headless
    platform/desktop
    platform/hosting
    platform
    engine
    mouse
    music
    screens
    modes
    shell
    tools/lab
    tools/icongen
    tools/fontgen)
set(uses_engine)
set(uses_platform)
set(uses_platform/desktop platform)
set(uses_platform/hosting platform)
set(uses_platform/sdl platform platform/hosting platform/desktop)
set(uses_platform/headless platform platform/hosting platform/desktop)
set(uses_platform/web platform platform/hosting)
set(uses_mouse platform)
set(uses_music platform)
set(uses_screens mouse music platform engine)
set(uses_modes screens mouse music platform engine)
set(uses_shell
    modes
    screens
    mouse
    music
    platform
    platform/desktop
    platform/sdl
    platform/headless
    platform/web
    engine)
set(uses_tools/lab engine platform platform/desktop)
set(uses_tools/icongen screens mouse music platform platform/desktop platform/headless engine)
set(uses_tools/fontgen)
set(game_layers engine screens modes)

include(${CMAKE_CURRENT_LIST_DIR}/standard_headers.cmake)

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P check_layers.cmake")
endif()
get_filename_component(root "${ROOT}" REALPATH)

# The layer of a path relative to the root, or nothing.
function(layer_of path out)
  foreach(layer IN LISTS layers)
    string(FIND "${path}/" "${layer}/" at)
    if(at EQUAL 0)
      set(${out} "${layer}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

set(faults 0)
set(edges)
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE files "${root}/${layer}/*.h" "${root}/${layer}/*.cpp")
  foreach(file IN LISTS files)
    file(RELATIVE_PATH relative "${root}" "${file}")
    layer_of("${relative}" own)
    if(NOT own STREQUAL layer)
      continue()  # a file of a more specific folder, checked with it
    endif()
    get_filename_component(here "${file}" DIRECTORY)
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(line MATCHES "include[ \t]*<([^>]+)>")
        if(layer IN_LIST game_layers AND NOT CMAKE_MATCH_1 IN_LIST standard_headers
           AND NOT CMAKE_MATCH_1 IN_LIST intrinsic_headers)
          message(SEND_ERROR "${relative}: includes <${CMAKE_MATCH_1}>, which is not standard C++")
          math(EXPR faults "${faults} + 1")
        endif()
        continue()
      endif()
      if(NOT line MATCHES "include[ \t]*\"([^\"]+)\"")
        # A header named by a macro (as FreeType's are) is a system header.
        if(layer IN_LIST game_layers)
          message(SEND_ERROR "${relative}: an include that names no file: ${line}")
          math(EXPR faults "${faults} + 1")
        endif()
        continue()
      endif()
      set(name "${CMAKE_MATCH_1}")
      get_filename_component(target "${here}/${name}" REALPATH)
      if(NOT EXISTS "${target}")
        get_filename_component(target "${root}/${name}" REALPATH)
      endif()
      string(FIND "${target}" "${root}/" at)
      if(NOT at EQUAL 0 OR NOT EXISTS "${target}")
        message(SEND_ERROR "${relative}: includes \"${name}\", which is no file of the tree")
        math(EXPR faults "${faults} + 1")
        continue()
      endif()
      file(RELATIVE_PATH used "${root}" "${target}")
      layer_of("${used}" used_layer)
      if(used_layer STREQUAL layer)
        continue()
      endif()
      if(NOT used_layer OR NOT used_layer IN_LIST uses_${layer})
        if(NOT used_layer)
          set(used_layer "a folder of no layer")
        endif()
        message(SEND_ERROR "${relative}: includes \"${name}\" of ${used_layer}, "
                           "which ${layer} may not use")
        math(EXPR faults "${faults} + 1")
        continue()
      endif()
      list(APPEND edges "${layer} -> ${used_layer}")
    endforeach()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) cross the layers")
endif()
list(REMOVE_DUPLICATES edges)
list(SORT edges)
list(LENGTH edges count)
string(REPLACE ";" "\n  " shown "${edges}")
message(STATUS "The layers keep to their ${count} edges:\n  ${shown}")
