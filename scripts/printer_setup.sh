#!/usr/bin/env bash
# Sets up a system printer for the print tests: starts the CUPS scheduler when it is not running
# and adds the cups-pdf queue "PDF" as the default printer; every job lands as a PDF file in the
# folder that /etc/cups/cups-pdf.conf names (Out). Safe to run again. Without root rights it
# leaves the machine alone (the printer test then skips).
set -euo pipefail
queue=PDF
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd
if [ "$(id -u)" -ne 0 ] && ! sudo -n true 2>/dev/null; then
  echo "printer set-up skipped: needs root" >&2
  exit 0
fi
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo -n"
if ! command -v cupsd >/dev/null || [ ! -f "$ppd" ]; then
  echo "printer set-up skipped: cups-daemon or printer-driver-cups-pdf missing" >&2
  exit 0
fi
running() { lpstat -r 2>/dev/null | grep -q "is running"; }
if ! running; then
  $sudo mkdir -p /run/cups
  $sudo cupsd
  for _ in $(seq 1 50); do running && break; sleep 0.2; done
fi
if ! running; then
  echo "printer set-up: the CUPS scheduler did not start" >&2
  exit 0
fi
if ! lpstat -v "$queue" 2>/dev/null | grep -q "cups-pdf:/"; then
  $sudo lpadmin -p "$queue" -v cups-pdf:/ -P "$ppd" -E
fi
$sudo cupsenable "$queue" 2>/dev/null || true
$sudo cupsaccept "$queue" 2>/dev/null || true
$sudo lpadmin -d "$queue"
