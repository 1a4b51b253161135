# One-command set-up, build, run and test. Installs missing Debian packages first; the
# non-interactive setting goes through `env` because sudo drops the caller's environment.
JOBS ?= $(shell nproc)
PACKAGES := g++ cmake make libgmp-dev libgtest-dev libbenchmark-dev
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
RELEASE := build/release
SANITIZE := build/sanitize

.PHONY: deps release sanitize run test bench clean

deps:
	@missing=""; for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "installing:$$missing"; \
	  $(SUDO) apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi

release: deps
	cmake -S . -B $(RELEASE) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(RELEASE) -j $(JOBS)

sanitize: deps
	cmake -S . -B $(SANITIZE) -DCMAKE_BUILD_TYPE=Debug -DQZB_SANITIZE=ON -DQZB_BUILD_BENCHMARKS=OFF
	cmake --build $(SANITIZE) -j $(JOBS)

run: release
	./$(RELEASE)/corvenda
	./$(RELEASE)/ostrelle

test: release sanitize
	ctest --test-dir $(RELEASE) --output-on-failure -j $(JOBS)
	ctest --test-dir $(SANITIZE) --output-on-failure -j $(JOBS)

bench: release
	@for b in $(RELEASE)/bench/bench_*; do echo "== $$b"; $$b; done

clean:
	rm -rf build
