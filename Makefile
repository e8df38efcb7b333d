# Wendra: `make run` builds everything and starts the program; `make test` builds
# everything and runs every test suite. Both install what is missing first.
SHELL := /bin/bash
BIN := node_modules/.bin
PORT ?= 4173
PREFIX ?= /usr/local

.PHONY: all deps build page host run serve test bench install clean

all: build

deps:
	@tools/deps.sh

# The page: type-check, then bundle into dist/.
page: deps
	$(BIN)/tsc --noEmit && $(BIN)/tsc --noEmit -p tests
	$(BIN)/vite build --logLevel warn

# The desktop program, with dist/ embedded, at build/wendra.
host: page
	@if [ -f host/CMakeLists.txt ]; then \
	  cmake -S host -B build/host -DCMAKE_BUILD_TYPE=Release -DWENDRA_DIST="$(CURDIR)/dist" >/dev/null && \
	  cmake --build build/host -j2 && cp build/host/wendra build/wendra; \
	fi

build: page host

# The desktop program; browser mode where it cannot open a window.
run: build
	@PORT=$(PORT) tools/run.sh $(ARGS)

# Browser mode: the built page on 127.0.0.1.
serve: page
	@echo "Wendra in browser mode: http://127.0.0.1:$(PORT)/"
	$(BIN)/vite preview --port $(PORT)

test: build
	@tools/test-all.sh

bench: build
	@tools/bench-all.sh

# The program, its desktop entry, file type and icon under $(PREFIX).
install: build
	cmake --install build/host --prefix "$(PREFIX)"
	-update-desktop-database "$(PREFIX)/share/applications" 2>/dev/null
	-update-mime-database "$(PREFIX)/share/mime" 2>/dev/null

clean:
	rm -rf dist build
