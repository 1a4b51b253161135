# One-command set-up, build, run and test. Installs missing Debian packages first; the
# non-interactive setting goes through `env` because sudo drops the caller's environment.
# The release and ThreadSanitizer builds use g++ and a static library; the AddressSanitizer build
# uses clang++ and a shared library, with a multi-configuration generator, in a folder whose path
# holds a space.
JOBS ?= $(shell nproc)
PACKAGES := g++ clang libclang-rt-14-dev ninja-build cmake make libgmp-dev libgtest-dev \
            libbenchmark-dev
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
RELEASE := build/release
SANITIZE := build/sanitize clang
TSAN := build/tsan
# Continuous integration (CI set) makes the project's own warnings errors.
WERROR := $(if $(CI),ON,OFF)

.PHONY: deps configure-release release sanitize tsan run test bench clean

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
	cmake -S . -B "$(SANITIZE)" -G "Ninja Multi-Config" -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_C_COMPILER=clang -DBUILD_SHARED_LIBS=ON \
	  -DQZB_SANITIZE=ON -DQZB_WARNINGS_AS_ERRORS=$(WERROR)
	cmake --build "$(SANITIZE)" --config Debug -j $(JOBS)

# ThreadSanitizer build: only the concurrency test, which is all that this build checks.
tsan: deps
	cmake -S . -B $(TSAN) -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc \
	  -DCMAKE_BUILD_TYPE=Debug -DQZB_TSAN=ON -DQZB_BUILD_BENCHMARKS=OFF \
	  -DQZB_WARNINGS_AS_ERRORS=$(WERROR)
	cmake --build $(TSAN) -j $(JOBS) --target concurrency_test
	ctest --test-dir $(TSAN) --output-on-failure -j $(JOBS) -R '^Concurrency'

# Builds only the two programs it runs.
run: configure-release
	cmake --build $(RELEASE) -j $(JOBS) --target corvenda ostrelle
	./$(RELEASE)/corvenda
	./$(RELEASE)/ostrelle

test: release sanitize
	ctest --test-dir $(RELEASE) --output-on-failure -j $(JOBS)
	ctest --test-dir "$(SANITIZE)" -C Debug --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory tsan JOBS=$(JOBS)

bench: release
	@for b in $(RELEASE)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build
