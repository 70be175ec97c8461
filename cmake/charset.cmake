# Sources are UTF-8. The Windows program holds its texts in code page 932, the system's ANSI
# code page, because it shows them through the ANSI interfaces; native builds keep UTF-8 for
# Linux terminals.
if(WIN32)
  add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:-finput-charset=UTF-8>
                      $<$<COMPILE_LANGUAGE:C,CXX>:-fexec-charset=CP932>)
endif()
