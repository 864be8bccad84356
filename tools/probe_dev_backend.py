#!/usr/bin/env python3
"""Probes the development back-end under load, slow clients, a deeply nested body and a large
import, and prints the figures: latencies (p50, p95, max), requests per second, the process's
resident memory, and how fast /health answers meanwhile.

Each probe starts its own back-end on a free port of 127.0.0.1 and stops it afterwards:

    tools/probe_dev_backend.py [--backend build/tools/dev_backend/tessaly-dev-backend] \\
        [load] [slow] [nesting] [import]

With no probe named, all four run. Standard library only.
"""

import argparse
import http.client
import json
import multiprocessing
import os
import re
import socket
import statistics
import subprocess
import sys
import threading
import time
import uuid

OWNER = "owner@demo.tessaly.in"
BILL = json.dumps({"items": [{"productId": "prd_23", "quantity": 1}], "taxMode": "WITH_GST"})


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def percentile(values, fraction):
    if not values:
        return float("nan")
    ordered = sorted(values)
    return ordered[min(len(ordered) - 1, int(fraction * len(ordered)))]


def ms(seconds):
    return "%.1f ms" % (seconds * 1000)


class Backend:
    """A back-end process of its own, signed in as the demo shop's owner."""

    def __init__(self, path, extra=()):
        self.port = free_port()
        self.codes = {}
        self.listening = threading.Event()
        self.process = subprocess.Popen([path, *extra, str(self.port)], stdout=subprocess.PIPE,
                                        stderr=subprocess.STDOUT, text=True, bufsize=1)
        threading.Thread(target=self._read_console, daemon=True).start()
        if not self.listening.wait(30):
            raise SystemExit("the back-end did not start")
        self.token = self._sign_in()

    def _read_console(self):
        for line in self.process.stdout:
            if "listening on" in line:
                self.listening.set()
            found = re.search(r"One-time code for (\S+): (\d{6})", line)
            if found:
                self.codes[found.group(1)] = found.group(2)

    def request(self, method, path, body=None, headers=None, timeout=60):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)
        try:
            connection.request(method, path, body=body, headers=headers or {})
            reply = connection.getresponse()
            return reply.status, reply.read()
        finally:
            connection.close()

    def _sign_in(self):
        json_type = {"Content-Type": "application/json"}
        self.request("POST", "/auth/otp/request", json.dumps({"email": OWNER}), json_type)
        for _ in range(100):
            if OWNER in self.codes:
                break
            time.sleep(0.05)
        status, body = self.request("POST", "/auth/otp/verify",
                                    json.dumps({"email": OWNER, "code": self.codes[OWNER]}), json_type)
        token = json.loads(body)["accessToken"]
        status, body = self.request("POST", "/auth/select-organization", json.dumps({"organizationId": "org_1"}),
                                    {**json_type, "Authorization": "Bearer " + token})
        return json.loads(body)["accessToken"]

    def auth(self, extra=None):
        return {"Authorization": "Bearer " + self.token, **(extra or {})}

    def rss_mb(self):
        with open("/proc/%d/status" % self.process.pid) as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
        return float("nan")

    def cpu_seconds(self):
        with open("/proc/%d/stat" % self.process.pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def alive(self):
        return self.process.poll() is None

    def stop(self):
        if self.alive():
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()


class HealthProbe:
    """Asks /health on a new connection every interval seconds until stopped."""

    def __init__(self, backend, interval, timeout=60):
        self.backend, self.interval, self.timeout = backend, interval, timeout
        self.latencies, self.failures = [], 0
        self.stopping = threading.Event()
        self.threads = []
        self.starter = threading.Thread(target=self._run, daemon=True)
        self.starter.start()

    def _ask(self):
        started = time.monotonic()
        try:
            status, _ = self.backend.request("GET", "/health", timeout=self.timeout)
            if status == 200:
                self.latencies.append(time.monotonic() - started)
                return
        except OSError:
            pass
        self.failures += 1

    def _run(self):
        # One probe per interval whether or not the previous one has been answered.
        while not self.stopping.wait(self.interval):
            thread = threading.Thread(target=self._ask, daemon=True)
            thread.start()
            self.threads.append(thread)

    def stop(self):
        self.stopping.set()
        self.starter.join()
        for thread in self.threads:
            thread.join(self.timeout)
        return self

    def summary(self):
        late = sum(1 for latency in self.latencies if latency > 1.0)
        return ("/health: %d answered, %d failed, p50 %s, p95 %s, max %s, %d over 1 s"
                % (len(self.latencies), self.failures, ms(percentile(self.latencies, 0.5)),
                   ms(percentile(self.latencies, 0.95)), ms(max(self.latencies, default=float("nan"))), late))


def bill_writer(port, token, keyed, deadline, results):
    """One writer process (so that the writers do not share one interpreter lock): bills on one
    kept-alive connection until deadline."""
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
    latencies, failed = [], 0
    while time.time() < deadline:
        headers = {"Authorization": "Bearer " + token, "Content-Type": "application/json"}
        if keyed:
            headers["Idempotency-Key"] = str(uuid.uuid4())
        started = time.monotonic()
        try:
            connection.request("POST", "/bills", BILL, headers)
            reply = connection.getresponse()
            reply.read()
            if reply.status != 201:
                failed += 1
        except (OSError, http.client.HTTPException):
            failed += 1
            connection.close()
            connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
            continue
        latencies.append(time.monotonic() - started)
    results.put((latencies, failed))


def report_reader(port, token, deadline, results):
    """One reader process: the whole history's sales register, day book and a page of bills, in
    turn on one kept-alive connection until deadline."""
    paths = ["/reports/sales-register?from=2000-01-01T00:00:00Z&to=2100-01-01T00:00:00Z",
             "/reports/day-book?from=2000-01-01T00:00:00Z&to=2100-01-01T00:00:00Z", "/bills?pageSize=200"]
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
    latencies, failed = [], 0
    while time.time() < deadline:
        started = time.monotonic()
        try:
            connection.request("GET", paths[len(latencies) % len(paths)], headers={"Authorization": "Bearer " + token})
            reply = connection.getresponse()
            reply.read()
            if reply.status != 200:
                failed += 1
        except (OSError, http.client.HTTPException):
            failed += 1
            connection.close()
            connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
            continue
        latencies.append(time.monotonic() - started)
    results.put((latencies, failed))


def load_probe(args):
    """Bills created by many writers at once, without and then with an Idempotency-Key, and then
    with a key while readers ask for whole-history reports (the heap they leave behind shows
    whether memory goes back when idle); each run on a back-end of its own."""
    context = multiprocessing.get_context("fork")
    runs = [(False, 0), (True, 0)] + ([(True, args.readers)] if args.readers > 0 else [])
    for keyed, readers in runs:
        backend = Backend(args.backend)
        try:
            start_rss = backend.rss_mb()
            start_cpu = backend.cpu_seconds()
            written, read = context.Queue(), context.Queue()
            deadline = time.time() + args.seconds
            workers = [context.Process(target=bill_writer, args=(backend.port, backend.token, keyed, deadline, written))
                       for _ in range(args.threads)]
            workers += [context.Process(target=report_reader, args=(backend.port, backend.token, deadline, read))
                        for _ in range(readers)]
            for worker in workers:
                worker.start()
            latencies, errors = [], 0
            for _ in range(args.threads):
                mine, failed = written.get()
                latencies.extend(mine)
                errors += failed
            read_latencies, read_errors = [], 0
            for _ in range(readers):
                mine, failed = read.get()
                read_latencies.extend(mine)
                read_errors += failed
            for worker in workers:
                worker.join()
            busy_rss = backend.rss_mb()
            cpu = backend.cpu_seconds() - start_cpu
            time.sleep(args.idle)
            idle_rss = backend.rss_mb()
            reads = ""
            if readers:
                reads = (" and %d readers (%d reads, %d errors, p50 %s, p95 %s, max %s)"
                         % (readers, len(read_latencies), read_errors, ms(percentile(read_latencies, 0.5)),
                            ms(percentile(read_latencies, 0.95)), ms(max(read_latencies, default=float("nan")))))
            print("load %s key%s: %d bills in %d s (%.0f/s), %d errors, p50 %s, p95 %s, max %s; back-end CPU %.2f ms "
                  "a request; RSS %.0f MB at start, %.0f MB at the end, %.0f MB after %d s idle"
                  % ("with a" if keyed else "without a", reads, len(latencies), args.seconds,
                     len(latencies) / args.seconds, errors, ms(percentile(latencies, 0.5)),
                     ms(percentile(latencies, 0.95)), ms(max(latencies, default=float("nan"))),
                     1000 * cpu / max(1, len(latencies) + len(read_latencies)), start_rss, busy_rss, idle_rss,
                     args.idle), flush=True)
        finally:
            backend.stop()


def slow_probe(args):
    """Connections that send their head a byte every few seconds, reconnecting when dropped,
    while /health is asked every second."""
    backend = Backend(args.backend)
    head = b"POST /bills HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
    stopping = threading.Event()
    counts = {"connections": 0, "dropped": 0}

    def connect():
        try:
            sock = socket.create_connection(("127.0.0.1", backend.port), timeout=5)
            sock.setblocking(False)
            counts["connections"] += 1
            return [sock, 0]
        except OSError:
            return None

    def drip():
        slow = [connect() for _ in range(args.slow_connections)]
        while not stopping.wait(args.drip):
            for index, entry in enumerate(slow):
                if entry is None:
                    slow[index] = connect()
                    continue
                sock, sent = entry
                try:
                    sock.send(head[sent % len(head):sent % len(head) + 1])
                    entry[1] += 1
                except OSError:
                    counts["dropped"] += 1
                    sock.close()
                    slow[index] = connect()
        for entry in slow:
            if entry:
                entry[0].close()

    dripper = threading.Thread(target=drip, daemon=True)
    dripper.start()
    try:
        time.sleep(1)
        probe = HealthProbe(backend, 1.0, timeout=40)
        time.sleep(args.slow_seconds)
        probe.stop()
        print("slow clients (%d dripping a byte every %g s, %d s): %s; %d connections made, %d dropped by the server"
              % (args.slow_connections, args.drip, args.slow_seconds, probe.summary(), counts["connections"],
                 counts["dropped"]), flush=True)
    finally:
        stopping.set()
        dripper.join()
        backend.stop()


def nesting_probe(args):
    """A body of 100,000 nested lists sent by anyone, with the request log on."""
    log = "/tmp/probe-dev-backend-%d.log" % os.getpid()
    backend = Backend(args.backend, ["--request-log", log])
    try:
        body = '{"email":' + "[" * 100000 + "]" * 100000 + "}"
        try:
            status, reply = backend.request("POST", "/auth/otp/request", body, {"Content-Type": "application/json"})
        except (OSError, http.client.HTTPException) as error:
            status, reply = "no answer (%s)" % error.__class__.__name__, b""
        # The request log is written after the reply: give a crash there the time to happen.
        time.sleep(2)
        try:
            health = backend.request("GET", "/health", timeout=5)[0]
        except OSError:
            health = "no answer"
        time.sleep(1)
        print("nesting: %s %s; then /health: %s; back-end %s"
              % (status, reply[:80].decode(errors="replace"), health,
                 "running" if backend.alive() else "died (exit status %s)" % backend.process.returncode), flush=True)
    finally:
        backend.stop()
        if os.path.exists(log):
            os.remove(log)


def multipart(parts):
    boundary = uuid.uuid4().hex
    chunks = []
    for name, filename, content_type, content in parts:
        disposition = 'form-data; name="%s"' % name + ('; filename="%s"' % filename if filename else "")
        chunks.append(("--%s\r\nContent-Disposition: %s\r\nContent-Type: %s\r\n\r\n"
                       % (boundary, disposition, content_type)).encode() + content + b"\r\n")
    return b"".join(chunks) + ("--%s--\r\n" % boundary).encode(), "multipart/form-data; boundary=" + boundary


def import_probe(args):
    """A CSV of many new customers imported as the owner, while /health is asked every 0.25 s."""
    for rows in args.import_rows:
        backend = Backend(args.backend)
        try:
            csv = "Name,Phone\n" + "".join("Probe Customer %07d,98%08d\n" % (i, i) for i in range(rows))
            body, content_type = multipart([("file", "customers.csv", "text/csv", csv.encode()),
                                            ("mapping", "mapping.json", "application/json",
                                             json.dumps({"0": "name", "1": "phone"}).encode())])
            probe = HealthProbe(backend, 0.25, timeout=args.import_timeout)
            started = time.monotonic()
            try:
                status, reply = backend.request("POST", "/import/customers", body,
                                                backend.auth({"Content-Type": content_type,
                                                              "Idempotency-Key": str(uuid.uuid4())}),
                                                timeout=args.import_timeout)
                outcome = "%s %s" % (status, reply[:120].decode(errors="replace"))
            except (OSError, http.client.HTTPException) as error:
                outcome = "no answer (%s)" % error.__class__.__name__
            took = time.monotonic() - started
            probe.stop()
            print("import of %d customers (%.1f MB): %s in %.2f s; RSS %.0f MB; %s"
                  % (rows, len(body) / 1e6, outcome, took, backend.rss_mb(), probe.summary()), flush=True)
        finally:
            backend.stop()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("probes", nargs="*", metavar="probe", help="load, slow, nesting or import (all by default)")
    parser.add_argument("--backend", default="build/tools/dev_backend/tessaly-dev-backend")
    parser.add_argument("--threads", type=int, default=20, help="load: writers")
    parser.add_argument("--readers", type=int, default=4,
                        help="load: readers of whole-history reports in a third run, with a key (0: no such run)")
    parser.add_argument("--seconds", type=int, default=40, help="load: seconds per run")
    parser.add_argument("--idle", type=int, default=15, help="load: seconds idle before RSS is read again")
    parser.add_argument("--slow-connections", type=int, default=200)
    parser.add_argument("--drip", type=float, default=3.0, help="slow: seconds between bytes")
    parser.add_argument("--slow-seconds", type=int, default=90)
    parser.add_argument("--import-rows", type=int, nargs="+", default=[100000])
    parser.add_argument("--import-timeout", type=int, default=600)
    args = parser.parse_args()
    known = {"load": load_probe, "slow": slow_probe, "nesting": nesting_probe, "import": import_probe}
    probes = args.probes or list(known)
    if any(name not in known for name in probes):
        parser.error("probes are load, slow, nesting and import")
    if not os.access(args.backend, os.X_OK):
        sys.exit("no back-end at %s (build the tessaly-dev-backend target)" % args.backend)
    for name in probes:
        known[name](args)


if __name__ == "__main__":
    main()
