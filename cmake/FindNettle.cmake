# Finds Nettle (Debian: nettle-dev) and defines the imported target Nettle::Nettle. The static
# archive is preferred, so the program needs no shared library of it at run time, unless
# PLV_STATIC_NETTLE is off.
find_path(NETTLE_INCLUDE_DIR nettle/sha2.h)
find_library(NETTLE_STATIC_LIBRARY NAMES libnettle.a)
find_library(NETTLE_SHARED_LIBRARY NAMES nettle)
if(PLV_STATIC_NETTLE AND NETTLE_STATIC_LIBRARY)
  set(NETTLE_LIBRARY ${NETTLE_STATIC_LIBRARY})
else()
  set(NETTLE_LIBRARY ${NETTLE_SHARED_LIBRARY})
endif()

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Nettle REQUIRED_VARS NETTLE_LIBRARY NETTLE_INCLUDE_DIR)

if(Nettle_FOUND AND NOT TARGET Nettle::Nettle)
  add_library(Nettle::Nettle UNKNOWN IMPORTED)
  set_target_properties(Nettle::Nettle PROPERTIES IMPORTED_LOCATION "${NETTLE_LIBRARY}"
                                                  INTERFACE_INCLUDE_DIRECTORIES "${NETTLE_INCLUDE_DIR}")
endif()
mark_as_advanced(NETTLE_INCLUDE_DIR NETTLE_STATIC_LIBRARY NETTLE_SHARED_LIBRARY)
