# Bundles packed at build time from sources in the repository, so tests and
# the demo never need committed bundle files.
#
#   client_bundle(<target> OUTPUT <path> FOLDER <dir>)
#   client_bundle(<target> OUTPUT <path> MANIFEST <manifest.json>)
#   ... [ENCIPHER_KEY_FILE <file>]   enciphered with the asset cipher
#
# OUTPUT is relative to the current binary folder, FOLDER and MANIFEST to the
# current source folder. The bundle is rebuilt when bundle_pack or any file
# below the folder (the manifest's folder) changes, files added or removed
# included. <target> builds with `all`; depend on it from what reads the
# bundle. The target's BUNDLE_FILE property holds the output path.

function(client_bundle target)
  cmake_parse_arguments(B "" "OUTPUT;FOLDER;MANIFEST;ENCIPHER_KEY_FILE" "" ${ARGN})
  if(B_UNPARSED_ARGUMENTS)
    message(FATAL_ERROR "client_bundle(${target}): unknown arguments ${B_UNPARSED_ARGUMENTS}")
  endif()
  if(NOT B_OUTPUT)
    message(FATAL_ERROR "client_bundle(${target}): OUTPUT is required")
  endif()
  if((B_FOLDER AND B_MANIFEST) OR (NOT B_FOLDER AND NOT B_MANIFEST))
    message(FATAL_ERROR "client_bundle(${target}): give either FOLDER or MANIFEST")
  endif()

  cmake_path(ABSOLUTE_PATH B_OUTPUT BASE_DIRECTORY "${CMAKE_CURRENT_BINARY_DIR}" NORMALIZE)
  if(B_FOLDER)
    cmake_path(ABSOLUTE_PATH B_FOLDER BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
    set(_watch "${B_FOLDER}")
    set(_input --folder "${B_FOLDER}")
  else()
    cmake_path(ABSOLUTE_PATH B_MANIFEST BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
    cmake_path(GET B_MANIFEST PARENT_PATH _watch)
    set(_input --manifest "${B_MANIFEST}")
  endif()
  if(NOT IS_DIRECTORY "${_watch}")
    message(FATAL_ERROR "client_bundle(${target}): ${_watch} is not a folder")
  endif()
  file(GLOB_RECURSE _files CONFIGURE_DEPENDS LIST_DIRECTORIES false "${_watch}/*")

  set(_encipher)
  if(B_ENCIPHER_KEY_FILE)
    cmake_path(ABSOLUTE_PATH B_ENCIPHER_KEY_FILE BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}" NORMALIZE)
    set(_encipher --encipher-key-file "${B_ENCIPHER_KEY_FILE}")
    list(APPEND _files "${B_ENCIPHER_KEY_FILE}")
  endif()

  cmake_path(GET B_OUTPUT PARENT_PATH _out_dir)
  file(MAKE_DIRECTORY "${_out_dir}")
  add_custom_command(
    OUTPUT "${B_OUTPUT}"
    COMMAND bundle_pack ${_input} --output "${B_OUTPUT}" ${_encipher}
    DEPENDS bundle_pack ${_files}
    COMMENT "Packing bundle ${B_OUTPUT}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS "${B_OUTPUT}")
  set_property(TARGET ${target} PROPERTY BUNDLE_FILE "${B_OUTPUT}")
endfunction()
