# The message a second start hands to the running instance comes from another
# process. Built from the sources so that the fuzzer instruments them.
vornadel_fuzz(fuzz_instance_message
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/fuzz_instance_message.cpp
          ${CMAKE_SOURCE_DIR}/src/platform/InstanceMessageCodec.cpp
  LIBS Qt6::Core)
target_include_directories(fuzz_instance_message PRIVATE ${CMAKE_SOURCE_DIR}/src)
