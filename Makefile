# Frangeur: build, run and test. `make run` and `make test` install what is
# missing on a Debian 12 machine first (apt-get as root, sudo otherwise).

BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 20

# Debian packages needed to build, run and test the program.
PACKAGES := build-essential cmake ninja-build pkg-config \
            qt6-base-dev libgl-dev libgtest-dev libgmock-dev libbenchmark-dev \
            clang clang-format libclang-rt-14-dev libfftw3-dev libpng-dev libsleef-dev \
            xvfb xauth xdotool x11-utils imagemagick poppler-utils \
            python3 python3-numpy fonts-dejavu-core fonts-urw-base35 cups cups-bsd printer-driver-cups-pdf

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps configure build run test test-fuzz bench format format-check clean

all: build

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

$(BUILD)/build.ninja: CMakeLists.txt | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/app && ./frangeur

# The formatting check and the fuzz run first, so that CTest's summary closes the run.
test: build
	$(MAKE) --no-print-directory format-check
	$(MAKE) --no-print-directory test-fuzz
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# Short libFuzzer runs of the two file readers (clang build of its own).
test-fuzz: deps
	cmake -S tests/fuzz -B $(BUILD)-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	cmake --build $(BUILD)-fuzz -j $(JOBS)
	mkdir -p $(BUILD)-fuzz/corpus
	$(BUILD)-fuzz/fuzz_readers -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 $(BUILD)-fuzz/corpus tests/fuzz/corpus 2>&1 | tail -n 3

bench: build
	$(BUILD)/bench/frangeur-bench

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

format-check:
	@clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h') && echo "Formatting: clean"


clean:
	rm -rf $(BUILD) $(BUILD)-fuzz
