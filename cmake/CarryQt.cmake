# Run by CPack on the staged tree of the tar.gz, before it is packed, so that
# the wizard runs where no Qt is installed (SteamOS, a minimal Debian, other
# distributions): the tree carries the Qt libraries the programs link, Qt's
# xcb platform plugin and every library these need that the base system does
# not give, each found through a run path relative to itself, and the
# copyright file of each Debian package they come from. The Debian package
# depends on the system's Qt instead, and is left as it is.
#
#   lib/                      the carried libraries, by their sonames
#   plugins/platforms/        libqxcb.so, the X11 platform
#   bin/qt.conf               tells Qt where its plugins are
#   share/doc/kestrova-converter/libraries/PACKAGE/copyright
#   share/doc/kestrova-converter/libraries/README: each carried file and its package
if(NOT CPACK_GENERATOR STREQUAL "TGZ")
  return()
endif()

# What every desktop Linux has: glibc, the C++ runtime, X11's core, GL, and
# fontconfig with what it links. Carried copies of these would clash with the
# system's own drivers and fonts.
set(base_libraries
  ld-linux-x86-64 libc libm libdl libpthread librt libresolv libstdc\\+\\+ libgcc_s
  libX11 libX11-xcb libxcb libXau libXdmcp
  libGL libGLX libGLdispatch libEGL libOpenGL
  libfontconfig libfreetype libexpat libz libpng16 libbrotlicommon libbrotlidec libbz2)
list(JOIN base_libraries "|" base_pattern)
set(base_pattern "^(${base_pattern})\\.so(\\.[0-9]+)*$")

file(GLOB_RECURSE wizard LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/*/bin/kestrova-converter")
if(NOT wizard)
  file(GLOB_RECURSE wizard LIST_DIRECTORIES false "${CPACK_TEMPORARY_DIRECTORY}/bin/kestrova-converter")
endif()
if(NOT wizard)
  message(FATAL_ERROR "no bin/kestrova-converter in ${CPACK_TEMPORARY_DIRECTORY}")
endif()
get_filename_component(bin ${wizard} DIRECTORY)
get_filename_component(tree ${bin} DIRECTORY)
set(platforms ${tree}/plugins/platforms)
set(libraries ${tree}/lib)
set(licences ${tree}/share/doc/${CPACK_PACKAGE_NAME}/libraries)
file(MAKE_DIRECTORY ${platforms} ${libraries} ${licences})
file(COPY_FILE ${CPACK_KESTROVA_QT_PLUGINS}/platforms/libqxcb.so ${platforms}/libqxcb.so)

# The libraries that FILE needs, as the dynamic loader finds them here.
function(needed_libraries file out)
  execute_process(COMMAND ldd ${file} OUTPUT_VARIABLE said RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ldd ${file} failed")
  endif()
  string(REGEX MATCHALL "[^ \t\n]+ => [^ \t\n]+" pairs "${said}")
  set(found)
  foreach(pair ${pairs})
    string(REGEX REPLACE " => .*" "" soname "${pair}")
    string(REGEX REPLACE ".* => " "" path "${pair}")
    if(path STREQUAL "not")
      message(FATAL_ERROR "${file} needs ${soname}, which is not on this machine")
    endif()
    if(NOT soname MATCHES "${base_pattern}")
      list(APPEND found "${soname}=${path}")
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

needed_libraries(${wizard} from_wizard)
needed_libraries(${platforms}/libqxcb.so from_plugin)
set(carried ${from_wizard} ${from_plugin})
list(REMOVE_DUPLICATES carried)
list(SORT carried)

set(packages)
set(listing "The libraries this tree carries, each from a package of Debian ${CPACK_KESTROVA_DEBIAN_RELEASE};\n")
string(APPEND listing "the copyright file of each package is in the folder of its name beside this file.\n\n")
foreach(entry ${carried} "libqxcb.so=${CPACK_KESTROVA_QT_PLUGINS}/platforms/libqxcb.so")
  string(REGEX REPLACE "=.*" "" soname "${entry}")
  string(REGEX REPLACE "^[^=]*=" "" path "${entry}")
  file(REAL_PATH ${path} real)
  if(NOT soname STREQUAL "libqxcb.so")
    file(COPY_FILE ${real} ${libraries}/${soname})
  endif()
  # dpkg knows a file by the path its package installed, /usr/lib or /lib.
  set(package)
  foreach(candidate ${path} ${real})
    string(REGEX REPLACE "^/lib/" "/usr/lib/" merged ${candidate})
    string(REGEX REPLACE "^/usr/lib/" "/lib/" unmerged ${candidate})
    foreach(name ${candidate} ${merged} ${unmerged})
      if(NOT package)
        execute_process(COMMAND dpkg-query -S ${name} OUTPUT_VARIABLE owner ERROR_QUIET RESULT_VARIABLE status)
        if(status EQUAL 0)
          string(REGEX REPLACE ":.*" "" package "${owner}")
          string(REGEX REPLACE "[\n ].*" "" package "${package}")
        endif()
      endif()
    endforeach()
  endforeach()
  if(NOT package)
    message(FATAL_ERROR "no Debian package holds ${path}")
  endif()
  execute_process(COMMAND dpkg-query -W -f=\${Version} ${package} OUTPUT_VARIABLE package_version)
  string(APPEND listing "${soname}: ${package} ${package_version}\n")
  list(FIND packages ${package} known)
  if(known EQUAL -1)
    list(APPEND packages ${package})
    file(REAL_PATH /usr/share/doc/${package}/copyright copyright)
    if(NOT EXISTS ${copyright})
      message(FATAL_ERROR "${package} has no /usr/share/doc/${package}/copyright")
    endif()
    file(MAKE_DIRECTORY ${licences}/${package})
    file(COPY_FILE ${copyright} ${licences}/${package}/copyright)
  endif()
endforeach()
file(WRITE ${licences}/README "${listing}")

# Qt looks for qt.conf beside the program; its paths are relative to the program's folder.
file(WRITE ${bin}/qt.conf "[Paths]\nPrefix = ..\nPlugins = plugins\n")

# Every program and carried library finds the carried ones beside itself.
function(set_run_path path file)
  execute_process(COMMAND ${CPACK_KESTROVA_PATCHELF} --set-rpath ${path} ${file} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "patchelf --set-rpath ${path} ${file} failed")
  endif()
endfunction()
file(GLOB programs ${bin}/kestrova-*)
foreach(program ${programs})
  set_run_path("\$ORIGIN/../lib" ${program})
endforeach()
file(GLOB carried_files ${libraries}/*)
foreach(library ${carried_files})
  file(CHMOD ${library} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  set_run_path("\$ORIGIN" ${library})
endforeach()
set_run_path("\$ORIGIN/../../lib" ${platforms}/libqxcb.so)
