# The layer's modules and what each may use: the one table both checks read. A module
# may include the headers of, and link the targets of, itself, the modules in its last
# column, the calls (api) and the file rules (base); nothing sideways, nothing above it.
# The link check runs when the build is configured (ce_check_module_links); the include
# scan is the test build.program_includes (tests/build/program_includes.cmake).
#
# Paths are under platform/; a file belongs to the row with its longest matching path.
function(ce_module_table out)
  set(rows
    # module         | folders and files                         | targets                         | may use
    "api             | include                                   | ce_api                          | -"
    "base            | base                                      | ce_base                         | -"
    "zone_rules      | time/zone_rules.h time/zone_rules.cpp time/zone_file.h time/zone_file.cpp | ce_zone_rules | -"
    "core            | core                                      | ce_core                         | zone_rules"
    "time            | time                                      | ce_time ce_calendar             | core zone_rules"
    "device          | device                                    | ce_device                       | core"
    "registry        | registry                                  | ce_registry                     | core"
    "audio           | audio                                     | ce_audio ce_alarm_tones         | core device entries"
    "shell           | shell                                     | ce_shell ce_instance_channel ce_bus_ahead | core device entries"
    # The service and its client speak the instances' records and socket exchange (shell).
    "runat           | runat                                     | ce_runat_store ce_runat_client quorlane-runat | core time zone_rules shell entries"
    "qt_driver       | drivers/qt                                | ce_driver_qt                    | core time zone_rules device registry entries"
    "headless_driver | drivers/headless                          | ce_headless_script ce_driver_headless | core time zone_rules device registry entries"
    # The declarations of every module's entry functions, which the modules define.
    "entries         | ce_modules.h                              | -                               | core"
    # The program's start assembles them all.
    "start           | run_program.cpp entry.cpp program_entry.h | ce_platform                     | *"
  )
  set(${out} "${rows}" PARENT_SCOPE)
endfunction()

# Reads the table into CE_MODULES (the names), CE_MODULE_<name>_PATHS, _TARGETS and
# _USES (api and base added; "*" for every module), and CE_MODULE_OF_<target>.
macro(ce_read_module_table)
  ce_module_table(_ce_rows)
  set(CE_MODULES "")
  foreach(_ce_row IN LISTS _ce_rows)
    string(REPLACE "|" ";" _ce_cells "${_ce_row}")
    list(GET _ce_cells 0 _ce_name)
    string(STRIP "${_ce_name}" _ce_name)
    list(APPEND CE_MODULES ${_ce_name})
    list(GET _ce_cells 1 _ce_paths)
    list(GET _ce_cells 2 _ce_targets)
    list(GET _ce_cells 3 _ce_uses)
    foreach(_ce_part IN ITEMS paths targets uses)
      string(STRIP "${_ce_${_ce_part}}" _ce_${_ce_part})
      string(REGEX REPLACE "[ \t]+" ";" _ce_${_ce_part} "${_ce_${_ce_part}}")
      list(REMOVE_ITEM _ce_${_ce_part} "-")
    endforeach()
    set(CE_MODULE_${_ce_name}_PATHS ${_ce_paths})
    set(CE_MODULE_${_ce_name}_TARGETS ${_ce_targets})
    if(NOT _ce_name MATCHES "^(api|base)$")
      list(APPEND _ce_uses api base)
    endif()
    set(CE_MODULE_${_ce_name}_USES ${_ce_name} ${_ce_uses})
    foreach(_ce_target IN LISTS _ce_targets)
      set(CE_MODULE_OF_${_ce_target} ${_ce_name})
    endforeach()
  endforeach()
endmacro()

# Sets `out` to the module of `file` (a path under `platform`), empty when no row has it.
function(ce_module_of_file platform file out)
  file(RELATIVE_PATH relative "${platform}" "${file}")
  set(best "")
  set(best_length -1)
  foreach(module IN LISTS CE_MODULES)
    foreach(path IN LISTS CE_MODULE_${module}_PATHS)
      string(LENGTH "${path}" length)
      string(FIND "${relative}" "${path}/" at)
      if((relative STREQUAL path OR at EQUAL 0) AND length GREATER best_length)
        set(best ${module})
        set(best_length ${length})
      endif()
    endforeach()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# True in `out` when module `from` may use module `to`.
function(ce_module_may_use from to out)
  set(allowed ${CE_MODULE_${from}_USES})
  if(to IN_LIST allowed OR "*" IN_LIST allowed)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(_ce_targets_below directory out)
  get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(children DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
  foreach(child IN LISTS children)
    _ce_targets_below("${child}" below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Fails the configuration when a module's target links a module its row does not allow,
# when a folder's CMakeLists links another folder's target, when a target made under
# `platform` is in no row, or when a row names a target that is not made.
function(ce_check_module_links platform)
  ce_read_module_table()
  set(faults "")
  _ce_targets_below("${CMAKE_SOURCE_DIR}" everything)
  foreach(target IN LISTS everything)
    get_target_property(folder ${target} SOURCE_DIR)
    string(FIND "${folder}/" "${platform}/" at)
    if(at EQUAL 0 AND NOT DEFINED CE_MODULE_OF_${target})
      list(APPEND faults "${target} (made in ${folder}) is in no row of the module table")
    endif()
  endforeach()
  foreach(module IN LISTS CE_MODULES)
    foreach(target IN LISTS CE_MODULE_${module}_TARGETS)
      if(NOT TARGET ${target})
        list(APPEND faults "the module table names ${target}, which is not made")
        continue()
      endif()
      get_target_property(links ${target} LINK_LIBRARIES)
      get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
      foreach(link IN LISTS links interface)
        if(link MATCHES "^::@")
          list(APPEND faults "${target}: linked from another folder's CMakeLists")
          continue()
        endif()
        string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
        if(DEFINED CE_MODULE_OF_${link})
          ce_module_may_use(${module} ${CE_MODULE_OF_${link}} allowed)
          if(NOT allowed)
            list(APPEND faults "${target} (${module}) links ${link} (${CE_MODULE_OF_${link}})")
          endif()
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(faults)
    list(REMOVE_DUPLICATES faults)
    list(JOIN faults "\n  " text)
    message(FATAL_ERROR "The layer's modules link what platform/module_dependencies.cmake "
                        "does not allow:\n  ${text}")
  endif()
endfunction()
