# Builds the Debian package of the build tree BUILD into OUT with cpack, then holds it to what
# Debian asks of a package: lintian reports no error and no warning, and the installed program
# carries every hardening feature Debian 12 builds with (hardening-check, from devscripts).
#   cmake -DBUILD=... -DOUT=... -DLINTIAN=... -DHARDENING_CHECK=... -P deb_lintian.cmake
foreach(var BUILD OUT)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "${var} not set")
  endif()
endforeach()
foreach(tool LINTIAN HARDENING_CHECK)
  if(NOT ${tool})
    message(FATAL_ERROR "${tool} not found: scripts/deps.sh --test installs it")
  endif()
endforeach()
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${BUILD}/CPackConfig.cmake -B ${OUT}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cpack -G DEB failed (${rc}):\n${out}")
endif()
file(GLOB debs ${OUT}/*.deb)
list(LENGTH debs n)
if(NOT n EQUAL 1)
  message(FATAL_ERROR "expected one .deb in ${OUT}, found: ${debs}")
endif()

# Informational tags (I:) are shown but pass; pedantic ones are not asked for.
execute_process(COMMAND ${LINTIAN} --fail-on error,warning --display-info ${debs}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message(STATUS "lintian ${debs}:\n${out}")
if(NOT rc EQUAL 0 OR out MATCHES "(^|\n)[EW]: ")
  message(SEND_ERROR "lintian found errors or warnings (status ${rc})")
endif()

# The program as packaged (stripped), unpacked from the package itself.
set(unpacked ${OUT}/unpacked)
execute_process(COMMAND dpkg-deb -x ${debs} ${unpacked} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR NOT EXISTS ${unpacked}/usr/games/backgammon)
  message(FATAL_ERROR "the package holds no usr/games/backgammon")
endif()
# Debian 12 builds without control-flow protection (its C library's start files carry no CET
# marks, so no program linked with them can have it): that one is not asked.
execute_process(COMMAND ${HARDENING_CHECK} --nocfprotection ${unpacked}/usr/games/backgammon
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
message(STATUS "${out}")
if(NOT rc EQUAL 0)
  message(SEND_ERROR "hardening-check found a feature missing (status ${rc})")
endif()
