"""Quitting the real client in the middle of its work: SIGTERM while the update's module download is held by the
services, while the cache scan hashes a large file, and while an error report's upload to the collector is held. Each
time the client ends as a closed window ends it, with status 0, within a second: its threads are stopped and joined
before the process's own state goes.

KELN_BUILD names the build folder whose keln-client, keln-pack and sample modules are used. The thread-sanitizer
build runs these too (headless and without a screenshot, the client opens no window and no GL driver).
"""

import json
import os
import signal
import subprocess
import threading
import time
import unittest
from pathlib import Path

from sample import road

from test_road import RoadCase

# How long the client may take from SIGTERM to its exit. The thread sanitizer's build, which runs the client several
# times slower (about 0.9 s where the optimised build takes 0.4 s), gives its own bound in KELN_QUIT_WITHIN.
QUIT_WITHIN = float(os.environ.get('KELN_QUIT_WITHIN', '1.0'))
# Longer than any test waits: a client that waits for a held request would overstay by this much.
HELD = 60


class CleanQuit(RoadCase):

    def setUp(self):
        super().setUp()
        self.addCleanup(self.services.control, '/faults', [])

    def start(self):
        """A launch of the package that does not end itself, its output gathered on a thread of its own."""
        client = subprocess.Popen(self.command(package=self.lasting), stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, text=True)
        output = []
        reader = threading.Thread(target=lambda: output.extend(client.stdout))
        reader.start()

        def stop():
            if client.poll() is None:
                client.kill()
            client.wait()
            reader.join()
            client.stdout.close()
        self.addCleanup(stop)
        return client, output, reader

    def wait_for(self, client, condition, what, timeout=60):
        deadline = time.monotonic() + timeout
        while not condition():
            self.assertIsNone(client.poll(), f'the client ended before {what}')
            self.assertLess(time.monotonic(), deadline, f'no {what}')
            time.sleep(0.02)

    def held(self, service, pattern):
        """Whether a request of `service` whose path holds `pattern` is being held by the fault plan."""
        return any(request['service'] == service and pattern in request['path'] and request['fault'] == 'stall'
                   for request in self.services.control('/requests'))

    def assertQuitsCleanly(self, client, output, reader):
        asked = time.monotonic()
        client.send_signal(signal.SIGTERM)
        try:
            status = client.wait(timeout=HELD / 2)
        finally:
            reader.join(timeout=HELD / 2)
        took = time.monotonic() - asked
        text = ''.join(output)
        self.assertEqual(status, 0, text)
        self.assertLess(took, QUIT_WITHIN, text)
        self.assertRegex(text, r'Keln \S+ ran \d+ frames of the scene "start"')
        self.assertNotRegex(text, r'(?m)^(Error|Exception|Assert): |ThreadSanitizer|AddressSanitizer')

    def test_a_quit_during_the_module_download(self):
        self.services.control('/faults', [{'path': '*/asm/hotfix/*', 'fault': 'stall', 'seconds': HELD,
                                           'times': 'always'}])
        client, output, reader = self.start()
        self.wait_for(client, lambda: self.held('bucket', '/asm/hotfix/'), 'module download')
        self.assertQuitsCleanly(client, output, reader)
        self.assertNotIn(road.ENTRY.format(2), ''.join(output))

    def test_a_quit_during_the_cache_scan(self):
        # Sparse: it costs no disk, only the hashing, which takes the scan far longer than the test.
        large = self.data / 'cache' / 'bundles' / f'large.bundle.{"0" * 32}'
        large.parent.mkdir(parents=True)
        with open(large, 'wb') as file:
            file.truncate(16 << 30)
        client, output, reader = self.start()
        tasks = Path(f'/proc/{client.pid}/task')

        def scanning():
            for task in tasks.iterdir():
                try:
                    if (task / 'comm').read_text().strip() == 'BundleIntegrity':
                        return True
                except OSError:
                    pass
            return False
        self.wait_for(client, scanning, 'cache scan')
        # Let it get into the file.
        time.sleep(0.2)
        self.assertQuitsCleanly(client, output, reader)
        # Stopped in the middle of the file, the scan judged nothing about it.
        self.assertTrue(large.exists())
        self.assertNotIn('large.bundle', (self.data / 'cache' / '.verified').read_text())

    def test_a_quit_during_an_error_report_upload(self):
        # A launch that dies after fetching its configuration makes the next one report the stall to the collector.
        marker = self.data / 'errlog' / 'startup.json'
        killed, _, _ = self.start()

        def configured():
            try:
                return json.loads(marker.read_text(encoding='utf-8-sig') or '{}').get('milestone') == 'config_fetched'
            except (OSError, ValueError):
                return False
        self.wait_for(killed, configured, 'configuration')
        killed.kill()
        killed.wait()

        self.services.control('/faults', [{'service': 'collector', 'path': '*', 'fault': 'stall', 'seconds': HELD,
                                           'times': 'always'}])
        client, output, reader = self.start()
        self.wait_for(client, lambda: self.held('collector', ''), 'upload to the collector')
        self.assertQuitsCleanly(client, output, reader)


if __name__ == '__main__':
    unittest.main()
