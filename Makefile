# Wrapper around CMake: `make`, `make run [FILE=x.dir]`, `make test`, `make lint`, `make package`,
# `make bench`, `make fuzz`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
BENCH_BUILD ?= build-bench
FUZZ_BUILD ?= build-fuzz
CLANG_BUILD ?= build-clang
DEB_BUILD  ?= build-deb
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
FILE       ?=
FUZZ_SECONDS ?= 60
# The developers' builds (tests, clang, lint, fuzz) stop on a warning; WERROR=OFF lets a newer
# compiler's new warnings through until they are fixed. The program's own build never stops.
WERROR     ?= ON

# Debian packages each target needs, each with a file that shows it is there. Building and
# running the program needs only the first list; the others are fetched by the targets using them.
BUILD_PACKAGES = cmake:/usr/bin/cmake g++:/usr/bin/g++ make:/usr/bin/make \
  libncurses-dev:/usr/include/ncursesw/curses.h nettle-dev:/usr/include/nettle/sha2.h
PACKAGE_PACKAGES = dpkg-dev:/usr/bin/dpkg-shlibdeps
# The package's test also checks it with lintian, reads its man page and completes with it; the
# end-to-end scripts run the program in GNU screen and in xterm under Xvfb besides tmux.
TEST_PACKAGES = $(PACKAGE_PACKAGES) lintian:/usr/bin/lintian man-db:/usr/bin/man git:/usr/bin/git \
  bash-completion:/usr/share/bash-completion/bash_completion \
  libgtest-dev:/usr/include/gtest/gtest.h \
  libgmock-dev:/usr/include/gmock/gmock.h tmux:/usr/bin/tmux python3:/usr/bin/python3 \
  locales:/usr/sbin/locale-gen groff-base:/usr/bin/groff jq:/usr/bin/jq \
  acl:/usr/bin/setfacl attr:/usr/bin/setfattr dosfstools:/usr/sbin/mkfs.vfat \
  fusefat:/usr/bin/fusefat screen:/usr/bin/screen xvfb:/usr/bin/Xvfb xterm:/usr/bin/xterm \
  xdotool:/usr/bin/xdotool xfonts-base:/usr/share/fonts/X11/misc/6x13-ISO8859-1.pcf.gz
BENCH_PACKAGES = libbenchmark-dev:/usr/include/benchmark/benchmark.h python3:/usr/bin/python3 \
  gcc:/usr/bin/gcc
FUZZ_PACKAGES = clang:/usr/bin/clang++ \
  libclang-rt-14-dev:/usr/lib/llvm-14/lib/clang/14.0.6/lib/linux/libclang_rt.fuzzer-x86_64.a
FORMAT_PACKAGES = clang-format:/usr/bin/clang-format
LINT_PACKAGES = clang:/usr/bin/clang++ clang-tidy:/usr/bin/clang-tidy

# $(call need,PACKAGES): installs the missing ones with apt-get when root, else names the command
# (with sudo where there is one).
need = @missing=""; for entry in $(1); do \
	  pkg=$${entry%%:*}; file=$${entry\#*:}; \
	  [ -e "$$file" ] || missing="$$missing $$pkg"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "installing:$$missing"; \
	    apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y $$missing || exit 1; \
	  elif command -v sudo >/dev/null; then \
	    echo "missing packages; run: sudo apt-get update && sudo apt-get install -y$$missing"; exit 1; \
	  else \
	    echo "missing packages; as root, run: apt-get update && apt-get install -y$$missing"; exit 1; \
	  fi; \
	fi

CONFIGURE = cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The test builds: warnings as errors and every index into a standard container checked.
CHECKED = -DPLV_WERROR=$(WERROR) -DPLV_ASSERTIONS=ON
# The unit tests and benchmarks built with clang too, so that code only one compiler takes does
# not land; its compile database is what `make lint` reads.
CLANG_CONFIGURE = CXX=clang++ cmake -S . -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DBUILD_TESTING=ON -DPLV_BENCH=ON $(CHECKED) -DCMAKE_EXPORT_COMPILE_COMMANDS=ON
FUZZ_CONFIGURE = CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLV_FUZZ=ON \
  -DBUILD_TESTING=OFF -DPLV_WERROR=$(WERROR) -DCMAKE_EXPORT_COMPILE_COMMANDS=ON

.PHONY: all deps test-deps run test lint package bench fuzz install clean format

# The program and its man page only: the tests, configured whenever GoogleTest is installed,
# are built by `make test`.
all: deps
	$(CONFIGURE) -DPLV_WERROR=OFF -DPLV_ASSERTIONS=OFF >/dev/null
	cmake --build $(BUILD) -j $(JOBS) --target plv-edit man_page

deps:
	$(call need,$(BUILD_PACKAGES))

test-deps:
	$(call need,$(BUILD_PACKAGES) $(TEST_PACKAGES) $(BENCH_PACKAGES) $(FUZZ_PACKAGES) $(LINT_PACKAGES))

# The flags screen needs a flag catalogue: when the user has none, the example one is put last
# among the places the program looks in, so that any catalogue of the user's or the system's
# still comes first.
RUN_CONFIG = $(BUILD)/example-config
run: all
	@if ./$(BUILD)/plv-edit --catalogue >/dev/null 2>&1; then \
	  ./$(BUILD)/plv-edit $(FILE); \
	else \
	  mkdir -p $(RUN_CONFIG)/plv-edit && cp packaging/examples/BBSFLAGS $(RUN_CONFIG)/plv-edit/ && \
	  echo "make run: no flag catalogue of yours found; the example packaging/examples/BBSFLAGS is used" && \
	  XDG_CONFIG_DIRS="$${XDG_CONFIG_DIRS:-/etc/xdg}:$(CURDIR)/$(RUN_CONFIG)" ./$(BUILD)/plv-edit $(FILE); \
	fi

# The benchmarks are compiled (not run) so that they keep building.
test: test-deps
	$(CONFIGURE) -DBUILD_TESTING=ON -DPLV_BENCH=ON $(CHECKED) >/dev/null
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPLV_SANITIZE=ON -DBUILD_TESTING=ON \
	  $(CHECKED) >/dev/null
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) -LE 'e2e|package'
	$(CLANG_CONFIGURE) >/dev/null
	cmake --build $(CLANG_BUILD) -j $(JOBS)
	cd $(CLANG_BUILD) && ctest --output-on-failure -j $(JOBS) -LE 'e2e|package'
	$(MAKE) --no-print-directory lint
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=10

# clang-tidy (.clang-tidy) over the project's sources as the clang build compiles them, the
# fuzz targets as the fuzz build does; any finding fails. Only configured, not built.
lint: deps
	$(call need,$(LINT_PACKAGES))
	$(CLANG_CONFIGURE) >/dev/null
	$(FUZZ_CONFIGURE) >/dev/null
	@files() { sed -n 's/^ *"file": "\(.*\)",\{0,1\}$$/\1/p' $$1/compile_commands.json | grep -E "^$(CURDIR)/($$2)/"; }; \
	set -e; for build in "$(CLANG_BUILD) kit|app|tests|bench" "$(FUZZ_BUILD) fuzz"; do \
	  set -- $$build; list=$$(files $$1 "$$2"); \
	  echo "clang-tidy: $$(echo "$$list" | wc -l) files of $$2"; \
	  echo "$$list" | xargs -n 2 -P $(JOBS) clang-tidy -p $$1 --quiet 2>$$1/clang-tidy.log || \
	    { grep -v 'warnings\{0,1\} generated\.$$' $$1/clang-tidy.log || true; echo "clang-tidy found faults"; exit 1; }; \
	done

# The Debian package, build-deb/plv-edit_VERSION_ARCH.deb: a build of its own, linking the
# system's shared libraries, hardened, reproducible (docs/HACKING.md, Builds).
package: deps
	$(call need,$(PACKAGE_PACKAGES))
	JOBS=$(JOBS) packaging/build-deb.sh $(DEB_BUILD)

# Each fuzz target runs FUZZ_SECONDS from its seed corpus in fuzz/corpus/<target>; new inputs go
# to a scratch corpus in the build directory, crashes (and inputs that hang over 10 s) to
# build-fuzz/artifacts.
fuzz: deps
	$(call need,$(FUZZ_PACKAGES))
	$(FUZZ_CONFIGURE) >/dev/null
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
	$(call need,$(BENCH_PACKAGES))
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DPLV_BENCH=ON -DBUILD_TESTING=OFF >/dev/null
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	./$(BENCH_BUILD)/plv_bench
	/usr/bin/python3 bench/tools/frame_cost.py $(BENCH_BUILD)/plv-edit
	gcc -O2 -o $(BENCH_BUILD)/print_cost bench/tools/print_cost.c
	./$(BENCH_BUILD)/print_cost $(BENCH_BUILD)/plv-edit
	/usr/bin/python3 bench/tools/board_list_cost.py $(BENCH_BUILD)/plv-edit
	gcc -O2 -o $(BENCH_BUILD)/folder_cost bench/tools/folder_cost.c
	./$(BENCH_BUILD)/folder_cost $(BENCH_BUILD)/plv-edit

install: all
	cmake --install $(BUILD)

format:
	$(call need,$(FORMAT_PACKAGES))
	find kit app tests bench fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(CLANG_BUILD) $(BENCH_BUILD) $(FUZZ_BUILD) $(DEB_BUILD)
