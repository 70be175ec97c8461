# Every target links this interface: the same warnings on both compilers, and a warning is an
# error so the builds stay warning-free.
add_library(vorlandix_warnings INTERFACE)
add_library(vorlandix::warnings ALIAS vorlandix_warnings)
target_compile_options(vorlandix_warnings INTERFACE
  -Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion -Werror)
