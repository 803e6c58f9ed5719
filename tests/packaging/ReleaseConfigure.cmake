cmake_minimum_required(VERSION 3.25)
# A release build refuses to configure without its sites, or with a site on this machine, and
# configures with real ones. Run as: cmake -DSOURCE=<tree> -DWORK=<folder> -P ReleaseConfigure.cmake
set(cases
  "no site|-DVK_GATEWAY_HOST=gateway.vornakel.example|a release build needs the game site"
  "no gateway|-DVK_GAME_SITE=https://play.vornakel.example|a release build needs the cloud platform's gateway"
  "loopback site|-DVK_GAME_SITE=https://127.0.0.1:15443,-DVK_GATEWAY_HOST=gateway.vornakel.example|cannot ship for a site on this machine"
  "localhost site|-DVK_GAME_SITE=https://localhost,-DVK_GATEWAY_HOST=gateway.vornakel.example|cannot ship for a site on this machine"
  "loopback gateway|-DVK_GAME_SITE=https://play.vornakel.example,-DVK_GATEWAY_HOST=127.0.0.1|cannot send payments to a gateway on this machine"
  "real sites|-DVK_GAME_SITE=https://play.vornakel.example,-DVK_GATEWAY_HOST=gateway.vornakel.example|")
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 settings)
  string(REPLACE "," ";" settings "${settings}")
  list(LENGTH fields count)
  set(expected "")
  if(count GREATER 2)
    list(GET fields 2 expected)
  endif()
  math(EXPR index "${index} + 1")
  set(tree ${WORK}/release-configure-${index})
  file(REMOVE_RECURSE ${tree})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${tree} -G Ninja -DVK_RELEASE=ON -DVK_BUILD_TESTS=OFF -DVK_BUILD_BENCHMARKS=OFF ${settings}
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "${name}: the release build did not configure:\n${err}")
    endif()
    if(EXISTS ${tree}/GameLoader/embed-vk_stand_in_certificate.S)
      message(FATAL_ERROR "${name}: a release build embeds the stand-in's certificate")
    endif()
  else()
    if(result EQUAL 0)
      message(FATAL_ERROR "${name}: a release build configured")
    endif()
    string(FIND "${err}" "${expected}" found)
    if(found EQUAL -1)
      message(FATAL_ERROR "${name}: refused without saying \"${expected}\":\n${err}")
    endif()
  endif()
  file(REMOVE_RECURSE ${tree})
  message(STATUS "${name}: as expected")
endforeach()
