# The Debian package of the installed programs and data (scripts/package).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME velmontra)
set(CPACK_PACKAGE_VENDOR "Velmontra")
set(CPACK_PACKAGE_CONTACT "Velmontra developers <developers@velmontra.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "mailing-list manager for the desktop")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION office)
# The long description below the summary; CPack indents it and marks the
# empty line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Velmontra keeps address lists as dBASE/FoxPro tables with a compound index
and a memo file, pages, edits, searches, sorts, filters and tags their
records, and turns a list into labels, envelopes, letters and reports.

The package holds the desktop program velmontra, the batch tool
velmontra-cli, the delivered system tables and the help pages.")
# The libraries the programs link; the fonts give Arial and Times New Roman
# their metrics.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation2")
include(CPack)
