# make run   installs what is missing, builds and starts Tessaral
# make test  installs what is missing, builds and runs every test
# make bench installs what is missing, builds and runs the benchmarks
# make test-sanitize  builds with AddressSanitizer and UndefinedBehaviorSanitizer
#                     in its own folder and runs every test there; any finding fails

BUILD_DIR ?= build
BUILD_TYPE ?= Release
SANITIZE_BUILD_DIR ?= build-asan
JOBS ?= $(shell nproc)
# Paths inside the checkout are hashed relative to it, so checkouts share the cache.
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

# Without a login session (a container, CI) there is no runtime folder, and
# Qt says so on every start of the browser and of each test program: a
# private one in the build folder serves instead.
ifeq ($(XDG_RUNTIME_DIR),)
export XDG_RUNTIME_DIR := $(abspath $(BUILD_DIR))/runtime
endif

.PHONY: deps configure build run test bench clean configure-sanitize test-sanitize

deps:
	scripts/install-deps

configure: deps
	mkdir -p $(BUILD_DIR) && mkdir -p -m 0700 $(XDG_RUNTIME_DIR)
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# Builds the browser alone; the tests and benchmarks are built by their own targets.
run: configure
	@echo "make run: building Tessaral (a first build compiles for a few minutes), then starting it"
	cmake --build $(BUILD_DIR) -j $(JOBS) --target tessaral
	$(BUILD_DIR)/bin/tessaral

test: build
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j $(JOBS)

bench: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks
	scripts/run-benchmarks $(BUILD_DIR)/bench

# A leak counts as a finding; the suppressions file names the third-party
# libraries whose memory is not ours to free. The list of suppressions used
# is not printed: the browser's terminal output must stay clean.
SANITIZER_ENV := ASAN_OPTIONS=detect_leaks=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan-suppressions.txt:print_suppressions=0

configure-sanitize: deps
	mkdir -p $(SANITIZE_BUILD_DIR) && mkdir -p -m 0700 $(XDG_RUNTIME_DIR)
	cmake -S . -B $(SANITIZE_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTESSARAL_SANITIZE=ON

test-sanitize: configure-sanitize
	cmake --build $(SANITIZE_BUILD_DIR) -j $(JOBS)
	cd $(SANITIZE_BUILD_DIR) && $(SANITIZER_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure --no-tests=error -j $(JOBS)

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_BUILD_DIR)
