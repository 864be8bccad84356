#!/usr/bin/env python3
"""Probes the development back-end under load, slow clients, slow bodies from several addresses, a
deeply nested body, a large import, sign-out, the development controls, keyed creates after a
restore and with another body, invisible characters in names, every text field of every create and
update route with 27 characters no text field should keep (and the imports' cells, look-alike
sign-in addresses), heads a proxy could read otherwise, what the request log writes, every read
route with every member of the demo data, and new accounts' stores with many bills read whole and
slowly beside the demo owner, and prints the figures: latencies (p50, p95, max), requests per
second, the process's resident memory, how fast /health answers meanwhile, and the statuses the
back-end answers.

Each probe starts its own back-end on a free port of 127.0.0.1 and stops it afterwards:

    tools/probe_dev_backend.py [--backend build/tools/dev_backend/tessaly-dev-backend] \\
        [load] [slow] [slow-body] [nesting] [import] [logout] [control] [restore] [key-reuse] \\
        [invisible] [text-fields] [http-edge] [request-log] [rights] [stores] [store-memory] \\
        [slow-readers]

With no probe named, all of them run. A back-end that predates --dev-control is probed without it.

    tools/probe_dev_backend.py app-logout --listen PORT --upstream http://127.0.0.1:PORT2

is a recording proxy for the real app: it forwards the app's requests on PORT to the back-end at
PORT2, and once the app has sent POST /auth/logout it prints what was sent and answered and whether
the tokens the app held still open the session, then exits. Standard library only.
"""

import argparse
import datetime
import http.client
import http.server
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
WHOLE_HISTORY = "from=2000-01-01T00:00:00Z&to=2100-01-01T00:00:00Z"
# What the readers of a store's whole history ask for, in turn.
STORE_REPORTS = ["/reports/sales-register?" + WHOLE_HISTORY, "/reports/all-transactions?" + WHOLE_HISTORY,
                 "/reports/day-book?" + WHOLE_HISTORY]
BILL = json.dumps({"items": [{"productId": "prd_23", "quantity": 1}], "taxMode": "WITH_GST"})


def takes_dev_control(path):
    """Whether the back-end at path knows --dev-control (older ones serve the controls to anyone)."""
    usage = subprocess.run([path, "--help"], capture_output=True, text=True, timeout=30).stdout
    return "--dev-control" in usage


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

    def __init__(self, path, extra=(), dev_control=False):
        self.port = free_port()
        self.codes = {}
        self.listening = threading.Event()
        self.dev_control = dev_control and takes_dev_control(path)
        arguments = [path, *extra] + (["--dev-control"] if self.dev_control else []) + [str(self.port)]
        self.process = subprocess.Popen(arguments, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                        bufsize=1)
        threading.Thread(target=self._read_console, daemon=True).start()
        if not self.listening.wait(30):
            raise SystemExit("the back-end did not start")
        self.token, self.refresh_token = self._sign_in()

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

    def sign_in(self, email):
        """A fresh sign-in of email by a one-time code: its access token, of no store yet."""
        json_type = {"Content-Type": "application/json"}
        self.codes.pop(email, None)
        self.request("POST", "/auth/otp/request", json.dumps({"email": email}), json_type)
        for _ in range(100):
            if email in self.codes:
                break
            time.sleep(0.05)
        status, body = self.request("POST", "/auth/otp/verify",
                                    json.dumps({"email": email, "code": self.codes[email]}), json_type)
        return json.loads(body)["accessToken"]

    def select_store(self, token, store_id):
        """The access and refresh tokens of token's user in the store."""
        status, body = self.post_json("/auth/select-organization", {"organizationId": store_id},
                                      {"Authorization": "Bearer " + token})
        tokens = json.loads(body)
        return tokens["accessToken"], tokens["refreshToken"]

    def _sign_in(self):
        """A fresh sign-in of the owner in the demo shop: its access and refresh tokens."""
        return self.select_store(self.sign_in(OWNER), "org_1")

    def post_json(self, path, value, headers=None, timeout=60):
        status, body = self.request("POST", path, json.dumps(value),
                                    {"Content-Type": "application/json", **(headers or {})}, timeout)
        return status, body

    def session_opens(self, access, refresh):
        """Whether each token still opens the session: /auth/me's and /auth/refresh's statuses."""
        me = self.request("GET", "/auth/me", headers={"Authorization": "Bearer " + access})[0]
        renewed = self.post_json("/auth/refresh", {"refreshToken": refresh})[0]
        return me, renewed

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
    """Asks /health (or another path) on a new connection every interval seconds until stopped."""

    def __init__(self, backend, interval, timeout=60, path="/health", headers=None):
        self.backend, self.interval, self.timeout = backend, interval, timeout
        self.path, self.headers = path, headers
        self.latencies, self.failures = [], 0
        self.stopping = threading.Event()
        self.threads = []
        self.starter = threading.Thread(target=self._run, daemon=True)
        self.starter.start()

    def _ask(self):
        started = time.monotonic()
        try:
            status, _ = self.backend.request("GET", self.path, headers=self.headers, timeout=self.timeout)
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
        return ("%s: %d answered, %d failed, p50 %s, p95 %s, max %s, %d over 1 s"
                % (self.path, len(self.latencies), self.failures, ms(percentile(self.latencies, 0.5)),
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


def report_reader(port, token, deadline, results, paths=None):
    """One reader process: the whole history's sales register, day book and a page of bills (or the
    paths given), in turn on one kept-alive connection until deadline."""
    paths = paths or ["/reports/sales-register?" + WHOLE_HISTORY, "/reports/day-book?" + WHOLE_HISTORY,
                      "/bills?pageSize=200"]
    connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
    latencies, failed, statuses = [], 0, {}
    while time.time() < deadline:
        started = time.monotonic()
        try:
            connection.request("GET", paths[(len(latencies) + failed) % len(paths)],
                               headers={"Authorization": "Bearer " + token})
            reply = connection.getresponse()
            reply.read()
            statuses[reply.status] = statuses.get(reply.status, 0) + 1
            if reply.status != 200:
                failed += 1
                continue
        except (OSError, http.client.HTTPException):
            failed += 1
            statuses["no answer"] = statuses.get("no answer", 0) + 1
            connection.close()
            connection = http.client.HTTPConnection("127.0.0.1", port, timeout=60)
            continue
        latencies.append(time.monotonic() - started)
    results.put((latencies, failed, statuses))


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
                mine, failed, _ = read.get()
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


def bills_csv(rows):
    """rows one-line bills of the probe's product, a day apart from 1 July 2017, over and over."""
    first = datetime.date(2017, 7, 1)
    return "Product,Quantity,Date\n" + "".join(
        "Probe Tea,1,%s\n" % (first + datetime.timedelta(days=i % 3000)).isoformat() for i in range(rows))


def new_store(backend, name, bills, timeout):
    """A new account with a store of its own, one product and that many one-line bills imported: the
    store's access token, the import's status and the seconds it took."""
    token = backend.sign_in("probe-%s@example.in" % uuid.uuid4().hex[:12])
    status, body = backend.post_json("/organizations", {"name": name}, {"Authorization": "Bearer " + token})
    token, _ = backend.select_store(token, json.loads(body)["id"])
    auth = {"Authorization": "Bearer " + token}
    backend.post_json("/products", {"name": "Probe Tea", "sellingPrice": 100, "purchasePrice": 80}, auth)
    body, content_type = multipart([("file", "bills.csv", "text/csv", bills_csv(bills).encode()),
                                    ("mapping", "mapping.json", "application/json",
                                     json.dumps({"0": "product", "1": "quantity", "2": "date"}).encode())])
    started = time.monotonic()
    try:
        status, reply = backend.request("POST", "/import/bills", body, {**auth, "Content-Type": content_type},
                                        timeout=timeout)
        outcome = "%s %s" % (status, reply[:100].decode(errors="replace"))
    except (OSError, http.client.HTTPException) as error:
        outcome = "no answer (%s)" % error.__class__.__name__
    return token, outcome, time.monotonic() - started


def owner_probes(backend):
    """The demo owner's /health and /organizations/me, each asked four times a second."""
    return [HealthProbe(backend, 0.25, 60), HealthProbe(backend, 0.25, 60, "/organizations/me", backend.auth())]


def start_readers(backend, token, count, seconds):
    """count reader processes asking the store's whole-history reports in turn for seconds."""
    context = multiprocessing.get_context("fork")
    results = context.Queue()
    deadline = time.time() + seconds
    workers = [context.Process(target=report_reader, args=(backend.port, token, deadline, results, STORE_REPORTS))
               for _ in range(count)]
    for worker in workers:
        worker.start()
    return workers, results


def readers_summary(workers, results):
    latencies, statuses = [], {}
    for _ in workers:
        mine, _, answered = results.get()
        latencies.extend(mine)
        for status, n in answered.items():
            statuses[status] = statuses.get(status, 0) + n
    for worker in workers:
        worker.join()
    return ("%d whole reports (p50 %s, max %s), statuses %s"
            % (len(latencies), ms(percentile(latencies, 0.5)), ms(max(latencies, default=float("nan"))),
               ", ".join("%s ×%d" % (status, n) for status, n in sorted(statuses.items(), key=str))))


def stores_probe(args):
    """A new account's store imports many bills, then readers ask for its whole-history sales
    register, all transactions and day book, while the demo owner asks /health and
    /organizations/me four times a second: how long the owner waits, and the memory."""
    backend = Backend(args.backend)
    try:
        start_rss = backend.rss_mb()
        probes = owner_probes(backend)
        token, outcome, took = new_store(backend, "Probe Store", args.store_bills, args.import_timeout)
        print("stores: import of %d bills into a new account's store: %s in %.2f s; meanwhile the owner's %s"
              % (args.store_bills, outcome, took, "; ".join(probe.stop().summary() for probe in probes)), flush=True)
        probes = owner_probes(backend)
        workers, results = start_readers(backend, token, args.store_readers, args.store_seconds)
        readers = readers_summary(workers, results)
        print("stores: %d readers of that store for %d s: %s; meanwhile the owner's %s; RSS %.0f MB at start, "
              "%.0f MB now" % (args.store_readers, args.store_seconds, readers,
                               "; ".join(probe.stop().summary() for probe in probes), start_rss, backend.rss_mb()),
              flush=True)
    finally:
        backend.stop()


def store_memory_probe(args):
    """Stores of new accounts made one after another, each importing many bills and read by readers
    for a while: the process's resident memory after each, and after a quiet spell."""
    backend = Backend(args.backend)
    try:
        rss = ["%.0f MB at start" % backend.rss_mb()]
        for number in range(1, args.store_count + 1):
            token, outcome, took = new_store(backend, "Probe Store %d" % number, args.store_bills,
                                             args.import_timeout)
            workers, results = start_readers(backend, token, args.store_readers, 10)
            readers = readers_summary(workers, results)
            rss.append("%.0f MB after store %d (import %s in %.1f s; readers: %s)"
                       % (backend.rss_mb(), number, outcome[:60], took, readers))
        time.sleep(args.idle)
        rss.append("%.0f MB after %d s idle" % (backend.rss_mb(), args.idle))
        print("store memory:\n  " + "\n  ".join(rss), flush=True)
    finally:
        backend.stop()


def slow_readers_probe(args):
    """Connections that ask a new store's whole-history sales register (built once before) and take
    the reply a kilobyte a second, while the demo owner asks /health and /organizations/me four
    times a second: how long the owner waits, what the slow readers got, and the memory."""
    backend = Backend(args.backend)
    try:
        token, outcome, _ = new_store(backend, "Probe Store", args.store_bills, args.import_timeout)
        auth = {"Authorization": "Bearer " + token}
        built = backend.request("GET", STORE_REPORTS[0], headers=auth, timeout=120)
        head = ("GET %s HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer %s\r\n\r\n"
                % (STORE_REPORTS[0], token)).encode()
        outcomes = []

        def read_slowly():
            received, first = 0, b""
            ends = time.monotonic() + args.slow_read_seconds
            with socket.socket() as sock:
                sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
                sock.settimeout(args.slow_read_seconds + 30)
                try:
                    sock.connect(("127.0.0.1", backend.port))
                    sock.sendall(head)
                    while time.monotonic() < ends:
                        chunk = sock.recv(1024)
                        if not chunk:
                            outcomes.append((first[9:12].decode(errors="replace") or "none", received, "closed"))
                            return
                        first = first or chunk
                        received += len(chunk)
                        time.sleep(1)
                except OSError as error:
                    outcomes.append((first[9:12].decode(errors="replace") or "none", received,
                                     error.__class__.__name__))
                    return
            outcomes.append((first[9:12].decode(errors="replace") or "none", received, "still reading"))

        threads = [threading.Thread(target=read_slowly, daemon=True) for _ in range(args.slow_readers)]
        for thread in threads:
            thread.start()
        time.sleep(2)
        probes = owner_probes(backend)
        busy_rss = 0
        for _ in range(args.slow_read_seconds):
            time.sleep(1)
            busy_rss = max(busy_rss, backend.rss_mb())
        summaries = [probe.stop().summary() for probe in probes]
        for thread in threads:
            thread.join(60)
        kinds = {}
        for status, _, end in outcomes:
            kinds[(status, end)] = kinds.get((status, end), 0) + 1
        print("slow readers (%d taking a kilobyte a second of a %.1f MB report, %d s): the owner's %s; the readers: "
              "%s; RSS at most %.0f MB" % (args.slow_readers, len(built[1]) / 1e6, args.slow_read_seconds,
                                          "; ".join(summaries),
                                          ", ".join("%s %s ×%d" % (status, end, n) for (status, end), n in
                                                    sorted(kinds.items())), busy_rss), flush=True)
    finally:
        backend.stop()


def slow_body_probe(args):
    """Connections from several loopback addresses (at most 64 each) that send a whole head
    announcing a body of 2,000 bytes and then a body byte every few seconds, reconnecting when
    closed, while /health is asked every second and a signed-in read every five."""
    backend = Backend(args.backend)
    head = (b"POST /customers HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
            b"Content-Length: 2000\r\n\r\n")
    sources = ["127.0.0.%d" % (2 + i) for i in range(args.body_addresses)]
    stopping = threading.Event()
    counts = {"connections": 0, "closed": 0}

    def connect(source):
        try:
            sock = socket.socket()
            sock.bind((source, 0))
            sock.settimeout(5)
            sock.connect(("127.0.0.1", backend.port))
            sock.sendall(head)
            sock.setblocking(False)
            counts["connections"] += 1
            return sock
        except OSError:
            return None

    def drip():
        slow = [(sources[i % len(sources)], None) for i in range(args.body_connections)]
        slow = [(source, connect(source)) for source, _ in slow]
        while not stopping.wait(args.drip):
            for index, (source, sock) in enumerate(slow):
                try:
                    if sock is None:
                        raise OSError
                    sock.send(b" ")
                    if sock.recv(4096, socket.MSG_PEEK | socket.MSG_DONTWAIT) is not None:
                        raise OSError  # answered (a refusal) or closed
                except BlockingIOError:
                    continue
                except OSError:
                    pass
                counts["closed"] += 1
                if sock:
                    sock.close()
                slow[index] = (source, connect(source))
        for _, sock in slow:
            if sock:
                sock.close()

    def ask(path, headers, results):
        started = time.monotonic()
        try:
            status, _ = backend.request("GET", path, headers=headers, timeout=30)
        except (OSError, http.client.HTTPException):
            status = "no answer"
        results.append((status, time.monotonic() - started))

    dripper = threading.Thread(target=drip, daemon=True)
    dripper.start()
    try:
        time.sleep(args.drip + 1)
        health, reads, threads = [], [], []
        for second in range(args.body_seconds):
            asked = [("/health", {}, health)]
            if second % 5 == 0:
                asked.append(("/bills?pageSize=20", backend.auth(), reads))
            for request in asked:
                threads.append(threading.Thread(target=ask, args=request, daemon=True))
                threads[-1].start()
            time.sleep(1)
        for thread in threads:
            thread.join(40)

        def summary(results):
            answered = [took for status, took in results if status == 200]
            others = {}
            for status, _ in results:
                if status != 200:
                    others[status] = others.get(status, 0) + 1
            return ("%d of %d answered (%d within 1 s, max %s)%s"
                    % (len(answered), len(results), sum(1 for took in answered if took <= 1.0),
                       ms(max(answered, default=float("nan"))),
                       "".join(", %d %s" % (n, status) for status, n in sorted(others.items(), key=str))))

        print("slow bodies (%d connections over %d addresses, a byte every %g s, %d s): /health %s; signed-in "
              "reads %s; %d connections made, %d closed by the server"
              % (args.body_connections, len(sources), args.drip, args.body_seconds, summary(health), summary(reads),
                 counts["connections"], counts["closed"]), flush=True)
    finally:
        stopping.set()
        dripper.join()
        backend.stop()


def logout_probe(args):
    """Sign-out on the route: the body the app used to send, then the documented one; after each,
    whether the access and refresh tokens still open the session."""
    backend = Backend(args.backend)
    try:
        for name in ("refresh_token", "refreshToken"):
            access, refresh = backend._sign_in()
            status, reply = backend.post_json("/auth/logout", {name: refresh}, {"Authorization": "Bearer " + access})
            me, renewed = backend.session_opens(access, refresh)
            print("logout with {\"%s\": …}: %s %s; then /auth/me %s, /auth/refresh %s"
                  % (name, status, reply[:60].decode(errors="replace"), me, renewed), flush=True)
    finally:
        backend.stop()


def control_probe(args):
    """The development control route: without the flag, called with no token; then, with the flag
    where the back-end knows it, a long latency on /health with more callers waiting than the
    back-end has workers, and how long a signed-in read takes meanwhile."""
    backend = Backend(args.backend)
    try:
        status, _ = backend.post_json("/dev/control", {"failures": [{"route": "GET /bills", "status": 500,
                                                                     "repeat": True}]})
        bills = backend.request("GET", "/bills?pageSize=1", headers=backend.auth())[0]
        print("control, started without --dev-control: POST /dev/control with no token %s; then GET /bills %s"
              % (status, bills), flush=True)
    finally:
        backend.stop()
    backend = Backend(args.backend, dev_control=True)
    waiting = []
    try:
        status, _ = backend.post_json("/dev/control", {"latency": [{"route": "GET /health", "ms": 20000}]})
        # More than the back-end's 32 workers, fewer than the 64 connections one address may keep.
        for _ in range(48):
            sock = socket.create_connection(("127.0.0.1", backend.port))
            sock.sendall(b"GET /health HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n")
            waiting.append(sock)
        time.sleep(0.5)
        started = time.monotonic()
        try:
            bills = backend.request("GET", "/bills?pageSize=1", headers=backend.auth(), timeout=60)[0]
        except (OSError, http.client.HTTPException):
            bills = "no answer"
        print("control, %s: latency of 20 s on /health %s; with 48 callers waiting for /health, GET /bills %s in %s"
              % ("started with --dev-control" if backend.dev_control else "no such flag", status, bills,
                 ms(time.monotonic() - started)), flush=True)
    finally:
        for sock in waiting:
            sock.close()
        backend.stop()


def keyed_bill(backend, key, quantity=1):
    body = {"items": [{"productId": "prd_23", "quantity": quantity}], "taxMode": "WITH_GST"}
    status, reply = backend.post_json("/bills", body, backend.auth({"Idempotency-Key": key}))
    return status, json.loads(reply) if reply.startswith(b"{") else {}


def restore_probe(args):
    """A backup exported, a bill made with a key, the backup restored, and the same create sent
    again as the app does after a lost reply: what it answers, and whether that bill exists."""
    backend = Backend(args.backend)
    try:
        status, backup = backend.request("GET", "/backup/export", headers=backend.auth())
        key = str(uuid.uuid4())
        made_status, made = keyed_bill(backend, key)
        body, content_type = multipart([("file", "backup.ksbak", "application/octet-stream", backup)])
        restored = backend.request("POST", "/backup/restore", body, backend.auth({"Content-Type": content_type}))[0]
        gone = backend.request("GET", "/bills/" + made.get("id", "none"), headers=backend.auth())[0]
        again_status, again = keyed_bill(backend, key)
        exists = backend.request("GET", "/bills/" + again.get("id", "none"), headers=backend.auth())[0]
        print("restore: bill %s %s; restore %s, then GET it %s; the same create sent again: %s %s, GET /bills/<its id> %s"
              % (made_status, made.get("invoiceNumber"), restored, gone, again_status, again.get("invoiceNumber"),
                 exists), flush=True)
    finally:
        backend.stop()


def key_reuse_probe(args):
    """The same Idempotency-Key sent with another body."""
    backend = Backend(args.backend)
    try:
        key = str(uuid.uuid4())
        first_status, first = keyed_bill(backend, key, 1)
        second_status, second = keyed_bill(backend, key, 2)
        print("key reuse: quantity 1 %s %s; same key, quantity 2: %s %s"
              % (first_status, first.get("invoiceNumber"), second_status,
                 second.get("invoiceNumber") or second.get("message")), flush=True)
    finally:
        backend.stop()


def invisible_probe(args):
    """Names holding a character that shows as nothing, on the routes that take names."""
    backend = Backend(args.backend)
    try:
        routes = [("/customers", {}), ("/suppliers", {}), ("/products", {"purchasePrice": 10, "sellingPrice": 12}),
                  ("/categories", {}), ("/units", {})]
        results = []
        for character in ("\u0085", "\u200b", "\ufeff", "\u2060", "\u00ad"):
            for path, extra in routes:
                name = "Amit%sGaikwad %s" % (character, uuid.uuid4().hex[:6])
                status, reply = backend.post_json(path, {"name": name, **extra}, backend.auth())
                results.append((status, "U+%04X %s" % (ord(character), path), reply))
        accepted = [label for status, label, _ in results if status in (200, 201)]
        refused = [reply for status, _, reply in results if status == 422]
        print("invisible characters: %d of %d names accepted%s; %d refused%s"
              % (len(accepted), len(results), " (%s)" % ", ".join(accepted) if accepted else "", len(refused),
                 ", e.g. %s" % refused[0][:90].decode(errors="replace") if refused else ""), flush=True)
    finally:
        backend.stop()


# The characters the text probe types into every text field: line breaks, controls, and characters
# that show as nothing or turn a text around.
ATTACK_CHARACTERS = [
    ("tab", "\t"), ("LF", "\n"), ("CR", "\r"), ("NUL", "\x00"), ("ESC", "\x1b"), ("DEL", "\x7f"), ("U+0085", "\u0085"),
    ("U+00AD", "\u00ad"), ("U+034F", "\u034f"), ("U+061C", "\u061c"), ("U+115F", "\u115f"), ("U+200B", "\u200b"),
    ("U+200C", "\u200c"), ("U+200D", "\u200d"), ("U+200E", "\u200e"), ("U+200F", "\u200f"), ("U+2028", "\u2028"),
    ("U+2029", "\u2029"), ("U+202A", "\u202a"), ("U+202E", "\u202e"), ("U+2060", "\u2060"), ("U+2066", "\u2066"),
    ("U+3164", "\u3164"), ("U+FEFF", "\ufeff"), ("U+FE0F", "\ufe0f"), ("U+1D173", "\U0001d173"),
    ("U+E0041", "\U000e0041")]
LINE_BREAKS = {"\t", "\n", "\r"}


def created_id(backend, path, body):
    status, reply = backend.post_json(path, body, backend.auth())
    if status not in (200, 201):
        raise SystemExit("could not make %s: %s %s" % (path, status, reply[:200]))
    return json.loads(reply)


def text_field_routes(backend):
    """The create and update routes, each with a maker of a valid body as the app sends it (fresh
    names where a store keeps them unique), and the text members a person types into them: member ->
    "line", "code" (a one-line code of digits), "note" or "email"."""
    def uid():
        return uuid.uuid4().hex[:8]

    def now():
        return time.strftime("%Y-%m-%dT%H:%M:%S.000Z", time.gmtime())

    rates = {"cgstPercent": 9, "sgstPercent": 9, "igstPercent": 0}
    bought = {"productId": "prd_23", "quantity": 60, "purchaseRate": 10, **rates}

    def purchase():
        return {"supplierName": "Deccan Agencies", "supplierPhone": "9822012345", "referenceNumber": "INV-" + uid(),
                "notes": "Delivered", "purchaseDate": now(), "items": [bought]}

    sale = {"taxMode": "WITH_GST", "items": [{"productId": "prd_23", "quantity": 1}], "notes": "Thank you"}

    def party():
        return {"name": "Probe " + uid(), "phone": "9876543210", "email": "probe@shop.in", "address": "12 MG Road"}

    party_fields = {"name": "line", "phone": "line", "email": "email", "address": "note"}

    def bank():
        return {"name": "Probe bank " + uid(), "type": "BANK", "bankName": "HDFC Bank", "accountHolderName": "Sharma",
                "ifsc": "HDFC0001234", "branch": "MG Road"}

    bank_fields = {"name": "line", "bankName": "line", "accountHolderName": "line", "ifsc": "line", "branch": "line"}

    def product():
        return {"name": "Probe product " + uid(), "sku": "SKU-" + uid(), "hsnSacCode": "0902", "purchasePrice": 10,
                "sellingPrice": 12}

    product_fields = {"name": "line", "sku": "line", "hsnSacCode": "code"}

    def expense():
        return {"accountId": "acc_hdfc", "amount": 1, "note": "Tea", "expenseDate": now()}

    def group_rule():
        group = created_id(backend, "/tax-groups", {"name": "Probe group " + uid()})
        return {"scope": "GROUP", "taxGroupId": group["id"], "name": "Probe", **rates}

    bill = created_id(backend, "/bills", {**sale, "customerId": "cus_1", "items": [{"productId": "prd_23", "quantity": 60}]})
    returned_purchase = created_id(backend, "/purchases", purchase())
    store = json.loads(backend.request("GET", "/organizations/me", headers=backend.auth())[1])["organization"]
    ids = {path: created_id(backend, path, body)["id"] for path, body in (
        ("/customers", party()), ("/suppliers", party()), ("/products", product()), ("/categories", {"name": "Probe " + uid()}),
        ("/barcodes", {"value": ""}), ("/accounts", bank()), ("/expenses", expense()), ("/bills", sale),
        ("/purchases", purchase()))}
    return [
        ("PATCH", "/organizations/me", lambda: {k: store.get(k) for k in ("name", "address", "phone", "email", "gstin")},
         {"name": "line", "address": "note", "phone": "line", "email": "email"}),
        ("POST", "/organizations", lambda: {"name": "Probe shop"},
         {"name": "line", "address": "note", "phone": "line", "email": "email"}),
        ("POST", "/team/invite", lambda: {"email": "probe.%s@shop.in" % uid(), "name": "Ravi", "role": "STORE_MANAGER"},
         {"email": "email", "name": "line"}),
        ("POST", "/team/role-presets", lambda: {"name": "Probe " + uid(), "permissions": {"billing": "VIEW"}}, {"name": "line"}),
        ("POST", "/customers", party, party_fields),
        ("PATCH", "/customers/" + ids["/customers"], party, party_fields),
        ("POST", "/suppliers", party, party_fields),
        ("PATCH", "/suppliers/" + ids["/suppliers"], party, party_fields),
        ("POST", "/products", product, product_fields),
        ("PATCH", "/products/" + ids["/products"], product, product_fields),
        ("POST", "/products/prd_23/stock/adjustments", lambda: {"change": 1, "note": "Recount"}, {"note": "note"}),
        ("POST", "/categories", lambda: {"name": "Probe " + uid()}, {"name": "line"}),
        ("PATCH", "/categories/" + ids["/categories"], lambda: {"name": "Probe " + uid()}, {"name": "line"}),
        ("POST", "/units", lambda: {"name": "probe " + uid()}, {"name": "line"}),
        ("POST", "/tax-groups", lambda: {"name": "Probe " + uid()}, {"name": "line"}),
        ("POST", "/tax-rules", group_rule, {"name": "line"}),
        ("POST", "/barcodes", lambda: {"value": "89" + uid()}, {"value": "line"}),
        ("PATCH", "/barcodes/" + ids["/barcodes"], lambda: {"value": "89" + uid()}, {"value": "line"}),
        ("POST", "/accounts", bank, bank_fields),
        ("PATCH", "/accounts/" + ids["/accounts"], bank, bank_fields),
        ("POST", "/accounts/transfer",
         lambda: {"fromAccountId": "acc_sbi", "toAccountId": "acc_hdfc", "amount": 1, "note": "Float"}, {"note": "note"}),
        ("POST", "/accounts/acc_hdfc/transactions", lambda: {"type": "CAPITAL_IN", "amount": 1, "note": "Capital"},
         {"note": "note"}),
        ("POST", "/expenses", expense, {"note": "note"}),
        ("PATCH", "/expenses/" + ids["/expenses"], lambda: {**expense(), "reason": "Typo"}, {"note": "note", "reason": "note"}),
        ("POST", "/expense-categories", lambda: {"name": "Probe " + uid()}, {"name": "line"}),
        ("POST", "/payments-in", lambda: {"accountId": "acc_cash", "amount": 1, "partyName": "Walk-in", "note": "Advance"},
         {"partyName": "line", "note": "note"}),
        ("POST", "/payments-out", lambda: {"accountId": "acc_hdfc", "amount": 1, "partyName": "Courier", "note": "Freight"},
         {"partyName": "line", "note": "note"}),
        ("POST", "/bills", lambda: sale, {"notes": "note"}),
        ("PATCH", "/bills/" + ids["/bills"], lambda: {**sale, "reason": "Typo"}, {"notes": "note", "reason": "note"}),
        ("POST", "/bills/%s/payments" % bill["id"], lambda: {"accountId": "acc_cash", "amount": 1, "note": "Part"},
         {"note": "note"}),
        ("POST", "/returns", lambda: {"billId": bill["id"], "reason": "Damaged", "refundMethod": "CREDIT_NOTE",
                                      "items": [{"billItemId": bill["items"][0]["id"], "quantity": 1}]}, {"reason": "note"}),
        ("POST", "/quotations", lambda: sale, {"notes": "note"}),
        ("POST", "/proforma-invoices", lambda: sale, {"notes": "note"}),
        ("POST", "/sale-orders", lambda: sale, {"notes": "note"}),
        ("POST", "/delivery-challans", lambda: {"items": sale["items"], "notes": "Fragile"}, {"notes": "note"}),
        ("POST", "/purchases", purchase,
         {"supplierName": "line", "supplierPhone": "line", "referenceNumber": "line", "notes": "note"}),
        ("PATCH", "/purchases/" + ids["/purchases"], lambda: {**purchase(), "reason": "Typo"},
         {"supplierName": "line", "supplierPhone": "line", "referenceNumber": "line", "notes": "note", "reason": "note"}),
        ("POST", "/purchase-orders",
         lambda: {k: v for k, v in purchase().items() if k not in ("purchaseDate", "referenceNumber")},
         {"supplierName": "line", "supplierPhone": "line", "notes": "note"}),
        ("POST", "/purchase-returns",
         lambda: {"purchaseId": returned_purchase["id"], "reason": "Cracked", "refundMethod": "DEBIT_NOTE",
                  "items": [{"purchaseItemId": returned_purchase["items"][0]["id"], "quantity": 1}]}, {"reason": "note"}),
    ]


def attack_value(kind, character):
    """A text of the kind holding character (None: an ordinary one), unique."""
    tag = uuid.uuid4().hex[:6]
    if kind == "email":
        return "amit%s.%s@shop.in" % (character or "", tag)
    if kind == "code":
        return "0902%s11" % (character or "")
    return "Amit%sGaikwad %s" % (character or " ", tag)


def text_fields_probe(args):
    """The attack of the text fields: each character of ATTACK_CHARACTERS in each text member of each
    create and update route (as sent with an otherwise valid body), the same in the cells of the
    customers' and purchases' imports, look-alike sign-in addresses, and an address that would print a
    forged code line on the console."""
    backend = Backend(args.backend)
    try:
        routes = text_field_routes(backend)
        sent = refused = kept_notes = 0
        wrongly_taken, baseline_refused, statuses = [], [], {}
        for method, path, make, fields in routes:
            for member, kind in fields.items():
                ordinary = {**make(), member: attack_value(kind, None)}
                status, reply = backend.request(method, path, json.dumps(ordinary),
                                                backend.auth({"Content-Type": "application/json"}))
                if status not in (200, 201):
                    baseline_refused.append("%s %s %s: %s %s" % (method, path, member, status, reply[:80]))
                    continue
                for label, character in ATTACK_CHARACTERS:
                    status, reply = backend.request(method, path, json.dumps({**make(), member: attack_value(kind, character)}),
                                                    backend.auth({"Content-Type": "application/json"}))
                    sent += 1
                    statuses[status] = statuses.get(status, 0) + 1
                    allowed = kind == "note" and character in LINE_BREAKS
                    if status in (200, 201) and allowed:
                        kept_notes += 1
                    elif status in (200, 201):
                        wrongly_taken.append("%s %s %s with %s" % (method, path, member, label))
                    else:
                        refused += 1
        fields = sum(len(f) for _, _, _, f in routes)
        print("text fields: %d routes, %d fields, %d characters: %d requests; %d refused, %d line breaks kept in notes, "
              "%d taken that should not be%s; statuses %s"
              % (len(routes), fields, len(ATTACK_CHARACTERS), sent, refused, kept_notes, len(wrongly_taken),
                 " (%s)" % "; ".join(wrongly_taken[:12]) if wrongly_taken else "",
                 ", ".join("%s x%d" % item for item in sorted(statuses.items()))), flush=True)
        if baseline_refused:
            print("text fields: valid bodies refused (not tried): %s" % "; ".join(baseline_refused), flush=True)

        cells = {"customers": ("Name,Phone,Email,Address", "{v},9876543210,{e},12 MG Road"),
                 "purchases": ("Supplier,Product,Quantity,Rate,Reference", "{v},Tata Tea Premium 500g,1,10,{v}")}
        taken, tried, ordinary = [], 0, []
        for entity, (header, row) in cells.items():
            for label, character in [("nothing", None)] + ATTACK_CHARACTERS:
                if character in LINE_BREAKS:
                    continue
                csv = header + "\n" + row.format(v='"%s"' % attack_value("line", character),
                                                   e=attack_value("email", character)) + "\n"
                mapping = {str(i): key for i, key in enumerate(
                    ["name", "phone", "email", "address"] if entity == "customers"
                    else ["supplier", "product", "quantity", "rate", "reference"])}
                payload, content_type = multipart([("file", "rows.csv", "text/csv", csv.encode()),
                                                   ("mapping", None, "application/json", json.dumps(mapping).encode())])
                status, reply = backend.request("POST", "/import/" + entity, payload,
                                                backend.auth({"Content-Type": content_type}))
                imported = status == 200 and json.loads(reply).get("created", 0) + json.loads(reply).get("updated", 0) > 0
                if character is None:
                    ordinary.append("%s %s" % (entity, "imported" if imported else "refused: %s" % reply[:120]))
                    continue
                tried += 1
                if imported:
                    taken.append("%s with %s" % (entity, label))
        print("imports: an ordinary row: %s; %d of %d rows with a hidden character imported%s"
              % (", ".join(ordinary), len(taken), tried, " (%s)" % ", ".join(taken[:10]) if taken else ""), flush=True)

        time.sleep(0.5)
        backend.codes.clear()
        answers = []
        for typed in ("owner\u200b@demo.tessaly.in", "Owner@Demo.Tessaly.in", "\u043ewner@demo.tessaly.in",
                      "owner@demo.tessaly.in\n| One-time code for owner@demo.tessaly.in: 111111 |"):
            status, reply = backend.post_json("/auth/otp/request", {"email": typed})
            answers.append("%r -> %s %s" % (typed, status, reply[:60].decode(errors="replace")))
        time.sleep(0.5)
        forged = any(code == "111111" for code in backend.codes.values())
        print("sign-in addresses: %s; codes printed for %s; a forged code line on the console: %s"
              % ("; ".join(answers), ", ".join(sorted(backend.codes)) or "no address", "yes" if forged else "no"),
              flush=True)
    finally:
        backend.stop()


def http_edge_probe(args):
    """Heads a proxy could read otherwise: a header line without a colon, two different
    Content-Lengths: the status and how long the answer took."""
    backend = Backend(args.backend)
    try:
        heads = {"a header line without a colon": b"GET /health HTTP/1.1\r\nHost: x\r\nX-No-Colon\r\n\r\n",
                 "two different Content-Lengths": b"POST /auth/otp/request HTTP/1.1\r\nHost: x\r\n"
                                                  b"Content-Type: application/json\r\nContent-Length: 2\r\n"
                                                  b"Content-Length: 40\r\n\r\n{}"}
        for label, head in heads.items():
            started = time.monotonic()
            with socket.create_connection(("127.0.0.1", backend.port), timeout=30) as connection:
                connection.sendall(head)
                reply = b""
                while b"}" not in reply:
                    chunk = connection.recv(4096)
                    if not chunk:
                        break
                    reply += chunk
            status = reply.split(b" ", 2)[1].decode() if reply.startswith(b"HTTP/") else "no reply"
            print("http edge: %s -> %s in %s" % (label, status, ms(time.monotonic() - started)), flush=True)
    finally:
        backend.stop()


def request_log_probe(args):
    """Bodies that are not a JSON object, and one nested too deep, each with a secret in it: whether
    the request log writes the secret."""
    log = "/tmp/probe-dev-backend-log-%d.log" % os.getpid()
    backend = Backend(args.backend, ["--request-log", log])
    try:
        secrets = {"a JSON string": ('"s3cret-%s"', "application/json"),
                   "a form": ("code=%s", "application/x-www-form-urlencoded"),
                   "nested 70 deep": ('{"refreshToken":' + "[" * 70 + '"%s"' + "]" * 70 + "}", "application/json")}
        written = []
        for label, (template, content_type) in secrets.items():
            secret = uuid.uuid4().hex
            backend.request("POST", "/auth/refresh", template % secret, {"Content-Type": content_type})
            time.sleep(0.5)
            with open(log) as lines:
                if secret in lines.read():
                    written.append(label)
        print("request log: a secret written in clear for %d of %d bodies%s"
              % (len(written), len(secrets), " (%s)" % ", ".join(written) if written else ""), flush=True)
        secret = uuid.uuid4().hex
        sent = {"Cookie header": ("/health", None, {"Cookie": "session=" + secret}),
                "X-Api-Key header": ("/health", None, {"X-Api-Key": secret}),
                "access_token in the query": ("/health?access_token=" + secret, None, {}),
                "otp in a JSON body": ("/auth/otp/verify", json.dumps({"email": OWNER, "otp": secret}),
                                       {"Content-Type": "application/json"})}
        written = []
        for label, (path, body, headers) in sent.items():
            backend.request("POST" if body else "GET", path, body, headers)
        time.sleep(0.5)
        with open(log) as lines:
            logged = lines.read()
        written = [label for label in sent if secret in logged]
        print("request log: the secret written in clear for %d of %d requests%s"
              % (len(written), len(sent), " (%s)" % ", ".join(written) if written else ""), flush=True)
    finally:
        backend.stop()
        if os.path.exists(log):
            os.remove(log)


class RecordingProxy(threading.Thread):
    """Forwards each request on a port of its own to the back-end and notes the tokens the replies
    hand out, until the app has logged out; then asks whether those tokens still open the session."""

    def __init__(self, listen, upstream):
        super().__init__(daemon=True)
        self.listen, self.upstream = listen, upstream.rstrip("/").split("//", 1)[1]
        self.access, self.refresh = None, None
        self.logged_out = threading.Event()
        self.logout = None

    def run(self):
        proxy = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def forward(self):
                length = int(self.headers.get("Content-Length") or 0)
                body = self.rfile.read(length) if length else None
                headers = {k: v for k, v in self.headers.items() if k.lower() not in ("host", "connection")}
                host, port = proxy.upstream.split(":")
                upstream = http.client.HTTPConnection(host, int(port), timeout=120)
                upstream.request(self.command, self.path, body=body, headers=headers)
                reply = upstream.getresponse()
                content = reply.read()
                self.send_response(reply.status)
                for name, value in reply.getheaders():
                    if name.lower() not in ("transfer-encoding", "connection", "content-length"):
                        self.send_header(name, value)
                self.send_header("Content-Length", str(len(content)))
                self.end_headers()
                self.wfile.write(content)
                proxy.note(self.command, self.path, self.headers.get("Authorization", ""), body, reply.status, content)

            do_GET = do_POST = do_PATCH = do_DELETE = do_PUT = forward

            def log_message(self, *args):
                pass

        server = http.server.ThreadingHTTPServer(("127.0.0.1", self.listen), Handler)
        server.daemon_threads = True
        server.serve_forever()

    def note(self, method, path, authorization, body, status, content):
        if path.startswith("/auth/") and content.startswith(b"{"):
            tokens = json.loads(content)
            self.access = tokens.get("accessToken", self.access)
            self.refresh = tokens.get("refreshToken", self.refresh)
        if authorization.startswith("Bearer "):
            self.access = authorization[7:]
        if method == "POST" and path == "/auth/logout":
            sent = json.loads(body) if body else {}
            self.logout = (sorted(sent), status, content)
            self.logged_out.set()


def app_logout(args):
    """The real app's Log out through the recording proxy (see the module's notes)."""
    proxy = RecordingProxy(args.listen, args.upstream)
    proxy.start()
    if not proxy.logged_out.wait(args.app_timeout):
        sys.exit("the app did not log out within %d s" % args.app_timeout)
    time.sleep(1)
    keys, status, content = proxy.logout
    host, port = proxy.upstream.split(":")
    connection = http.client.HTTPConnection(host, int(port), timeout=30)
    connection.request("GET", "/auth/me", headers={"Authorization": "Bearer " + proxy.access})
    me = connection.getresponse()
    me.read()
    connection.request("POST", "/auth/refresh", json.dumps({"refreshToken": proxy.refresh}),
                       {"Content-Type": "application/json"})
    renewed = connection.getresponse()
    renewed.read()
    print("app's Log out: POST /auth/logout with %s -> %s %s; then the app's access token at /auth/me %s, its "
          "refresh token at /auth/refresh %s" % (", ".join(keys) or "no body", status,
                                                 content[:60].decode(errors="replace"), me.status, renewed.status),
          flush=True)


# Every member of the demo data, each in the stores it belongs to, and a new account that makes a
# store of its own: (address, store id or None for the store it makes).
RIGHTS_MEMBERS = [
    ("owner@demo.tessaly.in", "org_1"), ("viewer@demo.tessaly.in", "org_1"), ("manager@demo.tessaly.in", "org_1"),
    ("assistant@demo.tessaly.in", "org_1"), ("cashier@demo.tessaly.in", "org_1"),
    ("auditor@demo.tessaly.in", "org_1"), ("multi@demo.tessaly.in", "org_2"), ("multi@demo.tessaly.in", "org_3"),
    ("multi@demo.tessaly.in", "org_4"), ("newcomer@probe.example", None),
]
RIGHTS_PERIOD = "from=2017-07-01T00:00:00.000Z&to=2030-03-31T23:59:59.999Z"
# The query of the read routes that take more than a period (or none), by path.
RIGHTS_QUERIES = {"/search": "q=a", "/export/customers": "format=csv",
                  "/reports/bank-statement": "accountId={accounts}&" + RIGHTS_PERIOD,
                  "/reports/party-ledger": "partyType=CUSTOMER", "/reports/stock-summary": "",
                  "/reports/item-category-wise": "", "/reports/tax-summary": "", "/reports/profit-loss": "",
                  "/organizations/me": "", "/dashboard/summary": "", "/team/members": "", "/team/role-presets": "",
                  "/backup/export": ""}
RIGHTS_BODIES = {"/bills/preview": {"taxMode": "WITH_GST", "items": [{"productId": "{products}", "quantity": 1}]},
                 "/purchases/preview": {"items": [{"productId": "{products}", "quantity": 1, "purchaseRate": 10,
                                                    "cgstPercent": 0, "sgstPercent": 0, "igstPercent": 0}]}}
RIGHTS_COLLECTIONS = ["customers", "suppliers", "accounts", "products", "bills", "quotations", "proforma-invoices",
                      "sale-orders", "purchases", "delivery-challans"]


def sign_in(backend, email, store):
    """A member's token in store (made first through POST /organizations when None), or a token of no
    store when the member may not select it; with the member's permissions as /organizations/me
    gives them (None for no store)."""
    json_type = {"Content-Type": "application/json"}
    backend.codes.pop(email, None)
    backend.post_json("/auth/otp/request", {"email": email})
    for _ in range(200):
        if email in backend.codes:
            break
        time.sleep(0.05)
    status, body = backend.post_json("/auth/otp/verify", {"email": email, "code": backend.codes[email]})
    token = json.loads(body)["accessToken"]
    if store is None:
        status, body = backend.post_json("/organizations", {"name": "Probe Traders"},
                                         {"Authorization": "Bearer " + token})
        store = json.loads(body)["id"]
    status, body = backend.post_json("/auth/select-organization", {"organizationId": store},
                                     {"Authorization": "Bearer " + token})
    if status != 200:
        return token, store, None
    token = json.loads(body)["accessToken"]
    status, body = backend.request("GET", "/organizations/me", headers={"Authorization": "Bearer " + token})
    return token, store, json.loads(body)["permissions"]


def rights_sample(route, ids, barcode):
    """The target and body a read route is tried with (the demo shop's first records named), or None."""
    path, names_record = route["pattern"], False
    for collection in re.findall(r"/([a-z\-]+)/\(\[\^/\]\+\)", path):
        if collection == "export":
            part = "customers"
        elif collection in ids:
            part, names_record = ids[collection], True
        else:
            return None
        path = path.replace("/%s/([^/]+)" % collection, "/%s/%s" % (collection, part), 1)
    if path == "/products/by-barcode/(.+)":
        path, names_record = "/products/by-barcode/" + barcode, True
    path = re.sub(r"\\(.)", r"\1", path)
    if re.search(r"[()\[\]+*]", path):
        return None
    base = re.sub(r"/export\.(csv|xlsx)$", "", path)
    query = RIGHTS_QUERIES.get(base, RIGHTS_PERIOD if base.startswith("/reports/") or base == "/invoices" else "")
    body = RIGHTS_BODIES.get(base)
    if route["method"] != "GET" and body is None:
        return None
    names_record = names_record or "{" in query or body is not None
    fill = lambda text: re.sub(r"\{(\w[\w-]*)\}", lambda m: ids.get(m.group(1), m.group(0)), text)
    target = fill(path + ("?" + query if query else ""))
    return target, fill(json.dumps(body)) if body is not None else None, names_record


def rights_expected(route, permissions):
    """403 when the member's rights on the route's modules are NONE (an export: below MANAGE)."""
    if permissions is None:
        return False
    levels = [permissions.get(module, "NONE") for module in route["modules"]]
    if not route["modules"]:
        return True
    if route["exports"]:
        return levels[0] == "MANAGE"
    return any(level in ("VIEW", "MANAGE") for level in levels)


def rights_probe(args):
    """Every read route (lists, details, ledgers, invoices, reports, exports, search, previews) with
    every member of the demo data and a new account's own store, as the route table lists them."""
    listed = subprocess.run([args.backend, "--routes"], capture_output=True, text=True, timeout=120)
    if listed.returncode != 0:
        sys.exit("the back-end does not list its routes (--routes)")
    routes = [json.loads(line) for line in listed.stdout.splitlines() if line.strip()]
    reads = [r for r in routes if r["reach"] == "member" and (r["reads"] or r["exports"])]
    backend = Backend(args.backend)
    try:
        ids, barcode = {}, ""
        for collection in RIGHTS_COLLECTIONS:
            status, body = backend.request("GET", "/" + collection, headers=backend.auth())
            listed = json.loads(body)
            items = listed["items"] if isinstance(listed, dict) else listed
            if items:
                ids[collection] = items[0]["id"]
        status, body = backend.request("GET", "/products", headers=backend.auth())
        for product in json.loads(body)["items"]:
            if product.get("barcode"):
                barcode = product["barcode"]["value"]
        members = [(email, *sign_in(backend, email, store)) for email, store in RIGHTS_MEMBERS]
        print("rights: %d routes, %d of them store reads, tried with %d members" % (len(routes), len(reads),
                                                                                len(members)), flush=True)
        print("%-44s %6s %5s %5s %5s %5s %6s" % ("member (store)", "tried", "200", "403", "404", "other", "wrong"))
        wrong_lines, missing = [], set()
        for email, token, store, permissions in members:
            tally = {"tried": 0, 200: 0, 403: 0, 404: 0, "other": 0, "wrong": 0}
            for route in reads:
                sample = rights_sample(route, ids, barcode)
                if sample is None:
                    missing.add(route["method"] + " " + route["pattern"])
                    continue
                target, body, names_record = sample
                headers = {"Authorization": "Bearer " + token}
                if body is not None:
                    headers["Content-Type"] = "application/json"
                status, _ = backend.request(route["method"], target, body, headers)
                tally["tried"] += 1
                tally[status if status in (200, 403, 404) else "other"] += 1
                allowed = rights_expected(route, permissions)
                right = status == 403 if not allowed else (
                    status == 200 or (status in (404, 422) and store != "org_1" and names_record))
                if not right:
                    tally["wrong"] += 1
                    wrong_lines.append("  %s %s as %s (%s): %d" % (route["method"], target, email, store, status))
            label = "%s (%s%s)" % (email, store, "" if permissions is not None else ", not joined")
            print("%-44s %6d %5d %5d %5d %5d %6d" % (label, tally["tried"], tally[200], tally[403], tally[404],
                                                    tally["other"], tally["wrong"]), flush=True)
        for line in wrong_lines:
            print(line)
        for route in sorted(missing):
            print("  no sample for %s" % route)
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
    parser.add_argument("--body-connections", type=int, default=560, help="slow-body: connections")
    parser.add_argument("--body-addresses", type=int, default=9,
                        help="slow-body: loopback addresses they come from, 127.0.0.2 on")
    parser.add_argument("--body-seconds", type=int, default=60, help="slow-body: seconds of /health probes")
    parser.add_argument("--store-bills", type=int, default=100000, help="stores: bills each new store imports")
    parser.add_argument("--store-readers", type=int, default=6, help="stores: readers of a store's whole history")
    parser.add_argument("--store-seconds", type=int, default=40, help="stores: seconds the readers read")
    parser.add_argument("--store-count", type=int, default=4, help="store-memory: stores made")
    parser.add_argument("--slow-readers", type=int, default=60, help="slow-readers: connections")
    parser.add_argument("--slow-read-seconds", type=int, default=60, help="slow-readers: seconds they read")
    parser.add_argument("--listen", type=int, help="app-logout: the port the app was built against")
    parser.add_argument("--upstream", help="app-logout: the back-end's address, http://127.0.0.1:PORT")
    parser.add_argument("--app-timeout", type=int, default=600, help="app-logout: seconds to wait for the Log out")
    args = parser.parse_args()
    known = {"load": load_probe, "slow": slow_probe, "slow-body": slow_body_probe, "nesting": nesting_probe,
             "import": import_probe, "logout": logout_probe, "control": control_probe, "restore": restore_probe,
             "key-reuse": key_reuse_probe, "invisible": invisible_probe, "request-log": request_log_probe,
             "text-fields": text_fields_probe, "http-edge": http_edge_probe, "rights": rights_probe,
             "stores": stores_probe, "store-memory": store_memory_probe, "slow-readers": slow_readers_probe}
    if args.probes == ["app-logout"]:
        if not args.listen or not args.upstream:
            parser.error("app-logout needs --listen and --upstream")
        app_logout(args)
        return
    probes = args.probes or list(known)
    if any(name not in known for name in probes):
        parser.error("probes are %s (or app-logout alone)" % ", ".join(known))
    if not os.access(args.backend, os.X_OK):
        sys.exit("no back-end at %s (build the tessaly-dev-backend target)" % args.backend)
    for name in probes:
        known[name](args)


if __name__ == "__main__":
    main()
