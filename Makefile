# Front door: `make run` builds ZOV and runs the main job; `make test` builds and runs
# every test suite for x86-64 and i386.
JOBS ?= $(shell nproc)
RUN_DIR ?= run

.PHONY: all build test test-x86-64 test-i386 run bench clean

all: build

build:
	cmake --preset x86-64
	cmake --build --preset x86-64 -j $(JOBS)

# The x86-64 suite runs on a virtual X display where xvfb-run is installed, so the graphics
# window is tested on a real X server (its test then fails instead of skipping without one).
XVFB := $(shell command -v xvfb-run >/dev/null 2>&1 && echo "env ZOV_REQUIRE_DISPLAY=1 xvfb-run -a")

test-x86-64:
	cmake --preset x86-64
	cmake --build --preset x86-64 -j $(JOBS)
	$(XVFB) ctest --preset x86-64 -j $(JOBS)

test-i386:
	cmake --preset i386
	cmake --build --preset i386 -j $(JOBS)
	ctest --preset i386 -j $(JOBS)

test: test-x86-64 test-i386

# The main job: U-235 thermal-neutron-induced fission (compound nucleus 92/236, option EN,
# 2.53e-08 MeV) as a batch calculation in a fresh scratch folder $(RUN_DIR)/.
run: build
	rm -rf $(RUN_DIR) && mkdir -p $(RUN_DIR)
	cp examples/u235-thermal/* $(RUN_DIR)/
	cd $(RUN_DIR) && ../build/x86-64/zov </dev/null
	@echo "Output of the main job is in $(RUN_DIR)/ (results in $(RUN_DIR)/out/, tables in $(RUN_DIR)/tmp/)."

bench: build
	for b in build/x86-64/bench_*; do $$b; done

clean:
	rm -rf build $(RUN_DIR)
