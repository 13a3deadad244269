# The Debian package: `cpack -G DEB` in a build folder, after building.
set(CPACK_PACKAGE_NAME sonvirel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "the Sonvirel developers")
set(CPACK_PACKAGE_CONTACT ${SONVIREL_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "hear tones, scales and melodies on a grand staff and a keyboard")
set(CPACK_PACKAGE_DESCRIPTION
    "Sonvirel is a small program for teaching and learning tones, scales and\n\
melodies. One window shows a grand staff with the chromatic scale above a\n\
keyboard of 61 keys; a key or a note on the staff sounds when clicked, and\n\
five built-in melodies and the digits of pi play as tones. It sounds through\n\
a built-in General MIDI synthesizer with the system's soundfont.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${SONVIREL_HOMEPAGE})
# The libraries come from dpkg-shlibdeps; the soundfont is read at run time, so it
# is named here. TimGM6mb first: it is small and what the program was tuned with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "timgm6mb-soundfont | fluid-soundfont-gm | musescore-general-soundfont | sf3-soundfont-gm, fonts-freefont-ttf")
# Qt loads its Wayland platform plugin at run time; without it a Wayland session runs
# the program through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
include(CPack)
