#!/bin/bash
# Brings up a real print queue for the envelope printing tests: cupsd with a
# "PDF" queue (cups-pdf) as the default printer. Installs what is missing,
# starts cupsd when it is not running and adds the queue once; safe to run any
# number of times and from several processes at once. Wine reads the printer
# list when a process starts, so run this before starting the Wine program.
set -e
need=()
command -v cupsd >/dev/null || [ -x /usr/sbin/cupsd ] || need+=(cups)
[ -f /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd ] || need+=(printer-driver-cups-pdf)
command -v pdftotext >/dev/null || need+=(poppler-utils)
# Wine's spooler loads the client library of its own word size.
[ -e /usr/lib/x86_64-linux-gnu/libcups.so.2 ] || need+=(libcups2)
if dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg -s libcups2:i386 >/dev/null 2>&1 || need+=(libcups2:i386)
fi
if [ ${#need[@]} -gt 0 ]; then
    if [ "$(id -u)" != 0 ]; then echo "cups-start: run as root to install: ${need[*]}" >&2; exit 1; fi
    export DEBIAN_FRONTEND=noninteractive
    (
        flock 9
        # Package scripts cannot start services here; cupsd is started below.
        apt-get update -q >/dev/null
        apt-get install -y -q --no-install-recommends "${need[@]}" >/dev/null
    ) 9>/tmp/cups-start.install.lock
fi

exec 9>/tmp/cups-start.lock
flock 9

cups_up() { lpstat -r 2>/dev/null | grep -q "is running"; }
if ! cups_up; then
    mkdir -p /run/cups
    # In the foreground of a process of its own, so that its id is known:
    # a test or demo command that records what it starts (QX_BENCH_STARTED,
    # tools/env/wine-env.sh) stops it again at its end. It must not hold
    # this script's lock.
    setsid /usr/sbin/cupsd -f </dev/null >/dev/null 2>&1 9>&- &
    if [ -n "${QX_BENCH_STARTED:-}" ]; then
        (flock 8; echo "cupsd $!" >>"$QX_BENCH_STARTED") 8>>"$QX_BENCH_STARTED.lock"
    fi
    for _ in $(seq 1 100); do cups_up && break; sleep 0.1; done
    cups_up || { echo "cups-start: cupsd did not come up" >&2; exit 1; }
fi
if ! lpstat -p PDF >/dev/null 2>&1; then
    lpadmin -p PDF -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd -E
fi
cupsenable PDF 2>/dev/null || true
cupsaccept PDF 2>/dev/null || true
lpadmin -d PDF
# A second queue on the same backend whose driver defaults to 600 dpi, so
# printing can be checked at a second resolution by choosing it in the
# print dialog.
if ! lpstat -p PDF600 >/dev/null 2>&1; then
    ppd600="$(mktemp /tmp/cups-pdf-600.XXXXXX.ppd)"
    sed 's/^\*DefaultResolution: .*/*DefaultResolution: 600dpi/' \
        /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd > "$ppd600"
    lpadmin -p PDF600 -v cups-pdf:/ -P "$ppd600" -E
    rm -f "$ppd600"
fi
cupsenable PDF600 2>/dev/null || true
cupsaccept PDF600 2>/dev/null || true
# A queue whose printer description offers every envelope the envelope
# program names (the stock description lacks C6 and the B4 envelope), so
# each named size can be checked on paper of exactly that size.
if ! lpstat -p KOPERTY >/dev/null 2>&1; then
    ppdenv="$(mktemp /tmp/cups-pdf-env.XXXXXX.ppd)"
    sed -e '/^\*PageSize EnvDL\//a *PageSize EnvC6/Envelope C6: "<</PageSize[323 459]/ImagingBBox null>>setpagedevice"' \
        -e '/^\*PageSize EnvDL\//a *PageSize EnvISOB4/Envelope B4: "<</PageSize[709 1001]/ImagingBBox null>>setpagedevice"' \
        -e '/^\*PageRegion EnvDL\//a *PageRegion EnvC6/Envelope C6: "<</PageSize[323 459]/ImagingBBox null>>setpagedevice"' \
        -e '/^\*PageRegion EnvDL\//a *PageRegion EnvISOB4/Envelope B4: "<</PageSize[709 1001]/ImagingBBox null>>setpagedevice"' \
        -e '/^\*ImageableArea EnvDL\//a *ImageableArea EnvC6/Envelope C6: "0 0 323 459"' \
        -e '/^\*ImageableArea EnvDL\//a *ImageableArea EnvISOB4/Envelope B4: "0 0 709 1001"' \
        -e '/^\*PaperDimension EnvDL\//a *PaperDimension EnvC6/Envelope C6: "323 459"' \
        -e '/^\*PaperDimension EnvDL\//a *PaperDimension EnvISOB4/Envelope B4: "709 1001"' \
        /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd > "$ppdenv"
    lpadmin -p KOPERTY -v cups-pdf:/ -P "$ppdenv" -E
    rm -f "$ppdenv"
fi
cupsenable KOPERTY 2>/dev/null || true
cupsaccept KOPERTY 2>/dev/null || true
# A queue that refuses every job, so a program's handling of a spooler that
# does not take the job can be checked without touching the queues above.
if ! lpstat -p REJECT >/dev/null 2>&1; then
    lpadmin -p REJECT -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd -E
fi
cupsenable REJECT 2>/dev/null || true
cupsreject REJECT 2>/dev/null || true
# Where cups-pdf drops the files: $HOME/PDF of the submitting user.
out="$(grep -E '^Out ' /etc/cups/cups-pdf.conf 2>/dev/null | awk '{print $2}')"
echo "cups-start: queues PDF (default, 300 dpi), PDF600, KOPERTY (every envelope) and REJECT (refuses jobs) ready (output ${out:-\${HOME\}/PDF})"
