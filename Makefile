# Zelkor: `make run` plays the game, `make test` runs every test. Both install what is missing first.

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
NO_WINDOW_BUILD ?= build-no-window
WEB_BUILD  ?= build-web
WEB_PORT   ?= 8000
JOBS       ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all layers deps deps-play deps-web configure configure-play build build-asan run play-terminal web serve-web \
	test test-no-window test-fast bench bench-web fuzz clean format

all: build

# The build options (CMAKE_FLAGS="-DZK_WINDOW=OFF -DZK_AUDIO=OFF") decide what playing needs.
DEPS_OPTIONS := $(filter -DZK_WINDOW=% -DZK_AUDIO=% -DZK_TERMINAL=%,$(CMAKE_FLAGS))

deps:
	@bash scripts/install-deps.sh all

# Playing needs fewer packages than testing; the tests and benchmarks are left out of a build whose
# test packages are not installed.
deps-play:
	@bash scripts/install-deps.sh play $(DEPS_OPTIONS)

deps-web:
	@bash scripts/install-deps.sh web

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

configure-play: deps-play
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DZK_SANITIZE=ON -DZK_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)

# Only what the game needs: the engine and the game, not the tests and benchmarks.
run: configure-play
	cmake --build $(BUILD) -j $(JOBS) --target zelkor
	./$(BUILD)/zelkor

# The game in the current terminal: the usual configuration with the terminal backend put first
# (the first value of a key wins).
play-terminal: configure-play
	cmake --build $(BUILD) -j $(JOBS) --target zelkor
	{ echo 'display_backend:terminal,'; cat zk-config.txt; } > $(BUILD)/zk-config-terminal.txt
	ZELKOR_CONFIG=$(BUILD)/zk-config-terminal.txt ./$(BUILD)/zelkor

# The browser build: the maze game (index.html) and the examples as pages in $(WEB_BUILD)/site, a
# folder of static files for any web server. emcc's JavaScript tools need Debian's node modules.
web: deps-web
	NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_BUILD) -j $(JOBS)

# The site on this machine only: http://127.0.0.1:$(WEB_PORT)/ (a page from file:// cannot load its
# WebAssembly).
serve-web: web
	@echo "Serving $(WEB_BUILD)/site at http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_BUILD)/site

# The browser backend against xterm.js in the same Chromium (npm packages in bench/web, not CI).
bench-web: web
	bash scripts/run-bench-web.sh $(WEB_BUILD)

# The engine's folders include only from the folders below them: the script fails on a cycle.
layers:
	python3 scripts/include-graph.py

# The whole suite, once in the normal build and once under AddressSanitizer and UBSan, and the
# browser build's tests in a headless Chromium; then the headless and terminal suites in a build
# without the window and SFML's audio, which must name neither SFML, OpenGL nor X11.
test: build build-asan web layers
	bash scripts/run-tests.sh $(BUILD) $(ASAN_BUILD) $(WEB_BUILD)
	JOBS=$(JOBS) bash scripts/check-without-window.sh $(NO_WINDOW_BUILD)

test-no-window: deps layers
	JOBS=$(JOBS) bash scripts/check-without-window.sh $(NO_WINDOW_BUILD)

# The normal build's suite only, for a quick check while working.
test-fast: build layers
	bash scripts/run-tests.sh $(BUILD)

bench: build
	bash scripts/run-bench.sh $(BUILD)

fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZK_BUILD_FUZZ=ON \
	  -DZK_BUILD_TESTS=OFF -DZK_BUILD_BENCH=OFF $(CMAKE_FLAGS)
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@echo "Fuzz targets are in $(FUZZ_BUILD)/fuzz; run one with e.g. $(FUZZ_BUILD)/fuzz/fuzz_match -max_total_time=60"

format:
	clang-format -i $$(git ls-files '*.h' '*.cpp')

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
