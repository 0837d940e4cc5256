# What a Linux install holds besides the programs, made the way Debian's
# policy wants it in a package (and lintian checks): the manual pages
# compressed with gzip -9n (no name or time stamp, so every build gives the
# same bytes), the copyright file in the machine-readable format and the
# changelog, compressed, in share/doc/plaxit; and the Debian package's
# control fields. `make install` gets the same files.
#
# Their texts stand in packaging/debian/: changelog (a Debian changelog, for
# dch too), copyright.in (filled in from LICENSE, so the license text stands
# in one place) and description (the package's long description). Not in
# debian/: that folder would tell Debian's tools that this tree is a Debian
# source package, built by dpkg-buildpackage, which it is not: CPack builds
# the .deb from build/release.
#
# REQUIRES: plaxit_programs names the programs, whose install rules come
# before this is included; each has its manual page <program>.1 in the
# source folder; CPACK_PACKAGE_CONTACT is set.

find_program(plaxit_gzip gzip REQUIRED)
set(plaxit_debian_source ${PROJECT_SOURCE_DIR}/packaging/debian)
set(plaxit_man_dir ${CMAKE_CURRENT_BINARY_DIR}/man)
set(plaxit_doc_dir ${CMAKE_CURRENT_BINARY_DIR}/doc)

# gzip -9n of `file` into file.gz beside it, at build time.
function(plaxit_gzip file)
  get_filename_component(folder ${file} DIRECTORY)
  get_filename_component(name ${file} NAME)
  add_custom_command(OUTPUT ${file}.gz
    COMMAND ${plaxit_gzip} -9 -n --keep --force ${name}
    WORKING_DIRECTORY ${folder}
    DEPENDS ${file}
    VERBATIM)
endfunction()

# Each manual page names the version it documents (the docs test checks it).
set(plaxit_pages)
foreach(program ${plaxit_programs})
  configure_file(${PROJECT_SOURCE_DIR}/${program}.1 ${plaxit_man_dir}/${program}.1 @ONLY)
  plaxit_gzip(${plaxit_man_dir}/${program}.1)
  list(APPEND plaxit_pages ${plaxit_man_dir}/${program}.1.gz)
endforeach()

configure_file(${plaxit_debian_source}/changelog ${plaxit_doc_dir}/changelog COPYONLY)
plaxit_gzip(${plaxit_doc_dir}/changelog)

# The copyright file takes the holder and the license text from LICENSE:
# the line "Copyright (c) HOLDER", and every line after it as the
# continuation lines of the License field (indented by one space, an empty
# line written as " .").
file(READ ${PROJECT_SOURCE_DIR}/LICENSE plaxit_license_file)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]+)\n" plaxit_copyright_line "${plaxit_license_file}")
if(NOT plaxit_copyright_line)
  message(FATAL_ERROR "LICENSE has no line \"Copyright (c) HOLDER\"")
endif()
set(plaxit_copyright "${CMAKE_MATCH_1}")
string(FIND "${plaxit_license_file}" "${plaxit_copyright_line}" plaxit_at)
string(LENGTH "${plaxit_copyright_line}" plaxit_length)
math(EXPR plaxit_at "${plaxit_at} + ${plaxit_length}")
string(SUBSTRING "${plaxit_license_file}" ${plaxit_at} -1 plaxit_license)
string(STRIP "${plaxit_license}" plaxit_license)
string(REGEX REPLACE "\n[ \t]*\n" "\n.\n" plaxit_license "${plaxit_license}")
string(REPLACE "\n" "\n " plaxit_license " ${plaxit_license}")
configure_file(${plaxit_debian_source}/copyright.in ${plaxit_doc_dir}/copyright @ONLY)

add_custom_target(plaxit_debian_files ALL DEPENDS ${plaxit_pages} ${plaxit_doc_dir}/changelog.gz)

install(FILES ${plaxit_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${plaxit_doc_dir}/copyright ${plaxit_doc_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

# CPack strips the programs (CPACK_STRIP_FILES); as Debian's dh_strip does,
# the compilers' notes of their versions go too.
foreach(program ${plaxit_programs})
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_OBJCOPY}\" --remove-section=.comment --remove-section=.note
                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endforeach()

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
file(READ ${plaxit_debian_source}/description CPACK_DEBIAN_PACKAGE_DESCRIPTION)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${plaxit_debian_source}/description)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
