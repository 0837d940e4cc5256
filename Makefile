# A thin shell over the CMake presets; see README.md.
#   make                 build the tool (build/release/plaxit)
#   make run [LEVEL=f]   build it and start it on a level file
#   make test            build and run the whole test suite
#   make install PREFIX=/some/dir

LEVEL ?= examples/dock.level
PREFIX ?= /usr/local

.PHONY: all release run test install clean

all: release

release:
	cmake --preset release
	cmake --build --preset release

run: release
	./build/release/plaxit "$(LEVEL)"

test:
	cmake --preset dev
	cmake --build --preset dev
	ctest --preset dev

install: release
	cmake --install build/release --prefix "$(PREFIX)"

clean:
	rm -rf build
