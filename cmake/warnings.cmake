# The project's own warnings, for everything built here (GoogleTest's and the system's headers
# are system includes, so they stay out). CI turns them into errors with PLV_WERROR; a user's
# build leaves it off, so that a newer compiler's new warning never stops an install.
option(PLV_WERROR "Treat the compiler's warnings as errors (CI and `make test`)" OFF)
# Every index into a standard container checked (std::vector::operator[], front(), back()):
# for the test builds, never for the program a user installs.
option(PLV_ASSERTIONS "Check indexes into standard containers (test builds)" OFF)

add_compile_options(-Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wsign-conversion
                    -Wold-style-cast -Wnon-virtual-dtor)
# GCC 12 at -O3 reports impossible overlaps inside std::string's operator+ (GCC bug 105329).
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  add_compile_options(-Wno-restrict)
endif()
if(PLV_WERROR)
  add_compile_options(-Werror)
endif()
if(PLV_ASSERTIONS OR PLV_FUZZ)
  add_compile_definitions(_GLIBCXX_ASSERTIONS)
endif()
