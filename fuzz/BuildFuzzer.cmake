# Configures and builds the fuzzer project with clang++; run by the picture_fuzzer_build test as
#   cmake -DSOURCE_DIR=<this directory> -DBINARY_DIR=<build directory> [-DGENERATOR=<generator>] -P BuildFuzzer.cmake
foreach(required SOURCE_DIR BINARY_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "BuildFuzzer.cmake needs -D${required}=...")
  endif()
endforeach()

find_program(CLANGXX NAMES clang++ clang++-14)
if(NOT CLANGXX)
  message(FATAL_ERROR "clang++ not found: the picture fuzzer needs clang and libFuzzer "
                      "(Debian: apt-get install clang-14 libclang-rt-14-dev)")
endif()

set(generator_option)
if(GENERATOR AND NOT EXISTS ${BINARY_DIR}/CMakeCache.txt)
  set(generator_option -G ${GENERATOR})
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} ${generator_option} -S ${SOURCE_DIR} -B ${BINARY_DIR} -DCMAKE_CXX_COMPILER=${CLANGXX}
  RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "configuring the picture fuzzer with ${CLANGXX} failed")
endif()

cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY_DIR} --parallel ${cores} RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "building the picture fuzzer failed")
endif()
