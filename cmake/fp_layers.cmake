# One static library per folder of src/, linked one way (the order is tools/layers.txt).
#
#   fp_layer(<target> DIRS <folders below src/>... [DEPS <lower layer targets>...]
#            [PRIVATE_DEPS <external targets>...] [DEFINITIONS <definitions>...])
#
# makes <target> from the .cpp files of the folders (an INTERFACE library when they hold only
# headers), links the lower layers PUBLIC and the outside libraries PRIVATE, and gives it the
# project's flags. A layer names only the layers directly below it; the rest comes along.
#
#   fp_layer_link_check(<target>)
#
# links every object of <target> (whole archive) into a program of its own that links nothing
# but <target>'s declared dependencies. A call from the layer into a higher one is then an
# undefined reference, so the build fails at link time as well as at the include check.
include_guard(GLOBAL)

function(fp_layer name)
  cmake_parse_arguments(L "" "" "DIRS;DEPS;PRIVATE_DEPS;DEFINITIONS" ${ARGN})
  set(sources)
  foreach(dir IN LISTS L_DIRS)
    file(GLOB found CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp)
    list(APPEND sources ${found})
  endforeach()
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${L_DEPS} PRIVATE ${L_PRIVATE_DEPS})
    if(L_DEFINITIONS)
      target_compile_definitions(${name} PRIVATE ${L_DEFINITIONS})
    endif()
    fp_flags(${name})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${L_DEPS})
  endif()
  set_property(TARGET ${name} PROPERTY FP_LAYER_DIRS "${L_DIRS}")
endfunction()

function(fp_layer_link_check name)
  get_target_property(kind ${name} TYPE)
  if(NOT kind STREQUAL "STATIC_LIBRARY")
    return()
  endif()
  set(main ${CMAKE_BINARY_DIR}/fp_layer_link_check_main.cpp)
  if(NOT EXISTS ${main})
    file(WRITE ${main} "int main() { return 0; }\n")
  endif()
  add_executable(${name}_link_check ${main})
  target_link_libraries(${name}_link_check PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${name}>")
  # The layer's own outside libraries (PRIVATE ones are not passed on by a static library's
  # usage requirements when it is linked whole).
  get_target_property(deps ${name} LINK_LIBRARIES)
  if(deps)
    target_link_libraries(${name}_link_check PRIVATE ${deps})
  endif()
  fp_flags(${name}_link_check)
endfunction()
