# Precompiled headers (QIREL_PCH; CI and the sanitizer build turn it on).
#
# The standard, GoogleTest, Qt Widgets and Qt Test headers are compiled once
# per build into a precompiled header that every test program (and, for the
# Qt headers, every window library) reuses: in a unity build each target is a
# single unit, so a header of its own per target would save nothing; one
# shared by all targets of a kind is read once for all of them. The targets
# that share one must compile with the same flags (the compiler refuses a
# header made with others, and CMake makes that an error with -Winvalid-pch
# under -Werror): the test programs all take QIREL_TEST_CODE_FLAGS, the
# window libraries the build's own flags. The fuzz targets share one of the
# standard headers and their helpers' (fuzz/CMakeLists.txt).
#
# A developer's build keeps it off: ccache does not cache compiles that use
# a precompiled header.
option(QIREL_PCH "Precompile the standard, GoogleTest and Qt headers once for the targets that share them" OFF)

set(QIREL_PCH_STD <algorithm> <array> <chrono> <cmath> <cstdint> <cstdlib> <cstring> <filesystem>
    <fstream> <functional> <limits> <map> <memory> <optional> <set> <sstream> <string>
    <string_view> <utility> <vector>)
set(QIREL_PCH_QT <QApplication> <QCheckBox> <QComboBox> <QDialog> <QLabel> <QLineEdit>
    <QMessageBox> <QPainter> <QPushButton> <QRadioButton> <QString> <QTimer> <QWidget>)

# A target that owns the precompiled header `name`: an empty unit with the
# headers `headers`, linked with `links` for their include folders and
# definitions, compiled with `options`.
function(qirel_pch_owner name headers links options definitions)
  set(anchor ${CMAKE_BINARY_DIR}/pch/${name}.cpp)
  if(NOT EXISTS ${anchor})
    file(WRITE ${anchor} "// The unit that makes the shared precompiled header ${name}.\n")
  endif()
  add_library(${name} OBJECT ${anchor})
  target_link_libraries(${name} PRIVATE ${links})
  target_compile_options(${name} PRIVATE ${options} -fPIC)
  target_compile_definitions(${name} PRIVATE ${definitions})
  target_precompile_headers(${name} PRIVATE ${headers})
endfunction()

# Makes `target` use the shared precompiled header `owner` (when QIREL_PCH
# is on); the owner is made at the first use, with `headers`, `links`,
# `options` and `definitions` as above (the target's own must be the same
# or add to them).
function(qirel_use_pch target owner headers links options definitions)
  if(NOT QIREL_PCH)
    return()
  endif()
  if(NOT TARGET ${owner})
    qirel_pch_owner(${owner} "${headers}" "${links}" "${options}" "${definitions}")
  endif()
  target_precompile_headers(${target} REUSE_FROM ${owner})
  # Qt's targets give -fPIC to whatever links them: every target of a shared
  # header (and its owner) takes it, whether it links Qt or not.
  target_compile_options(${target} PRIVATE -fPIC)
endfunction()
