# The releases, named with the project's version: on Windows a ZIP of the
# programs with the player's guide and the licence; on Linux a Debian package
# and a tar.gz of the same tree, the tar.gz carrying Qt as well. They hold
# whatever the install() rules declare, with the programs stripped.
set(CPACK_PACKAGE_NAME kestrova-converter)
set(CPACK_PACKAGE_VENDOR "The Kestrova Converter authors")
set(CPACK_PACKAGE_CONTACT "The Kestrova Converter authors <dev@kestrova.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "wizard putting a FaceGen face onto an Oblivion save game's player")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${CMAKE_SOURCE_DIR}/README.md)
set(CPACK_PACKAGE_CHECKSUM SHA256)
set(CPACK_STRIP_FILES ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME kestrova-converter-${PROJECT_VERSION}-windows-x64)
else()
  set(CPACK_GENERATOR DEB TGZ)
  set(CPACK_PACKAGE_FILE_NAME kestrova-converter-${PROJECT_VERSION}-linux-x86_64)
  # kestrova-converter_1.1.0-1_amd64.deb, installed under /usr, depending on
  # the libraries its programs link (Qt's among them), as dpkg-shlibdeps
  # finds them, and on the font the wizard's pages are laid out and measured
  # in. Qt's X11 platform plugin is in libqt6gui6.
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
  set(CPACK_DEBIAN_PACKAGE_SECTION utils)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation2)
  set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
      "Kestrova Converter puts a face made in FaceGen (.fg) onto the player
character of an existing Oblivion save game (.ess), the game run through
Steam's Proton (also on the Steam Deck) or through Wine.

The wizard, kestrova-converter, reads the face file (and can save its raw
detail texture as a JPEG file), takes the player's race from the game's
master file or a custom race from its plugin, lets you choose how the shape
and the tone of the face are applied, backs the save game up beside itself
and rewrites the player's face in it. It finds the game and the save games
in Steam's libraries and in the Wine prefix.

The command-line converter, kestrova-convert, does the same conversion
without a window.")
  # The programs stripped as dh_strip strips them, manual pages compressed,
  # and the Debian changelog, as Debian's policy asks; lintian's overrides,
  # each with its reason.
  set(CPACK_KESTROVA_STRIP ${CMAKE_STRIP})
  set(CPACK_KESTROVA_DEBIAN_CHANGELOG ${CMAKE_SOURCE_DIR}/cmake/debian/changelog)
  set(CPACK_KESTROVA_LINTIAN_OVERRIDES ${CMAKE_SOURCE_DIR}/cmake/debian/lintian-overrides)
  # The tar.gz carries Qt (cmake/CarryQt.cmake): the xcb platform plugin from
  # this machine's Qt, the run paths set with Debian's patchelf.
  find_package(Qt6 REQUIRED COMPONENTS Core)
  find_program(KESTROVA_PATCHELF patchelf)
  set(CPACK_KESTROVA_PATCHELF ${KESTROVA_PATCHELF})
  set(CPACK_KESTROVA_QT_PLUGINS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS})
  set(CPACK_KESTROVA_DEBIAN_RELEASE unknown)
  if(EXISTS /etc/debian_version)
    file(STRINGS /etc/debian_version CPACK_KESTROVA_DEBIAN_RELEASE LIMIT_COUNT 1)
  endif()
  set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebianFiles.cmake ${CMAKE_SOURCE_DIR}/cmake/CarryQt.cmake)
endif()

include(CPack)
