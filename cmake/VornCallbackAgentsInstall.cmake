# Install rules: the plug-in, the host layer, the model library and the
# in-memory host, their headers, a CMake package and pkg-config files; the
# scenario runner with its man page, the example scenarios, the licence and
# the docs for the users of what is installed.
# Built against a host installed elsewhere, only the plug-in and its headers.
#
# The headers keep the source layout under one include root, with the
# generated export header at that root, so that a host includes
# "factory/CallbackAgentFactory.h" just as the library's own sources do.
# find_package(VornCallbackAgents CONFIG) gives the imported targets
# Vorn::CallbackAgents, Vorn::Host, Vorn::Model, Vorn::InMemoryHost and
# Vorn::HostChecking, and with the HostConformance component
# Vorn::HostConformance, Vorn::HostConformanceASan and Vorn::AddressSanitizer.

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VORN_INSTALL_INCLUDEDIR ${CMAKE_INSTALL_INCLUDEDIR}/vorn/callback_agents)
set(VORN_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/VornCallbackAgents)

set(VORN_INSTALL_DATADIR ${CMAKE_INSTALL_DATADIR}/vorn-callback-agents)
set(VORN_INSTALL_DOCDIR ${CMAKE_INSTALL_DATADIR}/doc/vorn-callback-agents)

# Of the plug-in, the headers of the exported classes and what they include
# are installed; NodeRegistry.h comes with CallbackDependencyAgent.h, which
# holds a NodeRegistry, although its symbols are not exported.
install(FILES ${PROJECT_SOURCE_DIR}/factory/CallbackAgentFactory.h
  DESTINATION ${VORN_INSTALL_INCLUDEDIR}/factory)
install(FILES ${PROJECT_SOURCE_DIR}/agent/CallbackDependencyAgent.h
              ${PROJECT_SOURCE_DIR}/agent/NodeRegistry.h
  DESTINATION ${VORN_INSTALL_INCLUDEDIR}/agent)
install(FILES ${PROJECT_SOURCE_DIR}/updateable/UpdateableCallback.h
              ${PROJECT_SOURCE_DIR}/updateable/UpdateableCallbackSource.h
  DESTINATION ${VORN_INSTALL_INCLUDEDIR}/updateable)
install(FILES ${VORN_GENERATED_INCLUDE_DIR}/VornCallbackAgentsExport.h
  DESTINATION ${VORN_INSTALL_INCLUDEDIR})
# Every doc and example that an installed doc or man page names is installed
# with it (tests/package/CheckInstalledDocs.cmake follows their names): the
# guide names the page on callback nodes and the example host's sources.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${PROJECT_SOURCE_DIR}/docs/integrating.md
              ${PROJECT_SOURCE_DIR}/docs/conformance.md ${PROJECT_SOURCE_DIR}/docs/callback-nodes.md
  DESTINATION ${VORN_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/minimal-host DESTINATION ${VORN_INSTALL_DATADIR}/examples)

if(VORN_HOST_PACKAGE)
  install(TARGETS vorn_callback_agents LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/model DESTINATION ${VORN_INSTALL_INCLUDEDIR}
    FILES_MATCHING PATTERN "*.h")
  return()
endif()

set_target_properties(vorn_callback_agents PROPERTIES EXPORT_NAME CallbackAgents)
set_target_properties(vorn_host PROPERTIES EXPORT_NAME Host)
set_target_properties(vorn_model PROPERTIES EXPORT_NAME Model)
set_target_properties(vorn_inmemory_host PROPERTIES EXPORT_NAME InMemoryHost)

install(TARGETS vorn_callback_agents vorn_host vorn_model vorn_inmemory_host
  EXPORT VornCallbackAgentsTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${VORN_INSTALL_INCLUDEDIR})

# The host layer, the model types and the in-memory host are public as a
# whole.
install(DIRECTORY ${PROJECT_SOURCE_DIR}/host ${PROJECT_SOURCE_DIR}/model ${PROJECT_SOURCE_DIR}/inmemory
  DESTINATION ${VORN_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.h")

# vorn_install_tool(TARGET MAN_PAGE): installs the tool TARGET with its man
# page. It finds the libraries in the prefix's library folder, wherever the
# prefix is, and the Graphviz plug-ins it links in their system folder.
function(vorn_install_tool target man_page)
  cmake_path(RELATIVE_PATH CMAKE_INSTALL_FULL_LIBDIR BASE_DIRECTORY ${CMAKE_INSTALL_FULL_BINDIR}
    OUTPUT_VARIABLE libdir_from_bindir)
  set_target_properties(${target} PROPERTIES
    INSTALL_RPATH "$ORIGIN/${libdir_from_bindir};${VORN_GRAPHVIZ_PLUGIN_DIR}")
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()

if(TARGET vorn_scenario_runner)
  vorn_install_tool(vorn_scenario_runner ${VORN_RUNNER_MAN_PAGE})
  install(FILES ${PROJECT_SOURCE_DIR}/examples/plant.json ${PROJECT_SOURCE_DIR}/examples/every-kind.json
                ${PROJECT_SOURCE_DIR}/examples/name-collision.json
                ${PROJECT_SOURCE_DIR}/examples/node-life.json
                ${PROJECT_SOURCE_DIR}/examples/building.json
    DESTINATION ${VORN_INSTALL_DATADIR}/examples)
  install(FILES ${PROJECT_SOURCE_DIR}/docs/scenario-format.md ${PROJECT_SOURCE_DIR}/docs/trace-json.md
                ${PROJECT_SOURCE_DIR}/docs/trace.schema.json ${PROJECT_SOURCE_DIR}/docs/plant-graph.svg
                ${PROJECT_SOURCE_DIR}/docs/plant-report.png ${PROJECT_SOURCE_DIR}/docs/rooms-report.png
                ${PROJECT_SOURCE_DIR}/docs/performance.md ${PROJECT_SOURCE_DIR}/docs/performance-wide.png
                ${PROJECT_SOURCE_DIR}/docs/performance-one-change-steps.png
                ${PROJECT_SOURCE_DIR}/docs/performance-structure-steps.png
                ${PROJECT_SOURCE_DIR}/docs/performance-remembered-objects.png
                ${PROJECT_SOURCE_DIR}/docs/performance-deep-paths.png
                ${PROJECT_SOURCE_DIR}/docs/design.md
    DESTINATION ${VORN_INSTALL_DOCDIR})
endif()

if(TARGET vorn_tape_replay)
  vorn_install_tool(vorn_tape_replay ${VORN_REPLAY_MAN_PAGE})
  install(FILES ${PROJECT_SOURCE_DIR}/docs/tape.md ${PROJECT_SOURCE_DIR}/docs/tape.schema.json
    DESTINATION ${VORN_INSTALL_DOCDIR})
endif()

# The example host, which docs/tape.md names for recording a tape of a host
# of one's own: it finds the libraries as the tools do.
if(TARGET vorn_minimal_host)
  cmake_path(RELATIVE_PATH CMAKE_INSTALL_FULL_LIBDIR BASE_DIRECTORY ${CMAKE_INSTALL_FULL_BINDIR}
    OUTPUT_VARIABLE libdir_from_bindir)
  set_target_properties(vorn_minimal_host PROPERTIES INSTALL_RPATH "$ORIGIN/${libdir_from_bindir}")
  install(TARGETS vorn_minimal_host RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

install(EXPORT VornCallbackAgentsTargets
  NAMESPACE Vorn::
  DESTINATION ${VORN_INSTALL_CMAKEDIR})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/VornCallbackAgentsConfig.cmake.in
  ${PROJECT_BINARY_DIR}/VornCallbackAgentsConfig.cmake
  INSTALL_DESTINATION ${VORN_INSTALL_CMAKEDIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/VornCallbackAgentsConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/VornCallbackAgentsConfig.cmake
              ${PROJECT_BINARY_DIR}/VornCallbackAgentsConfigVersion.cmake
  DESTINATION ${VORN_INSTALL_CMAKEDIR})

# The pkg-config file names its directories relative to its own place, so the
# installed tree stays usable under any prefix (cmake --install --prefix).
cmake_path(RELATIVE_PATH CMAKE_INSTALL_PREFIX
  BASE_DIRECTORY ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig OUTPUT_VARIABLE VORN_PC_PREFIX)
cmake_path(RELATIVE_PATH CMAKE_INSTALL_FULL_INCLUDEDIR
  BASE_DIRECTORY ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig OUTPUT_VARIABLE VORN_PC_INCLUDEDIR)
list(TRANSFORM Boost_INCLUDE_DIRS PREPEND "-I" OUTPUT_VARIABLE VORN_PC_BOOST_CFLAGS)
list(JOIN VORN_PC_BOOST_CFLAGS " " VORN_PC_BOOST_CFLAGS)
# vorn-host-conformance.pc, the kit with GoogleTest, and
# vorn-host-conformance-asan.pc, the kit built with AddressSanitizer, come
# with the kit.
set(VORN_PC_PACKAGES vorn-callback-agents vorn-host-checking vorn-inmemory-host)
if(TARGET vorn_host_conformance)
  list(APPEND VORN_PC_PACKAGES vorn-host-conformance vorn-host-conformance-asan)
endif()
foreach(package IN LISTS VORN_PC_PACKAGES)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${package}.pc.in ${PROJECT_BINARY_DIR}/${package}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${package}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()

# The host checks (conformance/): the checking decorators, the adapter and
# the promises' checks come with the in-memory host, which builds them in
# (Vorn::HostChecking). The GoogleTest kit over them has an export set of its
# own, which the package configuration reads only for the HostConformance
# component, so that a host without GoogleTest can use the rest.
# The kit's tape writer links the formats' archive, which comes with it; no
# installed header includes the formats' own.
set_target_properties(vorn_host_checking PROPERTIES EXPORT_NAME HostChecking)
set_target_properties(vorn_formats PROPERTIES EXPORT_NAME Formats)
install(TARGETS vorn_host_checking vorn_formats
  EXPORT VornCallbackAgentsTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
  INCLUDES DESTINATION ${VORN_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/conformance
  DESTINATION ${VORN_INSTALL_INCLUDEDIR}
  FILES_MATCHING PATTERN "*.h")
if(TARGET vorn_host_conformance)
  set_target_properties(vorn_host_conformance PROPERTIES EXPORT_NAME HostConformance)
  set_target_properties(vorn_host_conformance_asan PROPERTIES EXPORT_NAME HostConformanceASan)
  set_target_properties(vorn_address_sanitizer PROPERTIES EXPORT_NAME AddressSanitizer)
  install(TARGETS vorn_host_conformance vorn_host_conformance_asan vorn_address_sanitizer
    EXPORT VornHostConformanceTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}
    INCLUDES DESTINATION ${VORN_INSTALL_INCLUDEDIR})
  install(EXPORT VornHostConformanceTargets
    NAMESPACE Vorn::
    DESTINATION ${VORN_INSTALL_CMAKEDIR})
endif()
