# The link check of the layer's modules: a small project makes every target the module
# table names, adds one link from a table of cases (in the folder the case says), and
# must fail to configure, naming the fault, for each refused link and configure for each
# accepted one.
# Usage: cmake -DMODULES=<module table> -DSCRATCH=<folder> -P module_links_cases.cmake
cmake_minimum_required(VERSION 3.25)

# folder the line is in | the line | what the refusal says (empty: accepted)
set(cases
  ".|target_link_libraries(ce_shell PUBLIC ce_runat_store)|ce_shell (shell) links ce_runat_store (runat)"
  ".|target_link_libraries(ce_registry PUBLIC ce_runat_store)|ce_registry (registry) links ce_runat_store"
  ".|target_link_libraries(ce_core PRIVATE ce_time)|ce_core (core) links ce_time (time)"
  ".|target_link_libraries(ce_driver_qt PUBLIC ce_driver_headless)|ce_driver_qt (qt_driver) links ce_driver_headless"
  ".|target_link_libraries(ce_base PUBLIC ce_core)|ce_base (base) links ce_core"
  "platform/runat|target_link_libraries(ce_shell PUBLIC ce_base)|ce_shell: linked from another folder"
  "platform/stray|add_library(ce_stray STATIC \${EMPTY})|ce_stray (made in"
  ".|target_link_libraries(ce_shell PUBLIC ce_base ce_core ce_device)|"
  ".|target_link_libraries(ce_runat_client PUBLIC ce_instance_channel ce_runat_store)|"
  ".|target_link_libraries(ce_audio PRIVATE ce_alarm_tones ce_api)|"
  ".|target_link_libraries(ce_platform PRIVATE ce_driver_qt ce_runat_client)|")

file(REMOVE_RECURSE "${SCRATCH}")
file(WRITE "${SCRATCH}/empty.c" "")
set(faults "")
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 folder)
  list(GET fields 1 line)
  list(LENGTH fields count)
  set(refusal "")
  if(count GREATER 2)
    list(GET fields 2 refusal)
  endif()
  file(REMOVE_RECURSE "${SCRATCH}/source")
  set(subfolder "")
  if(NOT folder STREQUAL ".")
    file(WRITE "${SCRATCH}/source/${folder}/CMakeLists.txt" "${line}\n")
    set(subfolder "add_subdirectory(${folder})")
  endif()
  file(WRITE "${SCRATCH}/source/CMakeLists.txt" "
cmake_minimum_required(VERSION 3.25)
project(module_links C)
include(\"${MODULES}\")
set(EMPTY \"${SCRATCH}/empty.c\")
ce_read_module_table()
foreach(module IN LISTS CE_MODULES)
  foreach(target IN LISTS CE_MODULE_\${module}_TARGETS)
    add_library(\${target} STATIC \${EMPTY})
  endforeach()
endforeach()
${subfolder}
")
  if(folder STREQUAL ".")
    file(APPEND "${SCRATCH}/source/CMakeLists.txt" "${line}\n")
  endif()
  file(APPEND "${SCRATCH}/source/CMakeLists.txt"
       "ce_check_module_links(\"\${PROJECT_SOURCE_DIR}/platform\")\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -S ${SCRATCH}/source -B ${SCRATCH}/build
                  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REGEX REPLACE "[ \t\r\n]+" " " flat "${out}")  # cmake wraps its messages
  if(refusal)
    string(FIND "${flat}" "${refusal}" named)
    if(result EQUAL 0 OR named EQUAL -1)
      list(APPEND faults "${folder}: ${line} was not refused as \"${refusal}\" (exit ${result}): ${out}")
    endif()
  elseif(NOT result EQUAL 0)
    list(APPEND faults "${folder}: ${line} was refused: ${out}")
  endif()
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}")
endif()
