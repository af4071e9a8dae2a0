# Wrapper around CMake: `make`, `make run [FILE=x.dir]`, `make test`, `make bench`, `make fuzz`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
FILE       ?=
FUZZ_SECONDS ?= 60

# Debian packages the build, the tests and the benchmarks need, each with a file that shows it is there.
PACKAGES = cmake:/usr/bin/cmake g++:/usr/bin/g++ make:/usr/bin/make \
  libncurses-dev:/usr/include/ncursesw/curses.h libgtest-dev:/usr/include/gtest/gtest.h \
  libgmock-dev:/usr/include/gmock/gmock.h libbenchmark-dev:/usr/include/benchmark/benchmark.h \
  tmux:/usr/bin/tmux clang:/usr/bin/clang++ libclang-rt-14-dev:/usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a \
  python3:/usr/bin/python3 locales:/usr/sbin/locale-gen

.PHONY: all deps run test bench fuzz install clean format

all: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	cmake --build $(BUILD) -j $(JOBS)

deps:
	@missing=""; for entry in $(PACKAGES); do \
	  pkg=$${entry%%:*}; file=$${entry#*:}; \
	  [ -e "$$file" ] || missing="$$missing $$pkg"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "installing:$$missing"; \
	    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing || exit 1; \
	  else \
	    echo "missing packages; run: sudo apt-get update && sudo apt-get install -y$$missing"; exit 1; \
	  fi; \
	fi

run: all
	./$(BUILD)/plv-edit $(FILE)

test: all
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPLV_SANITIZE=ON >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -LE e2e
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=10

# Each fuzz target runs FUZZ_SECONDS from its seed corpus in fuzz/corpus/<target>; new inputs go
# to a scratch corpus in the build directory, crashes (and inputs that hang over 10 s) to
# build-fuzz/artifacts.
fuzz: deps
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLV_FUZZ=ON -DPLV_TESTS=OFF >/dev/null
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	@rm -rf $(FUZZ_BUILD)/artifacts; mkdir -p $(FUZZ_BUILD)/artifacts
	@set -e; for target in $$(ls fuzz/*_fuzz.cpp 2>/dev/null | xargs -r -n1 basename | sed 's/\.cpp$$//'); do \
	  mkdir -p $(FUZZ_BUILD)/corpus/$$target; \
	  echo "fuzzing $$target for $(FUZZ_SECONDS) s"; \
	  ./$(FUZZ_BUILD)/$$target -max_total_time=$(FUZZ_SECONDS) -timeout=10 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_BUILD)/artifacts/$$target- \
	    $(FUZZ_BUILD)/corpus/$$target fuzz/corpus/$$target 2>&1 | grep -E '^(stat::number_of_executed_units|==|SUMMARY|#[0-9]+ *DONE)' || true; \
	  if ls $(FUZZ_BUILD)/artifacts/$$target-* >/dev/null 2>&1; then \
	    echo "$$target: crash, hang or leak found; reproduce with ./$(FUZZ_BUILD)/$$target FILE:"; \
	    ls $(FUZZ_BUILD)/artifacts/$$target-*; exit 1; \
	  fi; \
	done

bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DPLV_BENCH=ON -DPLV_TESTS=OFF >/dev/null
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	./$(BENCH_BUILD)/plv_bench
	/usr/bin/python3 bench/tools/frame_cost.py $(BENCH_BUILD)/plv-edit

install: all
	cmake --install $(BUILD)

format:
	clang-format -i kit/*.cpp kit/*.h app/*.cpp app/*.h tests/*/*.cpp bench/*.cpp fuzz/*.cpp

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD)
