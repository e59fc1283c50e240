# The programs' icons as the build makes them from our drawings (data/icons), through
# icon_render (data/CMakeLists.txt): the PNG files of the icon theme, and the window's
# sizes carried in each program's executable.

# The sizes a window manager shows of a window's icon (title bar, task list, switcher),
# which each program carries so that no start reads an image file for them.
set(PROGRAM_WINDOW_ICON_SIZES 16 32 48 64)

# Sets `out` to the drawing of `program`'s icon at `size` pixels: icons/NAME-SIZE.svg for
# a size too small for the large drawing's lines, drawn on its own pixel grid so that it
# stays sharp, else icons/NAME.svg.
function(program_icon_drawing program size out)
  set(drawing ${PROJECT_SOURCE_DIR}/data/icons/${program}-${size}.svg)
  if(NOT EXISTS ${drawing})
    set(drawing ${PROJECT_SOURCE_DIR}/data/icons/${program}.svg)
  endif()
  set(${out} ${drawing} PARENT_SCOPE)
endfunction()

# Compiles into `target` a source defining `symbol`, the IconImageSet of `program`'s icon
# at the window's sizes, rendered from its drawings when they change.
function(add_program_icon_images target program symbol)
  set(source ${CMAKE_CURRENT_BINARY_DIR}/${program}_icon_images.cpp)
  set(arguments)
  set(drawings)
  foreach(size IN LISTS PROGRAM_WINDOW_ICON_SIZES)
    program_icon_drawing(${program} ${size} drawing)
    list(APPEND arguments ${drawing} ${size})
    list(APPEND drawings ${drawing})
  endforeach()
  list(REMOVE_DUPLICATES drawings)
  add_custom_command(OUTPUT ${source}
    COMMAND icon_render --images ${symbol} ${source} ${arguments}
    DEPENDS icon_render ${drawings}
    COMMENT "Rendering ${program}'s window icon into the program" VERBATIM)
  target_sources(${target} PRIVATE ${source})
endfunction()
