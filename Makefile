# One-command set-up, build, run and test. Installs missing Debian packages first; the
# non-interactive setting goes through `env` because sudo drops the caller's environment.
# The release and ThreadSanitizer builds use g++ and a static library; the AddressSanitizer build
# uses clang++ and a shared library, with a multi-configuration generator, in a folder whose path
# holds a space; the libc++ build uses clang++ with libc++.
JOBS ?= $(shell nproc)
# clang++, its sanitizer runtimes, libc++ and the archiver for its link-time optimisation come
# from one LLVM release.
LLVM := 14
CLANG := clang-$(LLVM)
CLANGXX := clang++-$(LLVM)
PACKAGES := g++ $(CLANG) libclang-rt-$(LLVM)-dev libc++-$(LLVM)-dev libc++abi-$(LLVM)-dev \
            llvm-$(LLVM) ninja-build cmake make libgmp-dev libgtest-dev libbenchmark-dev
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
RELEASE := build/release
SANITIZE := build/sanitize clang
TSAN := build/tsan
LIBCXX := build/libcxx
# Continuous integration (CI set) makes the project's own warnings errors.
WERROR := $(if $(CI),ON,OFF)

.PHONY: deps configure-release release sanitize tsan libcxx run test bench clean

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi

configure-release: deps
	cmake -S . -B $(RELEASE) -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc \
	  -DCMAKE_BUILD_TYPE=Release -DQZB_WARNINGS_AS_ERRORS=$(WERROR)

release: configure-release
	cmake --build $(RELEASE) -j $(JOBS)

sanitize: deps
	cmake -S . -B "$(SANITIZE)" -G "Ninja Multi-Config" -DCMAKE_CXX_COMPILER=$(CLANGXX) \
	  -DCMAKE_C_COMPILER=$(CLANG) -DBUILD_SHARED_LIBS=ON \
	  -DQZB_SANITIZE=ON -DQZB_WARNINGS_AS_ERRORS=$(WERROR)
	cmake --build "$(SANITIZE)" --config Debug -j $(JOBS)

# ThreadSanitizer build: only the concurrency test, which is all that this build checks.
tsan: deps
	cmake -S . -B $(TSAN) -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc \
	  -DCMAKE_BUILD_TYPE=Debug -DQZB_TSAN=ON -DQZB_BUILD_BENCHMARKS=OFF \
	  -DQZB_WARNINGS_AS_ERRORS=$(WERROR)
	cmake --build $(TSAN) -j $(JOBS) --target concurrency_test
	ctest --test-dir $(TSAN) --output-on-failure -j $(JOBS) -R '^Concurrency'

# The library and the two programs on libc++ (Debian's GoogleTest and Google Benchmark are built
# for libstdc++, so the tests and benchmarks are not); each program must exit with status 0,
# write nothing on standard error and exactly its lines on standard output.
CORVENDA_LINES := 'ORVANTIS QZ Brastovin Proof Trains v0.6.15' \
  'Zorv 4.26.0 core-only source package loaded.' \
  'Proof PDFs authoritative; classical routes governing; QZ and KV42 support verification.' \
  'Packaged evidence standing: COMPLETE'
OSTRELLE_LINES := 'Axiom audit declarations elaborated. Every one of the 21 theorem declarations must report no axioms.'
define expect_lines
./$(LIBCXX)/$(1) > $(LIBCXX)/$(1).out 2> $(LIBCXX)/$(1).err
test ! -s $(LIBCXX)/$(1).err || { cat $(LIBCXX)/$(1).err; false; }
printf '%s\n' $(2) | diff -u - $(LIBCXX)/$(1).out
endef
libcxx: deps
	cmake -S . -B $(LIBCXX) -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_COMPILER=$(CLANGXX) \
	  -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DQZB_BUILD_TESTS=OFF -DQZB_BUILD_BENCHMARKS=OFF \
	  -DQZB_WARNINGS_AS_ERRORS=$(WERROR)
	cmake --build $(LIBCXX) -j $(JOBS) --target corvenda ostrelle
	$(call expect_lines,corvenda,$(CORVENDA_LINES))
	$(call expect_lines,ostrelle,$(OSTRELLE_LINES))

# Builds only the two programs it runs.
run: configure-release
	cmake --build $(RELEASE) -j $(JOBS) --target corvenda ostrelle
	./$(RELEASE)/corvenda
	./$(RELEASE)/ostrelle

test: release sanitize
	ctest --test-dir $(RELEASE) --output-on-failure -j $(JOBS)
	ctest --test-dir "$(SANITIZE)" -C Debug --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory tsan JOBS=$(JOBS)
	$(MAKE) --no-print-directory libcxx JOBS=$(JOBS)

bench: release
	@for b in $(RELEASE)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build
