# Fails when a program file (common/, timer/, clock/) includes anything but the C++
# standard library, the headers of its own folder and of the folders below it, or the
# layer's calls (platform/include): no Qt, PulseAudio, POSIX or driver header reaches
# program code, even where the system's include path would find it. The shared code sees
# neither program (each hands it a description at start), and a program not the other.
# Fails too when a file of the layer includes a header of a module its row of
# platform/module_dependencies.cmake does not allow (sideways or above it), or is in no row.
# Usage: cmake -DROOT=<source tree> [-DMODULES=<module table>] -P program_includes.cmake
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
set(below_common platform/include)
set(below_timer common platform/include)
set(below_clock common platform/include)

set(faults "")
foreach(dir IN LISTS program_dirs)
  set(quoted_dirs ${dir} ${below_${dir}})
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

# The layer: each include is resolved as the compiler could find it (beside the file, or
# from any of the layer's folders, since each module's folder is on some include path)
# and checked against the including file's row.
if(NOT MODULES)
  set(MODULES "${ROOT}/platform/module_dependencies.cmake")
endif()
include("${MODULES}")
ce_read_module_table()
set(platform "${ROOT}/platform")
file(GLOB_RECURSE layer_files "${platform}/*.cpp" "${platform}/*.h")
set(layer_folders "${platform}")
foreach(file IN LISTS layer_files)
  get_filename_component(folder "${file}" DIRECTORY)
  list(APPEND layer_folders "${folder}")
endforeach()
list(REMOVE_DUPLICATES layer_folders)

foreach(source IN LISTS layer_files)
  ce_module_of_file("${platform}" "${source}" module)
  if(NOT module)
    list(APPEND faults "${source}: in no row of the module table")
    continue()
  endif()
  get_filename_component(source_folder "${source}" DIRECTORY)
  file(STRINGS "${source}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      set(header "${CMAKE_MATCH_1}")
      set(spelt "<${header}>")
      set(folders ${layer_folders})
    elseif(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(header "${CMAKE_MATCH_1}")
      set(spelt "\"${header}\"")
      set(beside "${header}")
      cmake_path(ABSOLUTE_PATH beside BASE_DIRECTORY "${source_folder}" NORMALIZE)
      if(EXISTS "${beside}")
        set(folders "${source_folder}")  # found beside the file: nothing else is searched
      else()
        set(folders ${layer_folders})
      endif()
    else()
      list(APPEND faults "${source}: cannot read \"${line}\"")
      continue()
    endif()
    foreach(folder IN LISTS folders)
      set(candidate "${header}")
      cmake_path(ABSOLUTE_PATH candidate BASE_DIRECTORY "${folder}" NORMALIZE)
      if(NOT EXISTS "${candidate}" OR IS_DIRECTORY "${candidate}")
        continue()
      endif()
      string(FIND "${candidate}" "${platform}/" in_layer)
      string(FIND "${candidate}" "${ROOT}/" in_tree)
      if(in_layer EQUAL 0)
        ce_module_of_file("${platform}" "${candidate}" used)
        if(used)
          ce_module_may_use(${module} ${used} allowed)
          if(NOT allowed)
            list(APPEND faults "${source}: ${spelt} is of ${used}, which ${module} may not use")
          endif()
        endif()
      elseif(in_tree EQUAL 0)
        list(APPEND faults "${source}: ${spelt} is program code, above the layer")
      endif()
    endforeach()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES faults)

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "Code includes what it must not:\n${text}")
endif()
