# Installs the Debian packages the build, the application and the tests
# need, only those that are missing. Sourced by scripts/run and scripts/test.
# libxlsxwriter writes XLSX exports; fonts-liberation stands in for the
# reports' Arial; minizip and poppler-cpp let the tests read XLSX and PDF back;
# libsodium hashes the administrator passwords;
# odbc-postgresql is an ODBC driver other than SQLite's for the read tests.
velka_packages=(build-essential cmake pkg-config qt6-base-dev libsqlite3-dev sqlite3 libpq-dev
  unixodbc-dev unixodbc odbcinst libsqliteodbc odbc-postgresql libxlsxwriter-dev googletest libgtest-dev postgresql
  xvfb xauth fonts-liberation libminizip-dev libpoppler-cpp-dev libsodium-dev)

velka_install_packages() {
  local missing=()
  for p in "${velka_packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Builds the targets named (all of them when none is) in
# ${VELKA_BUILD_DIR:-build}. With VELKA_DRY_RUN=1 the build directory is
# configured and the targets are listed ("build targets: ..."), but nothing
# is built.
velka_build() {
  local dir="${VELKA_BUILD_DIR:-build}"
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE="${VELKA_BUILD_TYPE:-RelWithDebInfo}" >/dev/null
  if [ "${VELKA_DRY_RUN:-}" = 1 ]; then
    echo "build targets: ${*:-all}"
    return 0
  fi
  local args=(--build "$dir" -j"${VELKA_JOBS:-$(nproc)}")
  [ $# -gt 0 ] && args+=(--target "$@")
  cmake "${args[@]}"
}
