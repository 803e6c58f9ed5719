# The stand-in game site's certificate and private key, made for this build tree at configure
# time and kept in it: no key is ever committed or packaged, and no two build trees share one.
# VK_STAND_IN_CERTIFICATE and VK_STAND_IN_KEY name the two PEM files.
set(VK_STAND_IN_DIR ${CMAKE_BINARY_DIR}/stand-in-site)
set(VK_STAND_IN_CERTIFICATE ${VK_STAND_IN_DIR}/stand-in-site.crt)
set(VK_STAND_IN_KEY ${VK_STAND_IN_DIR}/stand-in-site.key)
if(NOT EXISTS ${VK_STAND_IN_CERTIFICATE} OR NOT EXISTS ${VK_STAND_IN_KEY})
  find_program(VK_OPENSSL openssl REQUIRED)
  file(MAKE_DIRECTORY ${VK_STAND_IN_DIR})
  execute_process(
    COMMAND ${VK_OPENSSL} req -x509 -newkey rsa:2048 -nodes -days 36500
            -subj "/CN=127.0.0.1/O=Game site stand-in"
            -addext "subjectAltName=IP:127.0.0.1" -addext "basicConstraints=critical,CA:FALSE"
            -keyout ${VK_STAND_IN_KEY} -out ${VK_STAND_IN_CERTIFICATE}
    RESULT_VARIABLE made OUTPUT_QUIET ERROR_VARIABLE said)
  if(NOT made EQUAL 0)
    file(REMOVE ${VK_STAND_IN_CERTIFICATE} ${VK_STAND_IN_KEY})
    message(FATAL_ERROR "the stand-in site's certificate could not be made: ${said}")
  endif()
endif()
