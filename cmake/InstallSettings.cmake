# The installation settings file "Installation.cfg" beside the program: the
# initial calibration password and the master and service passwords, each only
# in its salted one-way form. The plain values are build options; they reach
# the generator through a file in the build folder that only its owner can
# read, never through a command line.
set(QIREL_INITIAL_PASSWORD "9527" CACHE STRING
    "Initial calibration password of a new settings file (empty: none)")
set(QIREL_MASTER_PASSWORD "qorvix" CACHE STRING
    "Master password of the calibration dialogs (empty: none)")
set(QIREL_SERVICE_PASSWORD "qorvixn" CACHE STRING
    "Service password of the machine settings dialog (empty: none)")
mark_as_advanced(QIREL_INITIAL_PASSWORD QIREL_MASTER_PASSWORD QIREL_SERVICE_PASSWORD)

add_executable(qirel_installation_settings
  ${CMAKE_CURRENT_SOURCE_DIR}/src/core/install/make_installation_settings.cpp)
target_link_libraries(qirel_installation_settings PRIVATE qirel_core)
set_target_properties(qirel_installation_settings PROPERTIES
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

set(QIREL_PASSWORDS_INPUT ${CMAKE_BINARY_DIR}/installation_passwords.txt)
configure_file(${CMAKE_CURRENT_SOURCE_DIR}/cmake/InstallationPasswords.in ${QIREL_PASSWORDS_INPUT}
  @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE)

set(QIREL_INSTALLATION_FILE ${CMAKE_BINARY_DIR}/Installation.cfg)
add_custom_command(OUTPUT ${QIREL_INSTALLATION_FILE}
  COMMAND qirel_installation_settings ${QIREL_PASSWORDS_INPUT} ${QIREL_INSTALLATION_FILE}
  DEPENDS ${QIREL_PASSWORDS_INPUT}
          ${CMAKE_CURRENT_SOURCE_DIR}/src/core/install/make_installation_settings.cpp
          ${CMAKE_CURRENT_SOURCE_DIR}/src/core/password.cpp
  COMMENT "Writing the installation settings file"
  VERBATIM)
add_custom_target(qirel_installation_file ALL DEPENDS ${QIREL_INSTALLATION_FILE})
if(TARGET test_core)
  add_dependencies(test_core qirel_installation_settings qirel_installation_file)
endif()
# The window tests start the program itself beside its installation settings.
if(TARGET test_mainwindow_ui)
  add_dependencies(test_mainwindow_ui qirel qirel_installation_file)
endif()
