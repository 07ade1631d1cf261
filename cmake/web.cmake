# The browser build (scripts/web, configured through emcmake): SDL2,
# SDL2_mixer and zlib come as static libraries compiled with emcc into the
# prefixes named here; OpenGL is the browser's WebGL under emscripten's
# emulation of the fixed-function calls the renderer makes.
set(BURROWMIRE_WEB_PREFIXES "" CACHE STRING "Folders holding the emcc-built SDL2, SDL2_mixer and zlib")
# The data packed into the page: the committed data folder (scripts/web hands
# in a copy without anything a local run left in data/save).
set(BURROWMIRE_WEB_DATA "${CMAKE_SOURCE_DIR}/data" CACHE PATH "The data folder packed into the page")

set(web_includes "")
foreach(prefix IN LISTS BURROWMIRE_WEB_PREFIXES)
  foreach(folder include include/SDL2)
    if(IS_DIRECTORY "${prefix}/${folder}")
      list(APPEND web_includes "${prefix}/${folder}")
    endif()
  endforeach()
endforeach()
foreach(library SDL2 SDL2_mixer z)
  find_library(web_${library} NAMES ${library} PATHS ${BURROWMIRE_WEB_PREFIXES}
               PATH_SUFFIXES lib NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH REQUIRED)
endforeach()

add_library(web_sdl INTERFACE)
target_include_directories(web_sdl INTERFACE ${web_includes})
# The mixer before SDL itself, as static libraries are searched in order.
target_link_libraries(web_sdl INTERFACE ${web_SDL2_mixer} ${web_SDL2})
set(SDL_LIBRARIES web_sdl)

add_library(ZLIB::ZLIB INTERFACE IMPORTED)
target_include_directories(ZLIB::ZLIB INTERFACE ${web_includes})
target_link_libraries(ZLIB::ZLIB INTERFACE ${web_z})
add_library(OpenGL::GL INTERFACE IMPORTED)

# burrowmire_web_link(TARGET): the page's program: the main loop belongs to
# the browser, the data is packed beside it, what the game writes lives in
# IndexedDB, and the JavaScript the page talks to is kept.
function(burrowmire_web_link target)
  set(web_dir ${CMAKE_SOURCE_DIR}/src/platform/web)
  target_link_options(${target} PRIVATE
    -sLEGACY_GL_EMULATION=1
    -sMIN_WEBGL_VERSION=1
    -sALLOW_MEMORY_GROWTH=1
    -sFORCE_FILESYSTEM=1
    -sENVIRONMENT=web
    -sEXIT_RUNTIME=0
    -lidbfs.js
    "SHELL:--js-library ${web_dir}/web_library.js"
    "SHELL:--pre-js ${web_dir}/web_storage.js"
    "-sEXPORTED_FUNCTIONS=['_main']"
    "-sEXPORTED_RUNTIME_METHODS=['ccall','cwrap','UTF8ToString','FS']"
    "SHELL:--preload-file ${BURROWMIRE_WEB_DATA}@/data")
  file(GLOB_RECURSE web_data CONFIGURE_DEPENDS ${BURROWMIRE_WEB_DATA}/*)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${web_dir}/web_library.js ${web_dir}/web_storage.js ${web_data})
endfunction()
