# The program's libraries and the rules of their layers.
#
# Each subsystem folder src/<name>/ is one library of plain C++ logic,
# qirel_<name>, and its ui/ folder one library of Qt windows on top of it,
# qirel_<name>_ui. Their files are found by globbing, so a new file needs no
# edit here; a subsystem whose folder holds no file yet gets its library when
# its first file arrives (on the next configure).
#
# Each library compiles against an include folder of its own that shows only
# the subsystems it may use: an include of a subsystem outside its layers
# fails to compile. qirel_check_layers() then fails the configure step when
# the libraries link against their layers: core linking any other subsystem,
# a logic library linking Qt, or a library linking one that is not among its
# layers.

# The subsystems in the order they build on each other, and what the logic of
# each may use. Windows of a subsystem (qirel_<name>_ui) may use those of the
# same subsystems.
set(QIREL_SUBSYSTEMS core graph analysis machine calibration report tools mainwindow)
set(QIREL_LAYERS_core "")
set(QIREL_LAYERS_graph core)
# The result analysis draws its yield lines and point marks on the curve
# display's surfaces; the curve display knows the analysis only through the
# overlay and manual yield interfaces it declares.
set(QIREL_LAYERS_analysis core graph)
set(QIREL_LAYERS_machine core)
set(QIREL_LAYERS_calibration core machine)
set(QIREL_LAYERS_report core analysis graph)
set(QIREL_LAYERS_tools core analysis graph)
set(QIREL_LAYERS_mainwindow core analysis graph machine calibration report tools)

# Qt modules the windows of a subsystem use besides Widgets (the printer is a
# surface of the curve display).
set(QIREL_QT_machine Qt6::SerialPort)
set(QIREL_QT_graph Qt6::PrintSupport)
set(QIREL_QT_report Qt6::PrintSupport)
set(QIREL_QT_mainwindow Qt6::SerialPort Qt6::PrintSupport)

# An include folder in the build tree that shows the folders `subsystems`
# (links to src/<name>) and nothing else; its path in `out`.
function(qirel_include_root name subsystems src_dir out)
  set(root ${CMAKE_BINARY_DIR}/layers/${name})
  file(MAKE_DIRECTORY ${root})
  file(GLOB shown_before LIST_DIRECTORIES true RELATIVE ${root} ${root}/*)
  foreach(old ${shown_before})
    if(NOT old IN_LIST subsystems)
      file(REMOVE ${root}/${old})
    endif()
  endforeach()
  foreach(sub ${subsystems})
    if(NOT EXISTS ${root}/${sub})
      file(CREATE_LINK ${src_dir}/${sub} ${root}/${sub} SYMBOLIC)
    endif()
  endforeach()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

# Adds the libraries of every subsystem that has files under `src_dir`.
# Sets QIREL_LOGIC_TARGETS and QIREL_UI_TARGETS in the caller's scope.
function(qirel_add_subsystems src_dir)
  set(logic_targets)
  set(ui_targets)
  foreach(sub ${QIREL_SUBSYSTEMS})
    file(GLOB logic CONFIGURE_DEPENDS ${src_dir}/${sub}/*.cpp)
    file(GLOB ui CONFIGURE_DEPENDS ${src_dir}/${sub}/ui/*.cpp ${src_dir}/${sub}/ui/*.h)
    set(layers)
    foreach(dep ${QIREL_LAYERS_${sub}})
      if(TARGET qirel_${dep})
        list(APPEND layers ${dep})
      endif()
    endforeach()
    if(logic)
      add_library(qirel_${sub} STATIC ${logic})
      qirel_include_root(qirel_${sub} "${layers};${sub}" ${src_dir} root)
      target_include_directories(qirel_${sub} PUBLIC ${root})
      foreach(dep ${layers})
        target_link_libraries(qirel_${sub} PUBLIC qirel_${dep})
      endforeach()
      set_property(TARGET qirel_${sub} PROPERTY QIREL_LAYERS "${layers}")
      list(APPEND logic_targets qirel_${sub})
    endif()
    list(FILTER ui INCLUDE REGEX "\\.cpp$|\\.h$")
    set(ui_cpp ${ui})
    list(FILTER ui_cpp INCLUDE REGEX "\\.cpp$")
    if(ui_cpp)
      add_library(qirel_${sub}_ui STATIC ${ui})
      set_target_properties(qirel_${sub}_ui PROPERTIES AUTOMOC ON AUTORCC ON)
      set(shown ${layers})
      if(TARGET qirel_${sub})
        list(APPEND shown ${sub})
        target_link_libraries(qirel_${sub}_ui PUBLIC qirel_${sub})
      else()
        list(APPEND shown ${sub})
        foreach(dep ${layers})
          target_link_libraries(qirel_${sub}_ui PUBLIC qirel_${dep})
        endforeach()
      endif()
      qirel_include_root(qirel_${sub}_ui "${shown}" ${src_dir} root)
      target_include_directories(qirel_${sub}_ui PUBLIC ${root})
      set(ui_layers)
      foreach(dep ${layers})
        if(TARGET qirel_${dep}_ui)
          target_link_libraries(qirel_${sub}_ui PUBLIC qirel_${dep}_ui)
          list(APPEND ui_layers ${dep})
        endif()
      endforeach()
      target_link_libraries(qirel_${sub}_ui PUBLIC Qt6::Widgets ${QIREL_QT_${sub}})
      # The Qt headers, precompiled once for every window library.
      if(COMMAND qirel_use_pch)
        qirel_use_pch(qirel_${sub}_ui qirel_pch_windows "${QIREL_PCH_STD};${QIREL_PCH_QT}" Qt6::Widgets "" "")
      endif()
      set_property(TARGET qirel_${sub}_ui PROPERTY QIREL_LAYERS "${layers}")
      list(APPEND ui_targets qirel_${sub}_ui)
    endif()
  endforeach()
  set(QIREL_LOGIC_TARGETS ${logic_targets} PARENT_SCOPE)
  set(QIREL_UI_TARGETS ${ui_targets} PARENT_SCOPE)
endfunction()

# Every library `target` links, directly or through others.
function(qirel_linked_closure target out)
  set(seen)
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    if(NOT TARGET ${t})
      continue()
    endif()
    get_target_property(type ${t} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${t} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(iface ${t} INTERFACE_LINK_LIBRARIES)
    if(iface)
      list(APPEND links ${iface})
    endif()
    foreach(l ${links})
      if(l MATCHES "^\\$<" OR l STREQUAL "")
        continue()
      endif()
      if(NOT l IN_LIST seen)
        list(APPEND seen ${l})
        list(APPEND todo ${l})
      endif()
    endforeach()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# The subsystem of a library name qirel_<sub> or qirel_<sub>_ui ("" for
# anything else).
function(qirel_subsystem_of lib out)
  set(result "")
  foreach(sub ${QIREL_SUBSYSTEMS})
    if(lib STREQUAL "qirel_${sub}" OR lib STREQUAL "qirel_${sub}_ui")
      set(result ${sub})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# Fails the configure step when a library breaks the rules of the layers:
#   - qirel_core links no other subsystem;
#   - no logic library links Qt (Widgets above all);
#   - a library links only its own subsystem and its layers;
#   - each target in `restricted` (pairs "target:sub1,sub2") links only the
#     subsystems named.
function(qirel_check_layers logic_targets ui_targets restricted)
  set(errors)
  foreach(t ${logic_targets} ${ui_targets})
    qirel_linked_closure(${t} closure)
    qirel_subsystem_of(${t} own)
    get_target_property(layers ${t} QIREL_LAYERS)
    if(NOT layers)
      set(layers)
    endif()
    foreach(l ${closure})
      qirel_subsystem_of(${l} sub)
      if(sub AND NOT sub STREQUAL own AND NOT sub IN_LIST layers)
        list(APPEND errors "${t} links ${l}: ${sub} is not among the layers of ${own} (${layers})")
      endif()
      if(t IN_LIST logic_targets AND l MATCHES "^Qt")
        list(APPEND errors "${t} is logic and links ${l}: logic does not use Qt")
      endif()
    endforeach()
    if(own STREQUAL "core")
      foreach(l ${closure})
        qirel_subsystem_of(${l} sub)
        if(sub AND NOT sub STREQUAL "core")
          list(APPEND errors "${t} links ${l}: core links no other subsystem")
        endif()
      endforeach()
    endif()
  endforeach()
  foreach(pair ${restricted})
    string(REPLACE ":" ";" parts ${pair})
    list(GET parts 0 t)
    list(GET parts 1 allowed)
    string(REPLACE "," ";" allowed "${allowed}")
    if(TARGET ${t})
      qirel_linked_closure(${t} closure)
      foreach(l ${closure})
        qirel_subsystem_of(${l} sub)
        if(sub AND NOT sub IN_LIST allowed)
          list(APPEND errors "${t} links ${l}: it may use only ${allowed}")
        endif()
      endforeach()
    endif()
  endforeach()
  if(errors)
    list(JOIN errors "\n  " text)
    message(FATAL_ERROR "The layers of the program are broken:\n  ${text}")
  endif()
endfunction()
