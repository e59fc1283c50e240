# Run by `cmake --install` (and cpack): writes the login autostart entry of the run-at-time
# service for the prefix chosen at install time, so both the entry's place and its Exec
# follow `--prefix` and DESTDIR. A /usr install keeps its entry in /etc, as the file
# hierarchy wants; any other prefix keeps it inside the prefix.
# In: AUTOSTART_TEMPLATE, AUTOSTART_SCRATCH (a scratch folder), BINDIR, SYSCONFDIR.
if(IS_ABSOLUTE "${SYSCONFDIR}")
  set(etc "${SYSCONFDIR}")
elseif(CMAKE_INSTALL_PREFIX STREQUAL "/usr")
  set(etc "/etc")
else()
  set(etc "${CMAKE_INSTALL_PREFIX}/${SYSCONFDIR}")
endif()
if(IS_ABSOLUTE "${BINDIR}")
  set(SERVICE_EXECUTABLE "${BINDIR}/quorlane-runat")
else()
  set(SERVICE_EXECUTABLE "${CMAKE_INSTALL_PREFIX}/${BINDIR}/quorlane-runat")
endif()
# One scratch folder per destination: installs to different places may run at once.
string(MD5 destination "$ENV{DESTDIR}${etc}")
set(entry "${AUTOSTART_SCRATCH}/${destination}/quorlane-runat.desktop")
configure_file("${AUTOSTART_TEMPLATE}" "${entry}" @ONLY)
file(INSTALL DESTINATION "${etc}/xdg/autostart" TYPE FILE PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
     FILES "${entry}")
