# cmake -DCLANG_FORMAT=<program> -DROOT=<repository> -P check_format.cmake
# Fails when a C++ file of the repository differs from what clang-format makes of it.
cmake_minimum_required(VERSION 3.25)
set(folders engine modes mouse music platform screens shell tests tools)
set(files)
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE found "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
  list(APPEND files ${found})
endforeach()
list(FILTER files EXCLUDE REGEX "/fixtures/")
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run --Werror --style=file ${files}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "clang-format would change the files above; run clang-format -i on them")
endif()
