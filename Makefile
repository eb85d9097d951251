# The two front-door commands: `make run` plays, `make test` runs every test.
# Both install what the machine lacks first (scripts/install-deps.sh).

JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
ARGS ?=
PREFIX ?= /usr/local
# A compiler warning fails the build (MW_WERROR): on for the test build and `make test`, what CI
# runs; off for `make run`, `install`, `deb`, `bench` and `fuzz`. WERROR=ON or WERROR=OFF sets
# it for every build.
WERROR ?=
TEST_WERROR := $(or $(WERROR),ON)
PLAY_WERROR := $(or $(WERROR),OFF)

.PHONY: run test deps build-release build-test build-coverage coverage install deb fuzz bench clean

# With MW_RERECORD set every sample's test writes its run's records over the pins and passes
# whatever they hold: the tests would check nothing. Re-recording is tools/rerecord.sh's alone.
ifneq ($(MW_RERECORD),)
ifneq ($(filter test,$(MAKECMDGOALS)),)
$(error MW_RERECORD is set: every sample's test would write its run over the pins and pass; unset it to test (tools/rerecord.sh re-records samples))
endif
endif

deps:
	@./scripts/install-deps.sh

build-release: deps
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DMW_TESTS=OFF -DMW_DATA_FROM= \
		-DMW_WERROR=$(PLAY_WERROR) >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build-release
	./$(RELEASE_DIR)/marrowick $(ARGS)

# The release build installed under PREFIX: bin/marrowick, share/marrowick (the data), the
# launcher, icons, metainfo and manual page. The program finds its data from where it is.
install: build-release
	cmake --install $(RELEASE_DIR) --prefix $(PREFIX)

# A Debian package of the release build: build/release/marrowick_<version>_<arch>.deb
deb: build-release
	cd $(RELEASE_DIR) && cpack -G DEB

build-test: deps
	@cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMW_SANITIZE=ON -DMW_TESTS=ON \
		-DMW_WERROR=$(TEST_WERROR) >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS)

# Every test on the sanitizer build, and the release build playing the whole game from the main
# menu to the credits (samples/demo/whole_game.txt) with its trace checked, beside the tests
# (scripts/run-tests.sh). The release build takes the data bundle and icons the test build wrote
# (MW_DATA_FROM) and builds only what the whole game's run needs: the tools and the layers' link
# checks are built by the test build.
test: build-test
	@cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DMW_TESTS=OFF -DMW_WHOLE_GAME_TEST=ON \
		-DMW_DATA_FROM=$(abspath $(TEST_DIR)) -DMW_WERROR=$(TEST_WERROR) >/dev/null
	@cmake --build $(RELEASE_DIR) -j $(JOBS) --target whole_game_check
	./scripts/run-tests.sh $(TEST_DIR) $(RELEASE_DIR) $(JOBS)

# The lines and branches of the actors (Src/AI) and the level's core (Src/Game) that the samples
# run, from a release build whose two folders count them (gcov, MW_COVERAGE), with the community
# samples' stand-in servers of the test build: tools/states/coverage.py, docs/running.md. Not part
# of `make test`.
COVERAGE_DIR := build/coverage
build-coverage:
	@./scripts/install-deps.sh --coverage
	@cmake -S . -B $(COVERAGE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DMW_TESTS=OFF -DMW_COVERAGE=ON \
		-DMW_DATA_FROM= -DMW_WERROR=$(PLAY_WERROR) >/dev/null
	@cmake --build $(COVERAGE_DIR) -j $(JOBS) --target marrowick
	@cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DMW_SANITIZE=ON -DMW_TESTS=ON \
		-DMW_WERROR=$(TEST_WERROR) >/dev/null
	@cmake --build $(TEST_DIR) -j $(JOBS) --target servicesd chatd

coverage: build-coverage
	python3 tools/states/coverage.py --jobs $(JOBS) $(ARGS)

# Longer fuzz runs (clang + libFuzzer), not part of the tests: make fuzz TARGET=menustr SECONDS=60
fuzz: deps
	@cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
		-DCMAKE_CXX_COMPILER=clang++ -DMW_FUZZ=ON -DMW_TESTS=OFF -DMW_WERROR=$(PLAY_WERROR) >/dev/null
	@cmake --build build/fuzz -j $(JOBS)
	./scripts/run-fuzz.sh build/fuzz $(TARGET) $(SECONDS)

bench: deps
	@cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DMW_TESTS=OFF -DMW_BENCH=ON -DMW_WERROR=$(PLAY_WERROR) >/dev/null
	@cmake --build build/bench -j $(JOBS)

clean:
	rm -rf build
