# Assembles, in the build tree, the content the demo's dev server serves and
# the file list the client ships with (cmake -P):
#
#   -DSOURCE=<demo/server> -DOVERRIDES=<config-overrides.json> -DSTREAMING=<streaming/<os folder>>
#   -DSERVER=<build/demo/server> -DOS=<os folder> -DVERSION=<new version>
#
# - SERVER: a copy of SOURCE whose configuration documents take the
#   overrides (the newer resource version, the hot update switched on), with
#   the version folder VERSION holding every shipped bundle (the changed ones
#   are packed into it beforehand), its config.txt and its files.txt.
# - STREAMING/files.txt: the list of the shipped bundles, as the app package
#   carries it.
# Lists are "name|md5|size" lines.

cmake_policy(VERSION 3.20)

set(_names
  lua/lua.orbis3d
  lua/lua_config_oversea.orbis3d
  ui/view/startgame.ab
  ui/view/checklanguage.ab
  ui/view/demopanel.ab
  "ui/art/atlas/atlas_common(new).ab"
  ui/art/font/notosanshans-black.ab)

function(write_list folder output)
  set(_text "")
  foreach(_name IN LISTS _names)
    file(MD5 "${folder}/${_name}" _md5)
    file(SIZE "${folder}/${_name}" _size)
    string(APPEND _text "${_name}|${_md5}|${_size}\n")
  endforeach()
  file(WRITE "${output}" "${_text}")
endfunction()

write_list("${STREAMING}" "${STREAMING}/files.txt")

file(COPY "${SOURCE}/config" "${SOURCE}/res" DESTINATION "${SERVER}")
file(READ "${OVERRIDES}" _overrides)
string(JSON _count LENGTH "${_overrides}")
file(GLOB _configs "${SERVER}/config/*.json")
foreach(_config IN LISTS _configs)
  file(READ "${_config}" _doc)
  math(EXPR _last "${_count} - 1")
  foreach(_i RANGE ${_last})
    string(JSON _key MEMBER "${_overrides}" ${_i})
    string(JSON _value GET "${_overrides}" "${_key}")
    string(JSON _doc SET "${_doc}" "${_key}" "\"${_value}\"")
  endforeach()
  file(WRITE "${_config}" "${_doc}\n")
endforeach()

set(_new "${SERVER}/res/2018/${OS}/${VERSION}")
# The bundles 1.0.1 changes are packed into it by the build; every other one
# is the shipped bundle, copied again whenever it changes, so that a rebuilt
# view never leaves the server serving the old one.
set(_changed lua/lua.orbis3d ui/view/checklanguage.ab)
foreach(_name IN LISTS _names)
  if(NOT _name IN_LIST _changed)
    configure_file("${STREAMING}/${_name}" "${_new}/${_name}" COPYONLY)
  endif()
endforeach()
file(WRITE "${_new}/config.txt" "{\"version\":\"${VERSION}\"}")
write_list("${_new}" "${_new}/files.txt")
