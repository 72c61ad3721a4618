# Entry points for people and CI. Every target installs what it needs first.
.PHONY: all deps linux windows dist test test-linux test-wine test-e2e test-soak test-tsan soak fuzz run bench bench-wine format format-check tidy tidy-changed clean

all: linux windows

deps:
	tools/install-deps.sh

linux: deps
	cmake --preset linux
	cmake --build --preset linux

windows: deps
	cmake --preset windows-cross
	cmake --build --preset windows-cross

# The release folder build/dist/Tessaron/ and build/dist/Tessaron.zip.
dist: windows
	tools/dist.sh build/windows-cross build/dist

test-linux: linux
	ctest --preset linux

test-wine: windows
	tools/wine-tests.sh build/windows-cross

# The whole program under Wine, driven with xdotool; screenshots in build/e2e/
# for mistakes in hand-edited files, build/e2e-files/, for the displays
# (scaling, a change of resolution, a second monitor), build/e2e-displays/,
# for groups made on the shelf, build/e2e-groups/, for a newcomer's first
# `make run` (a HOME with no Wine prefix yet), build/e2e-first-run/, for
# group switching (the keyboard after a switch, dialogs, a held hotkey),
# build/e2e-switching/, and for crashes made on purpose (the reports, the
# minidumps, the next start's note), build/e2e-crash/.
test-e2e: windows
	tests/e2e/run.sh build/windows-cross
	tests/e2e/files.sh build/windows-cross
	tests/e2e/displays.sh build/windows-cross
	tests/e2e/groups.sh build/windows-cross
	tests/e2e/first-run.sh build/windows-cross
	tests/e2e/session.sh build/windows-cross
	tests/e2e/switching.sh build/windows-cross
	tests/e2e/crash.sh build/windows-cross

# The real program under Wine for MINUTES minutes (default 10) while windows
# come and go, groups switch and the settings window opens and closes; fails
# when a figure of the process grows past its bound. Results in build/soak/.
MINUTES ?= 10
soak: windows
	MINUTES=$(MINUTES) tools/soak.sh build/windows-cross

# The short soak that `make test` runs.
test-soak: windows
	MINUTES=3 tools/soak.sh build/windows-cross

# The format first (it fails in seconds), then native unit tests and one pass of
# each benchmark (ASan + UBSan), the Win32 tests under Wine, the end-to-end
# test, then a 3-minute soak.
test: format-check test-linux test-wine test-e2e test-soak

# The tests that use threads, built with ThreadSanitizer: channels, shared
# cells, and the worker, shelf and tray threads running together.
test-tsan: deps
	cmake --preset linux-tsan
	cmake --build --preset linux-tsan --target core_tests threads_tests
	TSAN_OPTIONS=halt_on_error=1 timeout 1200 build/linux-tsan/tests/core/core_tests --gtest_filter='Channel*:SharedCell*:SharedState*'
	TSAN_OPTIONS=halt_on_error=1 timeout 1200 build/linux-tsan/tests/threads/threads_tests

# Every fuzz target for RUNS executions (default 10 million), with clang's
# libFuzzer; WORKERS programs per target share them (default 1, one per core).
RUNS ?= 10000000
WORKERS ?= 1
fuzz: deps
	cmake --preset linux-fuzz
	cmake --build --preset linux-fuzz --target fuzzers
	RUNS=$(RUNS) WORKERS=$(WORKERS) tools/fuzz.sh build/linux-fuzz

# The program itself, under Wine.
run: windows
	tools/run.sh build/windows-cross

# Benchmarks, optimised and without sanitizers.
bench: deps
	cmake --preset linux-bench
	cmake --build --preset linux-bench
	tools/bench.sh build/linux-bench

# The capture benchmark on real windows, under Wine.
bench-wine: windows
	tools/wine-bench.sh build/windows-cross

# Every C++ file the repository holds, in the repository's own .clang-format.
format: deps
	git ls-files '*.h' '*.cpp' | xargs clang-format -i

# Fails, naming each file, when one differs from what `make format` makes of it.
format-check: deps
	git ls-files '*.h' '*.cpp' | xargs clang-format --dry-run --Werror

# clang-tidy with the checks in .clang-tidy, over every portable source, or
# only over those changed since the last clean run over all (.ci/tidy-base).
# It reads the compile commands of a configure without unity builds.
tidy: deps
	cmake --preset linux-tidy >/dev/null
	tools/tidy.sh build/linux-tidy all

tidy-changed: deps
	cmake --preset linux-tidy >/dev/null
	tools/tidy.sh build/linux-tidy changed

clean:
	rm -rf build
