# Writes the dynamic list of what the window module takes from the executable: every symbol
# the module leaves undefined. The executable exports those it defines, and nothing else.
#   cmake -DNM=<nm> -DMODULE=<module> -DOUT=<list> -P ModuleImports.cmake
execute_process(COMMAND ${NM} -D --undefined-only ${MODULE} OUTPUT_VARIABLE undefined RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot read the symbols of ${MODULE}")
endif()
string(REGEX MATCHALL "U [^\n@]+" symbols "${undefined}")
set(list "{\n")
foreach(symbol IN LISTS symbols)
  string(SUBSTRING "${symbol}" 2 -1 name)
  string(APPEND list "  ${name};\n")
endforeach()
string(APPEND list "};\n")
file(WRITE ${OUT}.new "${list}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
