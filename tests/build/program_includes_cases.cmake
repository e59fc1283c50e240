# The include scan itself: a small tree with one program file, its include taken from a
# table, must be refused for every header outside the allowed folders (however it is
# spelt) and accepted for the allowed ones.
# Usage: cmake -DSCAN=<program_includes.cmake> -DSCRATCH=<folder> -P program_includes_cases.cmake
cmake_minimum_required(VERSION 3.25)

set(refused
  "<unistd.h>" "<sys/stat.h>" "<QtWidgets/QWidget>" "<pulse/simple.h>"
  "\"ce_driver.h\"" "\"../platform/core/ce_driver.h\"" "\"../../platform/core/ce_driver.h\""
  "\"/usr/include/unistd.h\"")
set(accepted "<string>" "<cstdint>" "\"windows.h\"" "\"shared.h\"" "\"../common/shared.h\"")

file(REMOVE_RECURSE "${SCRATCH}")
file(WRITE "${SCRATCH}/common/shared.h" "")
file(WRITE "${SCRATCH}/clock/.keep" "")
file(WRITE "${SCRATCH}/platform/include/windows.h" "")
file(WRITE "${SCRATCH}/platform/core/ce_driver.h" "")

set(faults "")
foreach(kind IN ITEMS refused accepted)
  foreach(header IN LISTS ${kind})
    file(WRITE "${SCRATCH}/timer/panel.cpp" "#include ${header}\nint x;\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${SCRATCH} -P ${SCAN}
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(kind STREQUAL "refused")
      string(REGEX REPLACE "[ \t\r\n]+" " " flat "${out}")  # cmake wraps its messages
      string(FIND "${flat}" "panel.cpp: ${header}" named)
      if(result EQUAL 0 OR named EQUAL -1)
        list(APPEND faults "${header} was not refused by name (exit ${result}): ${out}")
      endif()
    elseif(NOT result EQUAL 0)
      list(APPEND faults "${header} was refused: ${out}")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}")
endif()
