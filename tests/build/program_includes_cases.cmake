# The include scan itself: a small tree where one file, its include taken from a table,
# must be refused for every header outside what its place allows (however it is spelt)
# and accepted for the allowed ones. Program code may include the standard library, its
# own folder, the folders below it and platform/include (the shared code neither program,
# a program not the other); a file of the layer what its module's row allows.
# Usage: cmake -DSCAN=<program_includes.cmake> -DMODULES=<module table> -DSCRATCH=<folder>
#              -P program_includes_cases.cmake
cmake_minimum_required(VERSION 3.25)

# file | include
set(refused
  "timer/panel.cpp|<unistd.h>" "timer/panel.cpp|<sys/stat.h>"
  "timer/panel.cpp|<QtWidgets/QWidget>" "timer/panel.cpp|<pulse/simple.h>"
  "timer/panel.cpp|\"ce_driver.h\"" "timer/panel.cpp|\"../platform/core/ce_driver.h\""
  "timer/panel.cpp|\"../../platform/core/ce_driver.h\"" "timer/panel.cpp|\"/usr/include/unistd.h\""
  # the other program, or a program from the shared code
  "timer/panel.cpp|\"clock_ids.h\"" "timer/panel.cpp|\"../clock/clock_ids.h\""
  "common/shared.cpp|\"clock_ids.h\"" "common/shared.cpp|\"../clock/clock_ids.h\""
  # sideways, however the compiler could find it
  "platform/shell/instance_paths.cpp|\"runat_store.h\""
  "platform/shell/instance_paths.cpp|\"../runat/runat_store.h\""
  "platform/shell/instance_paths.cpp|\"runat/runat_store.h\""
  "platform/shell/instance_paths.cpp|<runat_store.h>"
  "platform/drivers/qt/qt_input.cpp|\"script.h\""
  # above the including module
  "platform/shell/instance_paths.cpp|\"../drivers/qt/qt_input.h\""
  "platform/core/timers.cpp|\"ce_device.h\""
  "platform/core/timers.cpp|\"../../common/shared.h\""
  "platform/base/private_files.cpp|\"windows.h\""
  # a file in no row of the table
  "platform/stray/stray.cpp|<string>")
set(accepted
  "timer/panel.cpp|<string>" "timer/panel.cpp|<cstdint>" "timer/panel.cpp|\"windows.h\""
  "timer/panel.cpp|\"shared.h\"" "timer/panel.cpp|\"../common/shared.h\""
  "platform/shell/instance_paths.cpp|\"private_files.h\""
  "platform/shell/instance_paths.cpp|\"ce_device.h\""
  "platform/shell/instance_paths.cpp|<ce_driver.h>"
  "platform/shell/instance_paths.cpp|\"../ce_modules.h\""
  "platform/shell/instance_paths.cpp|\"windows.h\""
  "platform/shell/instance_paths.cpp|<sys/stat.h>"
  "platform/runat/runat_store.cpp|\"ce_instance.h\""
  "platform/core/timers.cpp|\"wm_internal.h\"")

file(REMOVE_RECURSE "${SCRATCH}")
foreach(header common/shared.h clock/clock_ids.h platform/include/windows.h platform/core/ce_driver.h
               platform/core/wm_internal.h platform/base/private_files.h
               platform/device/ce_device.h platform/shell/ce_instance.h
               platform/runat/runat_store.h platform/drivers/qt/qt_input.h
               platform/drivers/headless/script.h platform/ce_modules.h)
  file(WRITE "${SCRATCH}/${header}" "")
endforeach()

set(faults "")
foreach(kind IN ITEMS refused accepted)
  foreach(case IN LISTS ${kind})
    string(REPLACE "|" ";" case "${case}")
    list(GET case 0 file)
    list(GET case 1 header)
    file(WRITE "${SCRATCH}/${file}" "#include ${header}\nint x;\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${SCRATCH} -DMODULES=${MODULES} -P ${SCAN}
                    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    file(REMOVE "${SCRATCH}/${file}")
    get_filename_component(name "${file}" NAME)
    if(kind STREQUAL "refused")
      set(reason "${name}: ${header}")
      if(file MATCHES "^platform/stray/")
        set(reason "${name}: in no row")
      endif()
      string(REGEX REPLACE "[ \t\r\n]+" " " flat "${out}")  # cmake wraps its messages
      string(FIND "${flat}" "${reason}" named)
      if(result EQUAL 0 OR named EQUAL -1)
        list(APPEND faults "${file}: ${header} was not refused by name (exit ${result}): ${out}")
      endif()
    elseif(NOT result EQUAL 0)
      list(APPEND faults "${file}: ${header} was refused: ${out}")
    endif()
  endforeach()
endforeach()

file(REMOVE_RECURSE "${SCRATCH}")

if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "${text}")
endif()
