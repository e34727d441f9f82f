# Frangeur: build, run and test. `make run` and `make test` install what is
# missing on a Debian 12 machine first (apt-get as root, sudo otherwise).

BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 20

# Debian packages needed to build, run and test the program.
PACKAGES := build-essential cmake ninja-build pkg-config \
            qt6-base-dev qt6-translations-l10n libgl-dev libgtest-dev libgmock-dev libbenchmark-dev \
            clang clang-format libclang-rt-14-dev libfftw3-dev libpng-dev libassimp-dev libsleef-dev \
            libtiff-dev zlib1g-dev libfreetype-dev openmpi-bin libopenmpi-dev \
            xvfb xauth xdotool x11-utils imagemagick poppler-utils \
            python3 python3-numpy fonts-dejavu-core fonts-urw-base35 cups cups-bsd printer-driver-cups-pdf
# Packaging and checking the installed program (make deb, the package test).
PACKAGES += dpkg-dev lintian desktop-file-utils appstream shared-mime-info xdg-utils \
            libfile-mimeinfo-perl man-db bash-completion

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

# Short libFuzzer runs of the project and point-list readers, of the
# point-cloud reader and of the mesh readers (clang build of its own), sharing
# FUZZ_SECONDS. A run that finds a fault fails with its report.
FUZZ_EACH = $$(( ($(FUZZ_SECONDS) + 2) / 3 ))
fuzz_run = $(BUILD)-fuzz/$(1) -max_total_time=$(FUZZ_EACH) -rss_limit_mb=2048 -timeout=10 \
	  -artifact_prefix=$(BUILD)-fuzz/ $(BUILD)-fuzz/$(2) tests/fuzz/$(2) >$(BUILD)-fuzz/$(1).log 2>&1 \
	  && grep "^Done" $(BUILD)-fuzz/$(1).log || { tail -n 40 $(BUILD)-fuzz/$(1).log; exit 1; }
test-fuzz: deps
	cmake -S tests/fuzz -B $(BUILD)-fuzz -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
	cmake --build $(BUILD)-fuzz -j $(JOBS)
	mkdir -p $(BUILD)-fuzz/corpus $(BUILD)-fuzz/corpus-point-cloud $(BUILD)-fuzz/corpus-meshes
	@$(call fuzz_run,fuzz_readers,corpus)
	@$(call fuzz_run,fuzz_point_cloud,corpus-point-cloud)
	@$(call fuzz_run,fuzz_meshes,corpus-meshes)

bench: build
	$(BUILD)/bench/frangeur-bench
	QT_QPA_PLATFORM=offscreen $(BUILD)/bench/frangeur-bench-window
	$(BUILD)/bench/frangeur-bench-model-reading --calc $(BUILD)/app/frangeur-calc
	/usr/bin/python3 bench/calc_memory.py $(BUILD)/app/frangeur-calc
	/usr/bin/python3 bench/calc_mpi.py $(BUILD)/app/frangeur-calc-mpi
	/usr/bin/python3 bench/sheet_quality.py $(BUILD)/app/frangeur-calc
	/usr/bin/python3 bench/sheet_memory.py $(BUILD)/app/frangeur-calc

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

format-check:
	@clang-format --dry-run --Werror $$(git ls-files '*.cpp' '*.h') && echo "Formatting: clean"


clean:
	rm -rf $(BUILD) $(BUILD)-fuzz

# The Debian packages frangeur and frangeur-mpi, in $(BUILD).
.PHONY: deb
deb: build
	cd $(BUILD) && cpack -G DEB
	@ls $(BUILD)/*.deb
