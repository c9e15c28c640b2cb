# The two commands: `make run` starts the app on the desktop host, `make test` builds and runs every test.
# Builds hold back new compile jobs while the machine's load is above its core count.
LOAD := $(shell nproc)
.PHONY: run test setup

setup:
	@./scripts/setup

# The host opens the textbook lessons and walks the app's main road (the lessons, the reading module, the video
# library, mental arithmetic, the quiz contest) until the contest's exit closes the activity, so that
# `make run` ends by itself; RUN_PARAM, RUN_SCRIPT and ARGS change that.
RUN_PARAM ?= RudaDaZeZevu|10001
RUN_SCRIPT ?= tools/host/scripts/main_road.txt
run: setup
	cmake --preset release >/dev/null
	cmake --build --preset release --target tessaly-host -- -l $(LOAD)
	./build/release/tools/tessaly-host --param '$(RUN_PARAM)' --script $(RUN_SCRIPT) $(ARGS)

test: setup
	cmake --preset dev
	cmake --build --preset dev -- -l $(LOAD)
	ctest --preset dev
	cmake --preset tsan
	cmake --build --preset tsan -- -l $(LOAD)
	ctest --preset tsan --no-tests=ignore
	cmake --preset m32
	cmake --build --preset m32 -- -l $(LOAD)
	ctest --preset m32
	cmake --preset release
	cmake --build --preset release -- -l $(LOAD)
	ctest --preset release
	cmake --preset fuzz
	cmake --build --preset fuzz -- -l $(LOAD)
	ctest --preset fuzz --no-tests=ignore
