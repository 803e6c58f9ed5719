cmake_minimum_required(VERSION 3.25)
# No private key is under version control: the stand-in site's is made per build tree.
# Run as: cmake -DSOURCE=<tree> -P NoPrivateKey.cmake
find_program(GIT git)
if(NOT GIT OR NOT EXISTS ${SOURCE}/.git)
  message(STATUS "not a git checkout: nothing to look at")
  return()
endif()
execute_process(COMMAND ${GIT} -C ${SOURCE} grep -I -l -E -e "-----BEGIN ([A-Z0-9]+ )*PRIVATE KEY-----"
                RESULT_VARIABLE result OUTPUT_VARIABLE files)
if(result EQUAL 0)
  message(FATAL_ERROR "private keys under version control:\n${files}")
endif()
