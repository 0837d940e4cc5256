# A thin shell over the CMake presets; see README.md.
#   make                 build the tools (build/release/plaxit, plaxit-list, plaxit-set,
#                        plaxit-map)
#   make run [LEVEL=f]   build it and start it on a level file
#   make test            build and run the whole test suite
#                        (both install the Debian packages they need first)
#   make install PREFIX=/some/dir
#   make test-asan       the whole suite under ASan and UBSan (clang)
#   make fuzz            each fuzz target for FUZZ_SECONDS (60) seconds
#   make bench           the micro benchmarks, the overlapping-records ratios,
#                        timed whole runs and the companions beside cat, dd
#                        and cp (on XFS with reflink too, as root)
#   make windows         build/windows/plaxit.exe and its companions (MinGW-w64)
#   make test-windows    the test suite of the Windows build, under Wine
#   make package         build/packages: the Windows zip and the Debian package
#   make map-picture     dock-map.png, the guide's map of the example level
#   make page-picture    dock-page.png, the README's picture of plaxit-map's page
#   make bench-page      plaxit-map's page of 100,000 and 1,000,000 objects timed in headless Chromium

LEVEL ?= examples/dock.level
PREFIX ?= /usr/local
FUZZ_SECONDS ?= 60
FUZZERS := review_walk object_record csv_reader edits

.PHONY: all release run test install clean asan test-asan fuzz bench windows test-windows package \
        map-picture page-picture bench-page

all: release

# Each build first installs the Debian packages it needs where they are
# missing (setup/packages.sh says what it installs, or how to).
release:
	@sh setup/packages.sh run
	cmake --preset release
	cmake --build --preset release

run: release
	./build/release/plaxit "$(LEVEL)"

test:
	@sh setup/packages.sh test
	cmake --preset dev
	cmake --build --preset dev
	ctest --preset dev

install: release
	cmake --install build/release --prefix "$(PREFIX)"

asan:
	cmake --preset asan
	cmake --build --preset asan

test-asan: asan
	ctest --preset asan

# A target with a seed corpus of its own has it in seeds-TARGET.
fuzz: asan
	@for f in $(FUZZERS); do \
	  echo "== $$f, $(FUZZ_SECONDS) s"; \
	  seeds=build/asan/fuzz/seeds-$$f; [ -d $$seeds ] || seeds=build/asan/fuzz/seeds; \
	  ./build/asan/fuzz/$${f}_fuzzer -max_total_time=$(FUZZ_SECONDS) -max_len=4096 \
	    -print_final_stats=1 build/asan/fuzz/corpus-$$f $$seeds || exit 1; \
	done

bench: release
	cmake --preset bench
	cmake --build --preset bench
	./build/bench/bench/plaxit_bench
	bench/overlap_ratio.sh build/release
	bench/whole_run.sh build/release/plaxit
	python3 bench/disk_speed.py build/release

windows:
	cmake --preset windows
	cmake --build --preset windows

test-windows: windows
	ctest --preset windows

# Only what the packages ship is built: no test suite, no GoogleTest.
package: release
	cmake --preset windows-package
	cmake --build --preset windows-package
	cd build/release && cpack -B ../packages
	cd build/windows-package && cpack -B ../packages
	rm -rf build/packages/_CPack_Packages
	@ls -l build/packages

# The map of the example level that the guide shows, drawn by plaxit-map
# and rendered by rsvg-convert (Debian: librsvg2-bin).
map-picture: release
	./build/release/plaxit-map -o build/dock-map.svg examples/dock.level
	rsvg-convert -o dock-map.png build/dock-map.svg

# The page of the example level with the jeep found and dragged, as
# headless Chromium shows it (Debian: chromium, chromium-driver,
# python3-selenium); no download lands anywhere.
page-picture: release
	/usr/bin/python3 bench/page_browser.py picture build/release/plaxit-map examples/dock.level dock-page.png

# How soon the page of 100,000 and of 1,000,000 objects is ready and how
# long a pan or zoom step draws, in headless Chromium (medians of 5 runs).
bench-page: release
	/usr/bin/python3 bench/page_browser.py bench build/release/plaxit-map 100000 1000000

clean:
	rm -rf build
