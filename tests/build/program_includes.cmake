# Fails when a program file (common/, timer/, clock/) includes anything but the C++
# standard library, its own folders' headers or the layer's calls (platform/include): no
# Qt, PulseAudio, POSIX or driver header reaches program code, even where the system's
# include path would find it.
# Usage: cmake -DROOT=<source tree> -P program_includes.cmake
cmake_minimum_required(VERSION 3.25)
set(standard
  algorithm any array atomic barrier bit bitset charconv chrono compare complex concepts
  condition_variable coroutine deque exception execution filesystem format forward_list
  fstream functional future initializer_list iomanip ios iosfwd iostream istream iterator
  latch limits list locale map memory memory_resource mutex new numbers numeric optional
  ostream queue random ranges ratio regex scoped_allocator semaphore set shared_mutex
  source_location span sstream stack stdexcept stop_token streambuf string string_view
  syncstream system_error thread tuple type_traits typeindex typeinfo unordered_map
  unordered_set utility valarray variant vector version
  cassert cctype cerrno cfenv cfloat cinttypes climits clocale cmath csetjmp csignal
  cstdarg cstddef cstdint cstdio cstdlib cstring ctime cuchar cwchar cwctype)
set(program_dirs common timer clock)
set(quoted_dirs ${program_dirs} platform/include)

set(faults "")
foreach(dir IN LISTS program_dirs)
  file(GLOB_RECURSE sources "${ROOT}/${dir}/*.cpp" "${ROOT}/${dir}/*.h")
  foreach(source IN LISTS sources)
    file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
        if(NOT CMAKE_MATCH_1 IN_LIST standard)
          list(APPEND faults "${source}: <${CMAKE_MATCH_1}> is not a C++ standard header")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(header "${CMAKE_MATCH_1}")
        set(found FALSE)
        foreach(allowed IN LISTS quoted_dirs)
          # Resolved first, so "../platform/core/x.h" cannot pass as a file of an allowed folder.
          set(candidate "${ROOT}/${allowed}/${header}")
          cmake_path(NORMAL_PATH candidate)
          set(folder "${ROOT}/${allowed}/")
          cmake_path(NORMAL_PATH folder)
          string(FIND "${candidate}" "${folder}" at)
          if(at EQUAL 0 AND EXISTS "${candidate}")
            set(found TRUE)
          endif()
        endforeach()
        if(NOT found)
          list(APPEND faults "${source}: \"${header}\" is not in ${quoted_dirs}")
        endif()
      else()
        list(APPEND faults "${source}: cannot read \"${line}\"")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Program code includes what it must not:\n${text}")
endif()
