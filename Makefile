# The two commands: `make run` starts the app on the desktop host, `make test` builds and runs every test.
.PHONY: run test setup

setup:
	@./scripts/setup

run: setup
	cmake --preset release >/dev/null
	cmake --build --preset release --target tessaly-host
	./build/release/tools/tessaly-host $(ARGS)

test: setup
	cmake --preset dev
	cmake --build --preset dev
	ctest --preset dev
	cmake --preset tsan
	cmake --build --preset tsan
	ctest --preset tsan --no-tests=ignore
	cmake --preset fuzz
	cmake --build --preset fuzz
	ctest --preset fuzz --no-tests=ignore
