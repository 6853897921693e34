# Run by CPack on the staged tree of a Linux release, before it is packed, so
# that the tree follows Debian's conventions: the programs lose the sections
# that dh_strip removes too (.comment, .note: compilers' names, nothing the
# program needs), the manual pages are compressed and, for the Debian package,
# the Debian changelog goes in as changelog.Debian.gz with lintian's overrides
# for the package. Compressed with gzip -9n: no name or time in the files, so
# a rebuild gives the same bytes.
file(GLOB_RECURSE staged LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*")

foreach(file ${staged})
  if(file MATCHES "/bin/[^/]+$")
    execute_process(COMMAND ${CPACK_KESTROVA_STRIP} --remove-section=.comment --remove-section=.note ${file}
                    RESULT_VARIABLE stripped)
    if(NOT stripped EQUAL 0)
      message(FATAL_ERROR "strip ${file} failed")
    endif()
  elseif(file MATCHES "/share/man/man[1-9]/[^/]+\\.[1-9]$")
    execute_process(COMMAND gzip -9nf ${file} RESULT_VARIABLE compressed)
    if(NOT compressed EQUAL 0)
      message(FATAL_ERROR "gzip ${file} failed")
    endif()
  elseif(file MATCHES "/share/doc/${CPACK_PACKAGE_NAME}/copyright$")
    get_filename_component(doc ${file} DIRECTORY)
  endif()
endforeach()

if(CPACK_GENERATOR STREQUAL "DEB")
  if(NOT doc)
    message(FATAL_ERROR "no share/doc/${CPACK_PACKAGE_NAME}/copyright in ${CPACK_TEMPORARY_DIRECTORY}")
  endif()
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
