"""The sample's start-up road with the real client, keln-pack and services, each a process of its own.

KELN_BUILD names the build folder whose keln-client, keln-pack and sample modules are used.
"""

import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib
from pathlib import Path

from sample import road

BUILD = Path(os.environ.get('KELN_BUILD', road.ROOT / 'build' / 'release'))
# The module's downloads, from the bucket or the site.
MODULE = '/android/res/asm/hotfix/hotfix.bytes.'


def read_png(path):
    """Width, height and the RGBA rows of an 8-bit RGB or RGBA PNG."""
    data = Path(path).read_bytes()
    at, chunks = 8, {}
    while at < len(data):
        size, kind = struct.unpack('>I4s', data[at:at + 8])
        chunks.setdefault(kind, b'')
        chunks[kind] += data[at + 8:at + 8 + size]
        at += 12 + size
    width, height, depth, colour = struct.unpack('>IIBB', chunks[b'IHDR'][:10])
    assert depth == 8 and colour in (2, 6)
    channels = 4 if colour == 6 else 3
    raw, stride, rows, previous = zlib.decompress(chunks[b'IDAT']), width * channels, [], bytearray(width * channels)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up, corner = previous[i], previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def near(colour, wanted, slack=6):
    return all(abs(a - b) <= slack for a, b in zip(colour, wanted))


class Road(unittest.TestCase):
    """One site with version 2 and one package with version 1 for the whole class; each test has its own data."""

    @classmethod
    def setUpClass(cls):
        cls.work = Path(tempfile.mkdtemp(prefix='keln-road-'))
        cls.services = road.Services(cls.work / 'services', cls.work / 'site')
        try:
            cls.package = road.release(BUILD, cls.work, cls.services, road.QUIT_AFTER)
            # The same release 1 without the end after the entry, for launches that must go on.
            cls.lasting = cls.work / 'lasting.zip'
            road.pack(BUILD, road.stage(1, cls.services.info['configURL'], BUILD / 'sample' / 'v1' / 'hotfix.bytes',
                                        cls.work / 'lasting'), '--package', str(cls.lasting))
        except BaseException:
            cls.services.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.services.stop()
        shutil.rmtree(cls.work, ignore_errors=True)

    def setUp(self):
        self.data = Path(tempfile.mkdtemp(prefix='data-', dir=self.work))
        self.services.control('/faults', [])

    def command(self, frames=road.HEADLESS_FRAMES, screenshot=None, package=None):
        return road.client_command(BUILD, package or self.package, self.data, self.services, True, frames, screenshot)

    def launch_until(self, line, timeout=60):
        """The output of a launch of the lasting package up to the first line that holds `line`; then it is killed."""
        client = subprocess.Popen(self.command(package=self.lasting), stdout=subprocess.PIPE,
                                  stderr=subprocess.STDOUT, text=True)
        output = []
        deadline = time.monotonic() + timeout
        with client, client.stdout:
            for text in client.stdout:
                output.append(text)
                if line in text or time.monotonic() > deadline:
                    break
            client.kill()
        return ''.join(output)

    def launch(self, frames=road.HEADLESS_FRAMES, screenshot=None):
        """Output and status of one headless launch, and the paths it asked the services for."""
        before = len(self.services.control('/requests'))
        result = subprocess.run(self.command(frames, screenshot), stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                text=True, timeout=120)
        paths = [request['path'] for request in self.services.control('/requests')[before:]]
        return result.stdout, result.returncode, paths

    def assertRanVersion2(self, output, status):
        self.assertEqual(status, 0, output)
        self.assertIsNone(road.verdict(output), output)

    def test_first_launch_updates_behind_the_bar_and_the_second_downloads_no_module(self):
        output, status, paths = self.launch()
        self.assertRanVersion2(output, status)
        # The scripts ran, with the language's word filter from the catalogue.
        self.assertIn('Main.main: Keln sample, server mode 0, filtered: no ****', output)
        self.assertEqual(len([path for path in paths if MODULE in path]), 1, paths)

        output, status, paths = self.launch()
        self.assertRanVersion2(output, status)
        self.assertEqual([path for path in paths if '/asm/' in path], [])
        # It still asked whether there is something newer.
        self.assertTrue(any(path.endswith('/android/res/version.ver') for path in paths), paths)

    def test_screens_show_the_bar_then_version_2(self):
        # The module's download stalls, and so does every retry: the bar stays on screen.
        self.services.control('/faults', [{'path': '*' + MODULE + '*', 'fault': 'stall', 'seconds': 8,
                                                'times': 'always'}])
        barred = self.work / 'screens' / 'bar.png'
        output, _, _ = self.launch(frames=200, screenshot=barred)
        self.assertNotIn(road.ENTRY.format(2), output)
        self.services.control('/faults', [])
        shown = self.work / 'screens' / 'version_2.png'
        output, status, _ = self.launch(screenshot=shown)
        self.assertRanVersion2(output, status)
        shutil.copytree(self.work / 'screens', BUILD / 'screenshots', dirs_exist_ok=True)

        def count(path, colour, band=(0.0, 1.0)):
            _, height, rows = read_png(path)
            return sum(near(pixel, colour) for row in rows[int(band[0] * height):int(band[1] * height)]
                       for pixel in row)

        edge, accent, ink = (58, 66, 78), (74, 158, 150), (214, 220, 228)
        # The bar sits in the band below the middle: its frame and the part that is done, and no card yet.
        bar = (0.66, 0.78)
        self.assertGreater(count(barred, edge, bar), 1000)
        self.assertGreater(count(barred, accent, bar), 1000)
        self.assertEqual(count(barred, ink), 0)
        # Then the card with its letters, and the bar gone.
        self.assertGreater(count(shown, ink), 1000)
        self.assertEqual(count(shown, accent, bar), 0)

    def test_a_tampered_cached_module_is_refused_and_the_next_launch_repairs_it(self):
        self.assertRanVersion2(*self.launch()[:2])
        cached = next((self.data / 'cache' / 'asm' / 'hotfix').glob('hotfix.bytes.*'))
        data = bytearray(cached.read_bytes())
        data[len(data) // 2] ^= 0xFF
        cached.write_bytes(data)

        output = self.launch_until('read persit')
        self.assertIn(f'read persit asm/hotfix/hotfix.bytes.{cached.name.split(".")[-1]} fail', output)
        self.assertNotIn(road.ENTRY.format(2), output)
        self.assertNotIn(road.ENTRY.format(1), output)
        self.assertFalse((self.data / 'cache' / 'assembly_version.ver').exists())

        output, status, paths = self.launch()
        self.assertRanVersion2(output, status)
        self.assertEqual(len([path for path in paths if MODULE in path]), 1, paths)

    def test_a_launch_killed_after_the_configuration_makes_the_next_post_a_stall_report(self):
        marker = self.data / 'errlog' / 'startup.json'
        killed = subprocess.Popen(self.command(package=self.lasting), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        session = None
        deadline = time.monotonic() + 60
        while session is None and time.monotonic() < deadline:
            if marker.exists():
                state = json.loads(marker.read_text(encoding='utf-8-sig') or '{}')
                if state.get('milestone') == 'config_fetched':
                    session = state['session_id']
            time.sleep(0.01)
        killed.kill()
        killed.wait()
        self.assertIsNotNone(session, 'the launch never fetched its configuration')

        before = len(self.services.control('/collected'))
        following = subprocess.Popen(self.command(package=self.lasting), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        try:
            report = None
            deadline = time.monotonic() + 60
            while report is None and time.monotonic() < deadline:
                for item in self.services.control('/collected')[before:]:
                    if item.get('event_id') == f'{session}-startup_stall':
                        report = item
                time.sleep(0.1)
        finally:
            following.kill()
            following.wait()
        self.assertIsNotNone(report, 'no stall report arrived')
        self.assertEqual(report['type'], 'startup_stall')
        self.assertEqual(report['message'], 'Previous launch did not reach login UI')
        self.assertEqual(report['last_milestone'], 'config_fetched')
        # The collector keeps only whole gzip streams, and the upload went out with that encoding.
        uploads = [request for request in self.services.control('/requests') if request['service'] == 'collector']
        self.assertIn(200, [request['status'] for request in uploads])


class HeadlessRun(unittest.TestCase):
    def test_a_road_that_fails_ends_the_run_with_an_error(self):
        with tempfile.TemporaryDirectory() as work:
            plan = Path(work) / 'faults.json'
            plan.write_text(json.dumps([{'path': '/config.json', 'fault': 'refuse', 'times': 'always'}]))
            begin = time.monotonic()
            result = subprocess.run([sys.executable, '-m', 'sample.road', '--build', str(BUILD), '--work', work,
                                     '--headless', '--faults', str(plan)], cwd=road.ROOT, capture_output=True,
                                    text=True, timeout=120)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertIn('Error: ', result.stdout)
        self.assertIn('config.json', result.stdout)
        self.assertIn('sample: the headless run failed: the entry of version 2 was not reached', result.stderr)
        # It stops at the error, and does not wait for the client to give up.
        self.assertLess(time.monotonic() - begin, 60)


if __name__ == '__main__':
    unittest.main()
