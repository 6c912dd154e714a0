# Warnings are errors in all of our own code.
add_library(kel_warnings INTERFACE)
target_compile_options(kel_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Werror
  -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wconversion
  -Wimplicit-fallthrough)
