#!/bin/bash
# Installs what building and testing need, only when something is missing.
set -e
need=()
command -v cmake >/dev/null || need+=(cmake)
command -v ninja >/dev/null || need+=(ninja-build)
command -v g++ >/dev/null || need+=(g++)
command -v i686-w64-mingw32-g++-posix >/dev/null || need+=(g++-mingw-w64-i686 mingw-w64-i686-dev binutils-mingw-w64-i686)
command -v x86_64-w64-mingw32-g++-posix >/dev/null || need+=(g++-mingw-w64-x86-64 mingw-w64-x86-64-dev binutils-mingw-w64-x86-64)
[ -d /usr/src/googletest ] || need+=(googletest)
command -v wine >/dev/null || need+=(wine)
# Both Wine flavours: the 32-bit one runs the shipped programs where the
# machine can execute 32-bit code, the 64-bit one runs the bench build elsewhere.
dpkg -s wine32:i386 >/dev/null 2>&1 || need+=(wine32:i386)
[ -x /usr/lib/wine/wine64 ] || need+=(wine64)
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xauth >/dev/null || need+=(xauth)
command -v flock >/dev/null || need+=(util-linux)
# ImageMagick, checked by what it says it is: another "convert" may be on the path.
. "$(dirname "$0")/imagemagick.sh"
imagemagick_convert >/dev/null || need+=(imagemagick)
# Wine's own Tahoma and MS Sans Serif, the faces the envelope program asks for.
[ -f /usr/share/wine/fonts/tahoma.ttf ] || need+=(fonts-wine)
command -v openssl >/dev/null || need+=(openssl)
command -v file >/dev/null || need+=(file)
# The native package builder writes cabinets with libgcab.
command -v pkg-config >/dev/null || need+=(pkg-config)
pkg-config --exists libgcab-1.0 2>/dev/null || need+=(libgcab-dev)
# qxpack --sign signs the programs with osslsigncode, known by how it names itself.
osslsigncode --version 2>/dev/null | grep -q '^osslsigncode' || need+=(osslsigncode)
# zlib: setup's cabinet reader in the native build, and the unit tests read the
# preview's PNG pictures back with it.
[ -f /usr/include/zlib.h ] || need+=(zlib1g-dev)
# setup decodes the payload cabinet with zlib, linked in statically in both
# Windows flavours.
{ [ -f /usr/i686-w64-mingw32/lib/libz.a ] && [ -f /usr/x86_64-w64-mingw32/lib/libz.a ]; } || need+=(libz-mingw-w64-dev)
# pdfinfo, pdftotext and pdftoppm read what the envelope tests print; the
# tests read Poppler's output, so another program of the same name will not do.
pdfinfo -v 2>&1 | grep -qi poppler || need+=(poppler-utils)
# ps2pdf turns a job printed to a file back into a page the tests can read.
command -v ps2pdf >/dev/null || need+=(ghostscript)
if [ ${#need[@]} -eq 0 ]; then exit 0; fi
echo "installing: ${need[*]}" >&2
if [ "$(id -u)" != 0 ]; then echo "run as root to install: ${need[*]}" >&2; exit 1; fi
dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
apt-get install -y -q --no-install-recommends "${need[@]}"
