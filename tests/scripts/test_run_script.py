#!/usr/bin/env python3
"""scripts/run against a stand-in app: it must not open the app when the back-end cannot
listen, and must open it and stop the back-end afterwards when it can.

usage: test_run_script.py SOURCE_DIR BACKEND_EXECUTABLE
"""
import os
import socket
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR, BACKEND = sys.argv[1], os.path.abspath(sys.argv[2])


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class RunScriptTest(unittest.TestCase):
    def setUp(self):
        # A build directory holding the real back-end and an app that only leaves a mark.
        self.build = tempfile.TemporaryDirectory()
        os.makedirs(os.path.join(self.build.name, "tools", "dev_backend"))
        os.makedirs(os.path.join(self.build.name, "src"))
        os.symlink(BACKEND, os.path.join(self.build.name, "tools", "dev_backend", "tessaly-dev-backend"))
        self.mark = os.path.join(self.build.name, "app-opened")
        app = os.path.join(self.build.name, "src", "tessaly")
        with open(app, "w") as f:
            f.write("#!/bin/sh\ntouch '%s'\n" % self.mark)
        os.chmod(app, 0o755)

    def tearDown(self):
        self.build.cleanup()

    def run_script(self, *args):
        env = dict(os.environ, TESSALY_RUN_SKIP_BUILD="1", TESSALY_RUN_BUILD_DIR=self.build.name, DISPLAY=":0")
        return subprocess.run(["bash", os.path.join(SOURCE_DIR, "scripts", "run"), *args], env=env,
                              capture_output=True, text=True, timeout=60)

    def test_busy_port_refuses_and_names_the_way_out(self):
        with socket.socket() as holder:
            holder.bind(("127.0.0.1", 0))
            holder.listen()
            port = holder.getsockname()[1]
            result = self.run_script("--port", str(port))
        self.assertNotEqual(result.returncode, 0)
        self.assertIn("port %d" % port, result.stderr)
        self.assertIn("--port", result.stderr)
        self.assertFalse(os.path.exists(self.mark), "the app was opened against another program")

    def test_free_port_opens_the_app_and_stops_the_backend(self):
        port = free_port()
        result = self.run_script("--port", str(port))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("listening on http://127.0.0.1:%d" % port, result.stdout)
        self.assertTrue(os.path.exists(self.mark))
        # The back-end went with the app: the port is free again.
        with socket.socket() as s:
            s.bind(("127.0.0.1", port))

    def test_development_controls_only_when_asked_for(self):
        for args, status in (((), "404"), (("--dev-control",), "200")):
            with self.subTest(args=args):
                port = free_port()
                # This app asks the back-end for a development control and notes the answer.
                app = os.path.join(self.build.name, "src", "tessaly")
                with open(app, "w") as f:
                    f.write("#!/usr/bin/env python3\n"
                            "import http.client\n"
                            "c = http.client.HTTPConnection('127.0.0.1', %d, timeout=30)\n"
                            "c.request('POST', '/dev/control', '{}', {'Content-Type': 'application/json'})\n"
                            "open('%s', 'w').write(str(c.getresponse().status))\n" % (port, self.mark))
                os.chmod(app, 0o755)
                result = self.run_script("--port", str(port), *args)
                self.assertEqual(result.returncode, 0, result.stderr)
                with open(self.mark) as f:
                    self.assertEqual(f.read(), status)

    def test_port_must_be_a_number(self):
        result = self.run_script("--port", "eighty")
        self.assertEqual(result.returncode, 2)
        self.assertIn("--port", result.stderr)
        self.assertFalse(os.path.exists(self.mark))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
