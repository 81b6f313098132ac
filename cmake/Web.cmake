# The browser build (configured with emcmake): the maze game and the examples as pages in one folder
# of static files, build-web/site, that any web server serves. Each page loads its game's JavaScript
# and WebAssembly and the game's files packed beside them (sprites, sounds, configuration, font).

set(ZK_BROWSER_DIR ${PROJECT_SOURCE_DIR}/engine/platform/browser)
# The page-side halves of the browser backend and of the Web Audio sounds (JavaScript libraries).
set(ZK_WEB_JS_LIBRARIES ${ZK_BROWSER_DIR}/zelkor-browser.js)
if(ZK_AUDIO_WAY STREQUAL "web")
  list(APPEND ZK_WEB_JS_LIBRARIES ${PROJECT_SOURCE_DIR}/engine/audio/web/zelkor-audio.js)
endif()
set(ZK_SITE_DIR ${PROJECT_BINARY_DIR}/site)

# The link flags every page shares:
# - ASYNCIFY: the game loop gives the browser its turn every step (emscripten_sleep) and goes on
#   where it was, so games keep their plain loop;
# - IDBFS: the files a game writes are kept in the browser's IndexedDB across reloads (the page's
#   loader mirrors them);
# - the page's hooks (screen text, step count) and the file system for the loader.
set(ZK_WEB_LINK_OPTIONS
    -sASYNCIFY=1
    -sASYNCIFY_STACK_SIZE=65536
    "-sASYNCIFY_IMPORTS=['zk_browser_open']"
    -sALLOW_MEMORY_GROWTH=1
    -sENVIRONMENT=web
    -sFORCE_FILESYSTEM=1
    -lidbfs.js
    "-sEXPORTED_FUNCTIONS=['_main','_zk_browser_screen_text','_zk_browser_step']"
    "-sEXPORTED_RUNTIME_METHODS=['FS','IDBFS','UTF8ToString','addRunDependency','removeRunDependency']")
foreach(library ${ZK_WEB_JS_LIBRARIES})
  list(APPEND ZK_WEB_LINK_OPTIONS "SHELL:--js-library ${library}")
endforeach()
if(CMAKE_BUILD_TYPE STREQUAL "Debug")
  list(APPEND ZK_WEB_LINK_OPTIONS -sASSERTIONS=1)
endif()

# The configuration the pages read: the game's own with the browser display first (the first value of
# a key wins); the prompt example keeps every default but the display.
file(READ ${PROJECT_SOURCE_DIR}/zk-config.txt ZK_GAME_CONFIG)
file(WRITE ${PROJECT_BINARY_DIR}/web/game/zk-config.txt "display_backend:browser,\n${ZK_GAME_CONFIG}")
file(READ ${PROJECT_SOURCE_DIR}/examples/rogue/zk-config.txt ZK_ROGUE_CONFIG)
file(WRITE ${PROJECT_BINARY_DIR}/web/rogue/zk-config.txt "display_backend:browser,\n${ZK_ROGUE_CONFIG}")
file(READ ${PROJECT_SOURCE_DIR}/examples/widgets/zk-config.txt ZK_WIDGETS_CONFIG)
file(WRITE ${PROJECT_BINARY_DIR}/web/widgets/zk-config.txt "display_backend:browser,\n${ZK_WIDGETS_CONFIG}")
file(WRITE ${PROJECT_BINARY_DIR}/web/example/zk-config.txt "display_backend:browser,\n")

# add_zk_page(<target> <page> <title> <sources> FILES <source@packed> ...): one game as a page.
function(add_zk_page target page title)
  cmake_parse_arguments(PAGE "" "" "SOURCES;FILES;LIBRARIES" ${ARGN})
  if(NOT TARGET ${target})
    add_executable(${target} ${PAGE_SOURCES})
  endif()
  target_link_libraries(${target} PRIVATE ${PAGE_LIBRARIES})
  set(preload "")
  set(depends "")
  foreach(entry ${PAGE_FILES})
    string(REPLACE "@" ";" parts "${entry}")
    list(GET parts 0 source)
    list(APPEND preload "SHELL:--preload-file ${entry}")
    list(APPEND depends ${source})
  endforeach()
  target_link_options(${target} PRIVATE ${ZK_WEB_LINK_OPTIONS} ${preload})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZK_SITE_DIR} SUFFIX ".js"
                        LINK_DEPENDS "${ZK_WEB_JS_LIBRARIES};${depends}")
  set(ZK_PAGE_TITLE ${title})
  set(ZK_PAGE_SCRIPT ${target}.js)
  configure_file(${ZK_BROWSER_DIR}/page.html.in ${ZK_SITE_DIR}/${page} @ONLY)
endfunction()

configure_file(${ZK_BROWSER_DIR}/zelkor-page.js ${ZK_SITE_DIR}/zelkor-page.js COPYONLY)

set(ZK_FONT_FILE ${PROJECT_SOURCE_DIR}/zk-font.ttf@/zk-font.ttf)
if(ZK_BUILD_GAME)
  add_zk_page(zelkor index.html "Zelkor"
              FILES ${PROJECT_SOURCE_DIR}/sprites@/sprites ${PROJECT_SOURCE_DIR}/sounds@/sounds
                    ${PROJECT_BINARY_DIR}/web/game/zk-config.txt@/zk-config.txt ${ZK_FONT_FILE})
endif()
add_zk_page(rogue rogue.html "Zelkor: rogue" SOURCES ${PROJECT_SOURCE_DIR}/examples/rogue/rogue.cpp
            LIBRARIES zk
            FILES ${PROJECT_SOURCE_DIR}/examples/rogue/title.xp@/title.xp
                  ${PROJECT_BINARY_DIR}/web/rogue/zk-config.txt@/zk-config.txt ${ZK_FONT_FILE})
add_zk_page(prompt prompt.html "Zelkor: prompt" SOURCES ${PROJECT_SOURCE_DIR}/examples/prompt/prompt.cpp
            LIBRARIES zk
            FILES ${PROJECT_BINARY_DIR}/web/example/zk-config.txt@/zk-config.txt ${ZK_FONT_FILE})
add_zk_page(widgets widgets.html "Zelkor: widgets" SOURCES ${PROJECT_SOURCE_DIR}/examples/widgets/widgets.cpp
            LIBRARIES zk
            FILES ${PROJECT_BINARY_DIR}/web/widgets/zk-config.txt@/zk-config.txt ${ZK_FONT_FILE})
add_custom_target(web ALL DEPENDS rogue prompt widgets $<$<BOOL:${ZK_BUILD_GAME}>:zelkor>)

# The tests drive the pages in a headless Chromium over its DevTools protocol, from node; they need
# both, and are left out (with a word) where either is missing.
find_program(ZK_NODE node)
find_program(ZK_CHROMIUM NAMES chromium chromium-browser)
if(ZK_NODE AND ZK_CHROMIUM)
  enable_testing()
  file(GLOB ZK_WEB_TESTS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/web/*.test.mjs)
  foreach(test_file ${ZK_WEB_TESTS})
    get_filename_component(name ${test_file} NAME_WE)
    add_test(NAME web_${name} COMMAND ${ZK_NODE} --experimental-websocket ${test_file})
    set_tests_properties(web_${name} PROPERTIES LABELS web TIMEOUT 600 ENVIRONMENT
                         "ZK_SITE=${ZK_SITE_DIR};ZK_CHROMIUM=${ZK_CHROMIUM};ZK_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  endforeach()
else()
  message(STATUS "node or chromium not found: the browser tests are not run (make test installs them)")
endif()

# make bench-web: the redraw benchmark's frames in the browser backend and, from the terminal
# backend's bytes, in xterm.js (bench/web; its npm packages are installed by scripts/run-bench-web.sh).
set(ZK_BENCH_SITE_DIR ${PROJECT_BINARY_DIR}/bench-site)
# The terminal backend's output, which the browser build does not hold, is compiled in for the bytes
# xterm.js is fed: the same frames through the same code as in a terminal.
add_executable(zk_bench_web EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/bench/web/bench_browser.cpp
               ${PROJECT_SOURCE_DIR}/engine/platform/terminal/TerminalDisplay.cpp)
target_include_directories(zk_bench_web PRIVATE ${PROJECT_SOURCE_DIR}/engine/platform/terminal)
target_link_libraries(zk_bench_web PRIVATE zk_internal)
target_link_options(zk_bench_web PRIVATE ${ZK_WEB_LINK_OPTIONS} "SHELL:--preload-file ${ZK_FONT_FILE}")
set_target_properties(zk_bench_web PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${ZK_BENCH_SITE_DIR} SUFFIX ".js")
add_custom_command(TARGET zk_bench_web POST_BUILD
                   COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/bench/web/bench.html ${ZK_BENCH_SITE_DIR}/)
