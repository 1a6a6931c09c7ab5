#!/usr/bin/env bash
# arm64_sysroot.sh [FOLDER]: unpacks the arm64 libraries that native/ and its tests link into FOLDER (by default
# build/arm64-sysroot), for the arm64 preset's cross build. Does nothing when FOLDER already holds these packages.
#
# The packages come from the machine's own package sources, through an apt state of their own under build/, and are
# unpacked with dpkg -x: adding arm64 to the system's architectures would upgrade its C library. The C and C++
# runtimes themselves come with the cross compiler, in /usr/aarch64-linux-gnu.
set -euo pipefail
cd "$(dirname "$0")/.."

sysroot=$(realpath -m "${1:-build/arm64-sysroot}")
packages=(zlib1g zlib1g-dev libdeflate0 libdeflate-dev libssl3 libssl-dev libgtest-dev libgmock-dev)
[[ $(cat "$sysroot/.complete" 2>/dev/null) == "${packages[*]}" ]] && exit 0

apt_folder=$(realpath -m build/arm64-apt)
mkdir -p "$apt_folder"/{lists/partial,cache/archives/partial,debs}
touch "$apt_folder/status"
apt_options=(
    -o APT::Architecture=arm64 -o APT::Architectures=arm64
    -o Dir::State="$apt_folder" -o Dir::State::Lists="$apt_folder/lists" -o Dir::State::status="$apt_folder/status"
    -o Dir::Cache="$apt_folder/cache" -o Debug::NoLocking=true -o APT::Sandbox::User=root
)

echo "Unpacking the arm64 libraries into $sysroot"
apt-get "${apt_options[@]}" -qq update
rm -f "$apt_folder"/debs/*.deb
(cd "$apt_folder/debs" && apt-get "${apt_options[@]}" -qq download "${packages[@]/%/:arm64}")

rm -rf "$sysroot"
for deb in "$apt_folder"/debs/*.deb; do
    dpkg -x "$deb" "$sysroot"
done
# One folder of libraries, as on a system whose /lib is /usr/lib, so that a search path of the build finds them all.
if [[ -d $sysroot/lib ]]; then
    cp -a "$sysroot/lib/." "$sysroot/usr/lib/"
    rm -rf "$sysroot/lib"
    ln -s usr/lib "$sysroot/lib"
fi
# Links that name a file of the arm64 root point into the folder instead.
find "$sysroot" -type l -lname '/*' -print0 | while IFS= read -r -d '' link; do
    ln -sfr "$sysroot$(readlink "$link")" "$link"
done
echo "${packages[*]}" >"$sysroot/.complete"
