#!/usr/bin/env python3
"""Times the development back-end's busy report routes, two builds side by side.

    bench/report_routes.py [--rounds N] [--concurrent N] NAME=BACKEND [NAME=BACKEND ...]

Each BACKEND is a tessaly-dev-backend executable. For each one two back-ends are started on
127.0.0.1, one with --busy-year (GSTR-1 JSON and Excel of that year) and one with
--seed-volume year (the sales register and the day book of that year), and the owner signs in
to both. Then, round after round, every route is asked of every build in turn, so the builds
share the machine's load alike:
  - "after a write": a customer is saved first, so nothing built before it may be used;
  - "again": the same request once more.
Each is timed on the wall clock and in the back-end's own CPU time (which a loaded machine
disturbs far less). Last, N Excel requests of GSTR-1 go to each build at once, and the script counts the replies
that came back within 60 s. Wall times in ms, median and range per build and route.
"""

import argparse
import http.client
import json
import os
import re
import statistics
import subprocess
import sys
import threading
import time
from datetime import date, datetime, timedelta, timezone

EMAIL = "owner@demo.tessaly.in"


def busy_year_bounds():
    # The financial year before the one that holds today in India, as the client asks for it.
    today = (datetime.now(timezone.utc) + timedelta(hours=5, minutes=30)).date()
    first = today.year - (1 if today.month < 4 else 0) - 1
    start = datetime(first, 4, 1, tzinfo=timezone.utc) - timedelta(hours=5, minutes=30)
    end = datetime(first + 1, 4, 1, tzinfo=timezone.utc) - timedelta(hours=5, minutes=30, milliseconds=1)
    fmt = lambda t: t.strftime("%Y-%m-%dT%H:%M:%S.") + "%03dZ" % (t.microsecond // 1000)
    return fmt(start), fmt(end)


class Backend:
    def __init__(self, executable, seed, port):
        self.port = port
        self.process = subprocess.Popen([executable, seed, str(port)] if seed != "volume" else
                                        [executable, "--seed-volume", "year", str(port)],
                                        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, bufsize=1)
        self.lines = []
        threading.Thread(target=self._read, daemon=True).start()
        deadline = time.time() + 300
        while not any("listening on" in line for line in self.lines):
            if time.time() > deadline or self.process.poll() is not None:
                raise SystemExit("the back-end did not start: " + "".join(self.lines[-5:]))
            time.sleep(0.1)
        self.token = None
        self.sign_in()

    def _read(self):
        for line in self.process.stdout:
            self.lines.append(line)

    def request(self, method, path, body=None, timeout=120):
        connection = http.client.HTTPConnection("127.0.0.1", self.port, timeout=timeout)
        headers = {"Content-Type": "application/json"}
        if self.token:
            headers["Authorization"] = "Bearer " + self.token
        connection.request(method, path, json.dumps(body) if body is not None else None, headers)
        response = connection.getresponse()
        data = response.read()
        connection.close()
        return response.status, data

    def sign_in(self):
        self.request("POST", "/auth/otp/request", {"email": EMAIL})
        code = None
        deadline = time.time() + 10
        while code is None and time.time() < deadline:
            for line in self.lines:
                found = re.search(re.escape(EMAIL) + r"\D*?(\d{6})", line)
                if found:
                    code = found.group(1)
            time.sleep(0.05)
        status, data = self.request("POST", "/auth/otp/verify", {"email": EMAIL, "code": code})
        self.token = json.loads(data)["accessToken"]
        status, data = self.request("POST", "/auth/select-organization", {"organizationId": "org_1"})
        self.token = json.loads(data)["accessToken"]

    def write(self, round_):
        status, _ = self.request("POST", "/customers", {"name": "Bench customer %d" % round_})
        assert status == 201, status

    def stop(self):
        self.process.terminate()
        self.process.wait()


def cpu_ms(pid):
    # The back-end's user and system time so far (all its threads), in ms.
    fields = open("/proc/%d/stat" % pid).read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000.0 / os.sysconf("SC_CLK_TCK")


def timed(backend, path):
    cpu = cpu_ms(backend.process.pid)
    start = time.perf_counter()
    status, data = backend.request("GET", path)
    elapsed = (time.perf_counter() - start) * 1000
    if status != 200:
        raise SystemExit("%s answered %d: %s" % (path, status, data[:200]))
    return elapsed, cpu_ms(backend.process.pid) - cpu


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--concurrent", type=int, default=15)
    parser.add_argument("builds", nargs="+")
    args = parser.parse_args()
    frm, to = busy_year_bounds()
    query = "?from=%s&to=%s" % (frm, to)
    routes = [("GSTR-1 JSON", "busy", "/reports/gstr1" + query),
              ("GSTR-1 Excel", "busy", "/reports/gstr1/export.xlsx" + query),
              ("Sales register", "volume", "/reports/sales-register" + query),
              ("Day book", "volume", "/reports/day-book" + query)]
    builds = []
    port = 18700
    for build in args.builds:
        name, executable = build.split("=", 1)
        backends = {}
        for seed in ("busy", "volume"):
            backends[seed] = Backend(executable, "--busy-year" if seed == "busy" else "volume", port)
            port += 1
        builds.append((name, backends))
    times = {}
    try:
        for round_ in range(args.rounds):
            for name, backends in builds:
                for label, seed, path in routes:
                    backends[seed].write(round_ * 10 + len(times))
                    for when in ("after a write", "again"):
                        wall, cpu = timed(backends[seed], path)
                        times.setdefault((name, label, when), []).append(wall)
                        times.setdefault((name, label, when + ", CPU"), []).append(cpu)
        for name, backends in builds:
            backend = backends["busy"]
            backend.write(999)
            answered, waits = [], []
            lock = threading.Lock()

            def ask():
                start = time.perf_counter()
                try:
                    status, _ = backend.request("GET", routes[1][2], timeout=60)
                    with lock:
                        answered.append(status == 200)
                        waits.append((time.perf_counter() - start) * 1000)
                except Exception:
                    with lock:
                        answered.append(False)

            threads = [threading.Thread(target=ask) for _ in range(args.concurrent)]
            for thread in threads:
                thread.start()
            for thread in threads:
                thread.join()
            times[(name, "%d Excel at once" % args.concurrent, "replies")] = [float(sum(answered))]
            times[(name, "%d Excel at once" % args.concurrent, "slowest")] = [max(waits) if waits else 0.0]
    finally:
        for _, backends in builds:
            for backend in backends.values():
                backend.stop()
    print("%-10s %-18s %-14s %10s %10s %10s" % ("build", "route", "when", "median", "min", "max"))
    for (name, label, when), values in times.items():
        print("%-10s %-18s %-14s %10.0f %10.0f %10.0f" % (name, label, when, statistics.median(values),
                                                         min(values), max(values)))


if __name__ == "__main__":
    sys.exit(main())
