# Finds libxlsxwriter by its header and library. Debian's xlsxwriter.pc carries the soname (4) as
# its version, so the version comes from the header's LXW_VERSION instead.
set(XLSXWRITER_MINIMUM_VERSION 1.1)
find_path(XLSXWRITER_INCLUDE_DIR NAMES xlsxwriter.h)
find_library(XLSXWRITER_LIBRARY NAMES xlsxwriter)
if(NOT XLSXWRITER_INCLUDE_DIR OR NOT XLSXWRITER_LIBRARY)
  message(FATAL_ERROR "libxlsxwriter not found (Debian: libxlsxwriter-dev)")
endif()
file(STRINGS "${XLSXWRITER_INCLUDE_DIR}/xlsxwriter.h" _lxw_version_line
  REGEX "^#define[ \t]+LXW_VERSION[ \t]+\"[^\"]+\"")
string(REGEX REPLACE "^#define[ \t]+LXW_VERSION[ \t]+\"([^\"]+)\".*" "\\1" XLSXWRITER_VERSION
  "${_lxw_version_line}")
if(NOT XLSXWRITER_VERSION OR XLSXWRITER_VERSION VERSION_LESS XLSXWRITER_MINIMUM_VERSION)
  message(FATAL_ERROR "libxlsxwriter ${XLSXWRITER_MINIMUM_VERSION} or later is needed, found "
    "'${XLSXWRITER_VERSION}' in ${XLSXWRITER_INCLUDE_DIR}/xlsxwriter.h")
endif()
message(STATUS "Found libxlsxwriter ${XLSXWRITER_VERSION}: ${XLSXWRITER_LIBRARY}")
add_library(XlsxWriter::XlsxWriter UNKNOWN IMPORTED)
set_target_properties(XlsxWriter::XlsxWriter PROPERTIES
  IMPORTED_LOCATION "${XLSXWRITER_LIBRARY}"
  INTERFACE_INCLUDE_DIRECTORIES "${XLSXWRITER_INCLUDE_DIR}")
