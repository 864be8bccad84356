#!/usr/bin/env bash
# Makes a test certificate authority and two server certificates signed by it:
#   server.crt for the test hosts (*.tessaly.invalid, localhost, 127.0.0.1); the wildcard lets
#   tests use a fresh host name per case where a process-wide cache remembers names
#   other.crt for an unrelated name, to see host-name verification fail.
set -euo pipefail
dir=$1
mkdir -p "$dir"
cd "$dir"
openssl req -x509 -newkey rsa:2048 -nodes -days 3650 -subj "/CN=Tessaly Test CA" \
    -keyout ca.key -out ca.crt 2>/dev/null
leaf() {
    local name=$1 cn=$2 san=$3
    openssl req -newkey rsa:2048 -nodes -subj "/CN=$cn" -keyout "$name.key" -out "$name.csr" 2>/dev/null
    printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$san" > "$name.ext"
    openssl x509 -req -in "$name.csr" -CA ca.crt -CAkey ca.key -CAcreateserial -days 3650 \
        -extfile "$name.ext" -out "$name.crt" 2>/dev/null
    rm -f "$name.csr" "$name.ext"
}
leaf server "api.tessaly.invalid" \
    "DNS:api.tessaly.invalid,DNS:doh1.tessaly.invalid,DNS:doh2.tessaly.invalid,DNS:*.tessaly.invalid,DNS:localhost,IP:127.0.0.1"
leaf other "other.example.invalid" "DNS:other.example.invalid"
