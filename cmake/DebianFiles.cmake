# Run by CPack on the staged tree of a Linux release, before it is packed:
# compresses the manual pages and, for the Debian package, adds the Debian
# changelog as changelog.Debian.gz, both with gzip -9n (no name or time in
# them, so a rebuild gives the same bytes), and lintian's overrides for it.
file(GLOB_RECURSE pages "${CPACK_TEMPORARY_DIRECTORY}/*/share/man/man*/*.[1-9]")
foreach(page ${pages})
  execute_process(COMMAND gzip -9nf ${page} RESULT_VARIABLE compressed)
  if(NOT compressed EQUAL 0)
    message(FATAL_ERROR "gzip ${page} failed")
  endif()
endforeach()

if(CPACK_GENERATOR STREQUAL "DEB")
  file(GLOB_RECURSE copyright "${CPACK_TEMPORARY_DIRECTORY}/*/share/doc/${CPACK_PACKAGE_NAME}/copyright")
  list(LENGTH copyright found)
  if(NOT found EQUAL 1)
    message(FATAL_ERROR "no single share/doc/${CPACK_PACKAGE_NAME}/copyright in ${CPACK_TEMPORARY_DIRECTORY}")
  endif()
  get_filename_component(doc ${copyright} DIRECTORY)
  execute_process(COMMAND gzip -9n OUTPUT_FILE ${doc}/changelog.Debian.gz INPUT_FILE ${CPACK_KESTROVA_DEBIAN_CHANGELOG}
                  RESULT_VARIABLE compressed)
  if(NOT compressed EQUAL 0)
    message(FATAL_ERROR "gzip ${CPACK_KESTROVA_DEBIAN_CHANGELOG} failed")
  endif()
  get_filename_component(share ${doc} DIRECTORY)
  get_filename_component(share ${share} DIRECTORY)
  file(MAKE_DIRECTORY ${share}/lintian/overrides)
  file(COPY_FILE ${CPACK_KESTROVA_LINTIAN_OVERRIDES} ${share}/lintian/overrides/${CPACK_PACKAGE_NAME})
endif()
