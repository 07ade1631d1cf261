# Libraries built from Debian's own source packages into a cache outside the
# clone, keyed by version and recipe; shared by scripts/windows and
# scripts/web. Sourced, not run. The sourcing script sets CACHE (the cache
# folder), RECIPE (bumped when its way of building changes), TARGET_NAME (for
# messages) and a log function.

sudo_cmd() {
    if [ "$(id -u)" -ne 0 ]; then sudo "$@"; else "$@"; fi
}

# --- Debian source packages ------------------------------------------------

# The deb-src twin of every entry of the system's Debian sources, in a file of
# our own: rewriting it with the same text changes nothing, so running this
# again is harmless.
SRC_LIST=/etc/apt/sources.list.d/burrowmire-deb-src.sources
ensure_deb_src() {
    local system=/etc/apt/sources.list.d/debian.sources
    local wanted
    if [ -f "$system" ]; then
        wanted="$(awk 'BEGIN { RS = ""; ORS = "\n\n" }
            /(^|\n)Types:[^\n]*deb/ { gsub(/Types:[^\n]*/, "Types: deb-src"); print }' "$system")"
    elif [ -f /etc/apt/sources.list ]; then
        wanted="$(sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list)"
        SRC_LIST=/etc/apt/sources.list.d/burrowmire-deb-src.list
    else
        echo "No Debian package sources found to add a deb-src entry for." >&2
        exit 1
    fi
    if [ ! -f "$SRC_LIST" ] || [ "$(cat "$SRC_LIST")" != "$wanted" ]; then
        log "adding $SRC_LIST"
        printf '%s\n' "$wanted" | sudo_cmd tee "$SRC_LIST" >/dev/null
        sudo_cmd apt-get update -qq
    elif ! apt-cache showsrc zlib 2>/dev/null | grep -q '^Version:'; then
        sudo_cmd apt-get update -qq
    fi
}

# Source versions apt knows for a package, newest first by dpkg's ordering.
source_versions() {
    local sorted=() v i
    while read -r v; do
        i=0
        while [ $i -lt ${#sorted[@]} ] && dpkg --compare-versions "${sorted[$i]}" gt "$v"; do
            i=$((i + 1))
        done
        sorted=("${sorted[@]:0:$i}" "$v" "${sorted[@]:$i}")
    done < <(apt-cache showsrc "$1" 2>/dev/null | awk '/^Version:/ { print $2 }' | sort -u)
    [ ${#sorted[@]} -eq 0 ] || printf '%s\n' "${sorted[@]}"
}

# fetch_source PACKAGE VERSION DIR: downloads the source package into DIR and
# unpacks it (Debian's patches applied) into DIR/src. apt checks every file
# against the signed archive index; nothing here relaxes that.
fetch_source() {
    local pkg="$1" version="$2" dir="$3"
    rm -rf "$dir"
    mkdir -p "$dir"
    # apt downloads as its own unprivileged user when it may write there.
    if id _apt >/dev/null 2>&1 && [ "$(id -u)" -eq 0 ]; then
        chown _apt "$dir"
    fi
    if ! (cd "$dir" && apt-get source --download-only -qq "$pkg=$version" >download.log 2>&1); then
        return 1
    fi
    (cd "$dir" && dpkg-source -x -- *.dsc src >unpack.log 2>&1)
}

# with_dependency NAME PACKAGE BUILD_FUNCTION: the cached prefix of a library,
# built by BUILD_FUNCTION SRC_DIR BUILD_DIR PREFIX when not cached yet. The
# newest source version apt can fetch wins; an older one is used only when the
# newer cannot be downloaded.
declare -A PREFIX_OF VERSION_OF
with_dependency() {
    local name="$1" pkg="$2" build_fn="$3"
    local version prefix work
    while read -r version; do
        [ -n "$version" ] || continue
        prefix="$CACHE/$name-${version//:/_}-r$RECIPE"
        if [ -f "$prefix/.complete" ]; then
            log "$name $version: cached in $prefix"
            PREFIX_OF[$name]="$prefix"
            VERSION_OF[$name]="$version"
            return 0
        fi
        work="$CACHE/work/$name"
        log "$name $version: fetching the Debian source package"
        if ! fetch_source "$pkg" "$version" "$work"; then
            log "$name $version: cannot be fetched, trying an older version"
            continue
        fi
        log "$name $version: building (log in $work/build.log)"
        rm -rf "$prefix"
        # In the background, because a function called as a condition would
        # run with errexit off and carry on past a failed step.
        "$build_fn" "$work/src" "$work/build" "$prefix" >"$work/build.log" 2>&1 &
        if ! wait $!; then
            tail -40 "$work/build.log" >&2
            echo "Building $name $version for $TARGET_NAME failed." >&2
            exit 1
        fi
        mkdir -p "$prefix/share/licenses/$name"
        cp "$work/src/debian/copyright" "$prefix/share/licenses/$name/debian-copyright.txt"
        echo "$pkg $version" >"$prefix/.complete"
        rm -rf "$work"
        PREFIX_OF[$name]="$prefix"
        VERSION_OF[$name]="$version"
        return 0
    done < <(source_versions "$pkg")
    echo "No source version of $pkg could be fetched." >&2
    exit 1
}
