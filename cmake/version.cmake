# The version both programs report, from project(VERSION): one generated header, vorlandix_version.h,
# reached through the vorlandix::version library.
set(VORLANDIX_VERSION_INCLUDE ${PROJECT_BINARY_DIR}/include/vorlandix_version)
configure_file(${CMAKE_CURRENT_LIST_DIR}/vorlandix_version.h.in
               ${VORLANDIX_VERSION_INCLUDE}/vorlandix_version.h @ONLY)
add_library(vorlandix_version INTERFACE)
add_library(vorlandix::version ALIAS vorlandix_version)
target_include_directories(vorlandix_version INTERFACE ${VORLANDIX_VERSION_INCLUDE})
