# The installation settings file "Installation.cfg" beside the program: the
# initial calibration password and the master and service passwords, each only
# in its salted one-way form.
#
# No plain password passes through the source, the cache or the build tree:
# - by default the build writes the stored forms the source keeps
#   (cmake/DefaultInstallation.cfg);
# - an installer's own passwords are read by the generator from the file that
#   QIREL_PASSWORDS_FILE names, where it lies (three "Key=password" lines).
#   Only its path reaches the cache; the file is read when Installation.cfg is
#   written (at the first build, and again when the path changes), so it may
#   be deleted after the build.
set(QIREL_PASSWORDS_FILE "" CACHE FILEPATH
    "File with the installation's own passwords in plain text, read by the build (delete it afterwards); empty: the default passwords")

# Passwords were once build options: one given that way is dropped from the
# cache at once, never used.
foreach(old QIREL_INITIAL_PASSWORD QIREL_MASTER_PASSWORD QIREL_SERVICE_PASSWORD)
  if(DEFINED ${old} OR DEFINED CACHE{${old}})
    unset(${old} CACHE)
    unset(${old})
    message(WARNING "${old} is no build option: it was removed from the cache and not used. "
                    "Give the installation's passwords in a file named by QIREL_PASSWORDS_FILE (README).")
  endif()
endforeach()
# The plain copy older builds kept of them.
file(REMOVE ${CMAKE_BINARY_DIR}/installation_passwords.txt)

if(NOT TARGET qirel_installation_settings)
  add_executable(qirel_installation_settings
    ${CMAKE_CURRENT_LIST_DIR}/../src/core/install/make_installation_settings.cpp)
  target_link_libraries(qirel_installation_settings PRIVATE qirel_core)
  set_target_properties(qirel_installation_settings PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
endif()

set(QIREL_INSTALLATION_FILE ${CMAKE_BINARY_DIR}/Installation.cfg)
set(QIREL_DEFAULT_INSTALLATION ${CMAKE_CURRENT_LIST_DIR}/DefaultInstallation.cfg)
if(QIREL_PASSWORDS_FILE)
  get_filename_component(passwords_file "${QIREL_PASSWORDS_FILE}" ABSOLUTE)
  set(installation_source "passwords file ${passwords_file}")
  set(installation_command $<TARGET_FILE:qirel_installation_settings> ${passwords_file})
  set(installation_depends)
else()
  set(installation_source "default passwords")
  set(installation_command $<TARGET_FILE:qirel_installation_settings> --stored ${QIREL_DEFAULT_INSTALLATION})
  set(installation_depends ${QIREL_DEFAULT_INSTALLATION})
endif()
# Where the passwords come from (never the passwords): the file is written
# again when this changes. The passwords file itself is no dependency, so a
# build after it was deleted keeps the Installation.cfg made from it; the
# generator is named through $<TARGET_FILE:...>, which makes it built first
# without writing the file again whenever it is rebuilt.
set(QIREL_INSTALLATION_SOURCE ${CMAKE_BINARY_DIR}/installation_source.txt)
file(CONFIGURE OUTPUT ${QIREL_INSTALLATION_SOURCE} CONTENT "${installation_source}\n")
add_custom_command(OUTPUT ${QIREL_INSTALLATION_FILE}
  COMMAND ${installation_command} ${QIREL_INSTALLATION_FILE}
  DEPENDS ${QIREL_INSTALLATION_SOURCE} ${installation_depends}
  COMMENT "Writing the installation settings file (${installation_source})"
  VERBATIM)
add_custom_target(qirel_installation_file ALL DEPENDS ${QIREL_INSTALLATION_FILE})
if(TARGET test_core)
  add_dependencies(test_core qirel_installation_settings qirel_installation_file)
endif()
# The window tests start the program itself beside its installation settings.
if(TARGET test_mainwindow_ui)
  add_dependencies(test_mainwindow_ui qirel qirel_installation_file)
endif()
