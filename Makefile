# The commands a fresh Debian 12 machine needs:
#   make run       sets up, builds and runs Tarnwick (on the embedded server); builds only the program
#   make test      sets up, builds everything but the benchmarks and runs every test, then says why
#                  each skipped test was skipped (tools/skipped)
#                  TARNWICK_TEST_DIR=<folder> keeps each test process's run folder (working folder and
#                  home) in <folder>, and a failed test names its folder; without it nothing is kept
#   make bench     builds the benchmarks and runs each
#   make sanitize  the same under AddressSanitizer and UndefinedBehaviorSanitizer (own build folder)
#   make tsan      the server, ADO, grid, registry and query-window tests under ThreadSanitizer (own build folder)
#   make fuzz      builds the fuzz targets with clang and runs each for a bounded time (FUZZ_SECONDS in all)
#   make monkey    random input for the real program on X displays of its own, MONKEY_MINUTES for each of
#                  MONKEY_SEEDS side by side; MONKEY_SANITIZE=1 runs the sanitizers' build of it
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
FUZZ_SECONDS ?= 60
MONKEY_MINUTES ?= 10
MONKEY_SEEDS ?= 101 102 103 104
MONKEY_SANITIZE ?=
MONKEY_BUILD := $(if $(MONKEY_SANITIZE),$(BUILD)-sanitize,$(BUILD))
SANITIZERS := $(CURDIR)/tools/sanitize

.PHONY: run test setup configure build clean bench sanitize tsan fuzz monkey

setup:
	@bash scripts/setup

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: configure
	@cmake --build $(BUILD) -j $(JOBS) --target tarnwick
	@$(BUILD)/app/main/tarnwick

test: build
	@cd $(BUILD) && status=0 && { ctest -j $(JOBS) --output-on-failure --timeout 300 || status=$$?; } && \
	  { grep -h '^monkey: ' Testing/Temporary/LastTest.log | tail -n 1 || true; } && \
	  { $(CURDIR)/tools/skipped . || true; } && exit $$status

bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target bench_all
	@for b in $(BUILD)/bench/*/bench_*; do [ -x "$$b" ] && echo "== $$b" && "$$b"; done; true

sanitize: setup
	@cmake -S . -B $(BUILD)-sanitize -G Ninja -DTARNWICK_SANITIZE=ON -DTARNWICK_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD)-sanitize -j $(JOBS)
	@cd $(BUILD)-sanitize && \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(SANITIZERS)/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest -j $(JOBS) --output-on-failure --timeout 900

tsan: setup
	@cmake -S . -B $(BUILD)-tsan -G Ninja -DTARNWICK_TSAN=ON -DTARNWICK_BENCH=OFF $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(BUILD)-tsan -j $(JOBS) --target test_server test_ado test_grid test_win32_registry \
	  test_session test_querywindow test_editmode
	@cd $(BUILD)-tsan && \
	  TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(SANITIZERS)/tsan.supp \
	  ctest -j $(JOBS) --output-on-failure --timeout 900 -L '^(test_server|test_ado|test_grid|test_win32_registry|test_session|test_querywindow|test_editmode)$$'

fuzz: setup
	@CC=clang CXX=clang++ cmake -S . -B $(BUILD)-fuzz -G Ninja -DTARNWICK_FUZZ=ON -DTARNWICK_TESTS=OFF \
	  -DTARNWICK_BENCH=OFF >/dev/null
	@cmake --build $(BUILD)-fuzz -j $(JOBS) --target fuzz_all
	@fuzz/run $(BUILD)-fuzz $(FUZZ_SECONDS)

monkey: setup
	@cmake -S . -B $(MONKEY_BUILD) -G Ninja $(if $(MONKEY_SANITIZE),-DTARNWICK_SANITIZE=ON -DTARNWICK_BENCH=OFF) \
	  $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(MONKEY_BUILD) -j $(JOBS) --target tarnwick tw_desktop_ping
	@$(if $(MONKEY_SANITIZE),MONKEY_SLOW=3 ASAN_OPTIONS=abort_on_error=1 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1) \
	  tools/monkey --program $(MONKEY_BUILD)/app/main/tarnwick \
	  --ping $(MONKEY_BUILD)/tests/app/mainwindow/desktopclose/tw_desktop_ping \
	  --seconds $$(( $(MONKEY_MINUTES) * 60 )) --out $(MONKEY_BUILD)/monkey $(MONKEY_SEEDS)

clean:
	@rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-tsan $(BUILD)-fuzz
