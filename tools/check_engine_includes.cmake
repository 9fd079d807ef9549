# cmake -DDIR=<folder> -P check_engine_includes.cmake
# Fails when a file under DIR includes anything but another file under DIR, a header of the
# C++ standard library or one of the compiler's vector intrinsics.
cmake_minimum_required(VERSION 3.25)
set(standard_headers
    algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv cfloat charconv
    chrono cinttypes climits clocale cmath compare complex concepts condition_variable coroutine
    csetjmp csignal cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype
    deque exception execution filesystem format forward_list fstream functional future
    initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map
    memory memory_resource mutex new numbers numeric optional ostream queue random ranges ratio
    regex scoped_allocator semaphore set shared_mutex source_location span sstream stack
    stdexcept stop_token streambuf string string_view syncstream system_error thread tuple
    type_traits typeindex typeinfo unordered_map unordered_set utility valarray variant vector
    version)
# The compiler's own headers of processor vector instructions: no platform, no library.
set(intrinsic_headers emmintrin.h immintrin.h)

if(NOT DEFINED DIR)
  message(FATAL_ERROR "usage: cmake -DDIR=<folder> -P check_engine_includes.cmake")
endif()
get_filename_component(root "${DIR}" REALPATH)
file(GLOB_RECURSE files "${root}/*.h" "${root}/*.cpp")
set(faults 0)
foreach(file IN LISTS files)
  get_filename_component(here "${file}" DIRECTORY)
  file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "include[ \t]*<([^>]+)>")
      if(NOT CMAKE_MATCH_1 IN_LIST standard_headers AND NOT CMAKE_MATCH_1 IN_LIST intrinsic_headers)
        message(SEND_ERROR "${file}: includes <${CMAKE_MATCH_1}>, which is not standard C++")
        math(EXPR faults "${faults} + 1")
      endif()
    elseif(line MATCHES "include[ \t]*\"([^\"]+)\"")
      get_filename_component(target "${here}/${CMAKE_MATCH_1}" REALPATH)
      string(FIND "${target}" "${root}/" at)
      if(NOT at EQUAL 0 OR NOT EXISTS "${target}")
        message(SEND_ERROR "${file}: includes \"${CMAKE_MATCH_1}\", which is not part of ${root}")
        math(EXPR faults "${faults} + 1")
      endif()
    else()
      message(SEND_ERROR "${file}: an include that names no file: ${line}")
      math(EXPR faults "${faults} + 1")
    endif()
  endforeach()
endforeach()
if(faults GREATER 0)
  message(FATAL_ERROR "${faults} include(s) reach outside ${root}")
endif()
