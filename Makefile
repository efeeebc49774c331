# Two entry points: `make run` starts Kelvra on its embedded local backend,
# `make test` builds everything and runs every test (each benchmark once, in its smoke mode).
# `make bench` builds every benchmark and runs each, pinned to one core, printing one table of
# figures, budgets and floors (scripts/bench-table; BENCH=regex runs only some).
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
# The tests wait on loopback sockets, child processes and the window system about as long
# as they work (docs/testing.md, "Test budget"): ctest runs two per build job.
TEST_JOBS ?= $(shell echo $$(( $(JOBS) * 2 )))
CMAKE_FLAGS ?=
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime

.PHONY: run test bench setup build register-links

setup:
	@bash scripts/setup

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja $(CMAKE_FLAGS)

build: setup $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/bin/kelvra

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(TEST_JOBS)

BENCH ?=
bench: setup $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks
	python3 scripts/bench-table -R '$(BENCH)' $(BUILD_DIR)

# Lets the browser open "com.kelvra.prod:" links (mail links) with this build (Linux).
register-links: $(BUILD_DIR)/build.ninja
	mkdir -p $(HOME)/.local/share/applications
	cp $(BUILD_DIR)/bin/kelvra-links.desktop $(HOME)/.local/share/applications/kelvra-links.desktop
	xdg-mime default kelvra-links.desktop x-scheme-handler/com.kelvra.prod
