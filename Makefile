# Frangeur: build, run and test. `make run` and `make test` install what is
# missing on a Debian 12 machine first (apt-get as root, sudo otherwise).

BUILD      ?= build
RUN_BUILD  ?= $(BUILD)-run
FUZZ_BUILD ?= $(BUILD)-fuzz
BUILD_TYPE ?= RelWithDebInfo
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 60

# Debian packages needed to build and run the window program: the compiler,
# CMake and Ninja, Qt and the libraries it links (Freetype: the configure of
# the renderer's calibration sheet).
RUN_PACKAGES := build-essential cmake ninja-build pkg-config \
            qt6-base-dev qt6-translations-l10n libgl-dev \
            libfftw3-dev libpng-dev libsleef-dev libtiff-dev zlib1g-dev libfreetype-dev fonts-dejavu-core
# And those the tests, the benchmarks, the fuzz targets, MPI and the
# end-to-end scripts need on top.
TEST_PACKAGES := $(RUN_PACKAGES) \
            libgtest-dev libgmock-dev libbenchmark-dev \
            clang clang-format libclang-rt-14-dev libassimp-dev \
            openmpi-bin libopenmpi-dev \
            xvfb xauth xdotool x11-utils imagemagick poppler-utils \
            python3 python3-numpy fonts-urw-base35 cups cups-bsd printer-driver-cups-pdf \
            dpkg-dev lintian desktop-file-utils appstream shared-mime-info xdg-utils \
            libfile-mimeinfo-perl man-db bash-completion
# (The last line: packaging and checking the installed program, make deb and
# the package test.)

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: all deps deps-run configure build run test test-fuzz fuzz fuzz-build fuzz-merge bench \
        format format-check clean

all: build

# Installs the packages of the list given that are missing.
install_missing = missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq --no-install-recommends $$missing; \
	fi

deps:
	@$(call install_missing,$(TEST_PACKAGES))

deps-run:
	@$(call install_missing,$(RUN_PACKAGES))

# The test build: everything, warnings as errors.
configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DFRANGEUR_WERROR=ON

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# The window program alone, in a build of its own without the tests (nor
# what only they need).
run: deps-run
	cmake -S . -B $(RUN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DFRANGEUR_BUILD_TESTS=OFF
	cmake --build $(RUN_BUILD) -j $(JOBS) --target frangeur
	cd $(RUN_BUILD)/app && ./frangeur

# The formatting check and the fuzz corpora first, so that CTest's summary
# closes the run.
test: build
	$(MAKE) --no-print-directory format-check
	$(MAKE) --no-print-directory test-fuzz
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The fuzz targets of the file readers: the libraries built again with clang,
# libFuzzer's instrumentation and the sanitizers, in a build of their own.
FUZZ_TARGETS := fuzz_readers fuzz_point_cloud fuzz_meshes
fuzz-build: deps
	@# A fuzz build configured from the fuzz folder alone (as it once was) is
	@# made afresh from the whole project.
	@if [ -f $(FUZZ_BUILD)/CMakeCache.txt ] && \
	    ! grep -qx 'CMAKE_HOME_DIRECTORY:INTERNAL=$(CURDIR)' $(FUZZ_BUILD)/CMakeCache.txt; then \
	    rm -rf $(FUZZ_BUILD); fi
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DCMAKE_CXX_COMPILER=clang++ -DFRANGEUR_SANITIZE=fuzzer -DFRANGEUR_BUILD_TESTS=OFF >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target $(FUZZ_TARGETS)

# Each target replays its checked-in corpus and seeds once (-runs=0): the
# same inputs on every run.
test-fuzz: fuzz-build
	cd $(FUZZ_BUILD) && ctest --output-on-failure -j $(JOBS)

# Exploration: each target mutates its corpus for FUZZ_SECONDS, keeping what
# it finds in $(FUZZ_BUILD)/corpus/<target>/. A fault stops it with its
# report, the input that made it left in $(FUZZ_BUILD). `make fuzz-merge`
# then keeps, in tests/fuzz/corpus/, the fewest inputs that cover as much.
fuzz: fuzz-build
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$t; \
	  echo "$$t: $(FUZZ_SECONDS) s"; \
	  $(FUZZ_BUILD)/tests/fuzz/$$t -max_total_time=$(FUZZ_SECONDS) -rss_limit_mb=2048 -timeout=10 \
	    -artifact_prefix=$(FUZZ_BUILD)/$$t- $(FUZZ_BUILD)/corpus/$$t tests/fuzz/corpus/$$t \
	    tests/fuzz/seeds/$$t >$(FUZZ_BUILD)/$$t.log 2>&1 \
	  && grep "^Done" $(FUZZ_BUILD)/$$t.log || { tail -n 40 $(FUZZ_BUILD)/$$t.log; exit 1; }; \
	done

# What adds coverage beyond the seeds, the fewest inputs that give it.
fuzz-merge: fuzz-build
	@for t in $(FUZZ_TARGETS); do \
	  merged=$(FUZZ_BUILD)/merged/$$t; rm -rf $$merged; \
	  mkdir -p $$merged $(FUZZ_BUILD)/corpus/$$t tests/fuzz/corpus/$$t; \
	  cp tests/fuzz/seeds/$$t/* $$merged/; \
	  $(FUZZ_BUILD)/tests/fuzz/$$t -merge=1 -use_counters=0 -rss_limit_mb=2048 -timeout=10 $$merged \
	    tests/fuzz/corpus/$$t $(FUZZ_BUILD)/corpus/$$t >$(FUZZ_BUILD)/$$t-merge.log 2>&1 \
	    || { tail -n 40 $(FUZZ_BUILD)/$$t-merge.log; exit 1; }; \
	  for f in tests/fuzz/seeds/$$t/*; do rm -f $$merged/$${f##*/}; done; \
	  rm -rf tests/fuzz/corpus/$$t; mkdir -p tests/fuzz/corpus/$$t; \
	  cp $$merged/* tests/fuzz/corpus/$$t/ 2>/dev/null; \
	  echo "$$t: $$(ls tests/fuzz/corpus/$$t | wc -l) inputs"; \
	done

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
	rm -rf $(BUILD) $(RUN_BUILD) $(FUZZ_BUILD)

# The Debian packages frangeur and frangeur-mpi, in $(BUILD).
.PHONY: deb
deb: build
	cd $(BUILD) && cpack -G DEB
	@ls $(BUILD)/*.deb
