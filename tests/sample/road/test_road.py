"""The sample's start-up road with the real client, keln-pack and services, each a process of its own.

KELN_BUILD names the build folder whose keln-client, keln-pack and sample modules are used.
"""

import fcntl
import hashlib
import json
import os
import queue
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import zipfile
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


def play_visit(visit, **options):
    """The visit `visit` in one headless launch on a fresh work folder of its own, with its services. Returns the
    folder (the caller removes it), the last frame's picture, the output and the status."""
    work = Path(tempfile.mkdtemp(prefix=f'keln-{visit}-'))
    picture = work / f'{visit}.png'
    with road.Services(work / 'services', work / 'site') as services:
        output, status = road.play(BUILD, work, services, work / 'data', visit, screenshot=picture, timeout=180,
                                   **options)
    return work, picture, output, status


# The manual step gate: its text, and below it a button over the lower left of the screen.
STEP_GATE = {
    'name': 'Stepper',
    'components': [{'$type': 'platform.RectTransform', 'anchorMin': [0, 0], 'anchorMax': [1, 1], 'sizeDelta': [0, 0]},
                   {'$type': 'main.AStepper', 'text': '#Label', 'clicker': '#Next'}],
    'children': [
        {'name': 'Label', 'components': [
            {'$type': 'platform.RectTransform', 'anchorMin': [0, 0.8], 'anchorMax': [1, 1], 'sizeDelta': [0, 0]},
            {'$type': 'main.AText'}]},
        {'name': 'Next', 'components': [
            {'$type': 'platform.RectTransform', 'anchorMin': [0, 0], 'anchorMax': [0.25, 0.2], 'sizeDelta': [0, 0]},
            {'$type': 'platform.Image'}, {'$type': 'main.AClicker'}]}]}
# Where the button is, as fractions of the window from its upper left corner.
BUTTON = (0.125, 0.9)


def add_step_gate(scene_file):
    """The staged first scene with the step-by-step policy, the gate, and what brings clicks to its button."""
    scene = json.loads(scene_file.read_text(encoding='utf-8'))
    boot = scene['objects'][0]
    boot['components'].append({'$type': 'platform.CanvasRaycaster'})
    for component in boot['components']:
        if component['$type'] == 'main.GameStarter':
            component['args']['entryLog'] = 'StepByStep'
            component['stepper'] = '#Stepper'
    boot['children'].append(STEP_GATE)
    scene['objects'].append({'name': 'Events', 'components': [{'$type': 'platform.EventSystem'}]})
    scene_file.write_text(json.dumps(scene, indent=1), encoding='utf-8')


class RoadCase(unittest.TestCase):
    """One site with version 2 and one package with version 1 for the whole class; each test has its own data."""

    @classmethod
    def setUpClass(cls):
        cls.work = Path(tempfile.mkdtemp(prefix='keln-road-'))
        cls.services = road.Services(cls.work / 'services', cls.work / 'site')
        try:
            cls.package = road.release(BUILD, cls.work, cls.services, {'quitAfterFrames': road.QUIT_AFTER})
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



class Road(RoadCase):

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

    def test_the_scan_removes_a_damaged_file_and_spares_a_download_in_progress(self):
        cache = self.data / 'cache'
        damaged = cache / 'bundles' / f'ui.bundle.{hashlib.md5(b"an older interface").hexdigest()}'
        damaged.parent.mkdir(parents=True)
        damaged.write_bytes(b'something else')
        # Where the module's download goes, under the name that a download writes to; the writer holds its lock.
        writing = cache / 'asm' / 'hotfix' / '.writing-0123456789abcdef.tmp'
        writing.parent.mkdir(parents=True)
        with open(writing, 'wb') as held:
            fcntl.flock(held, fcntl.LOCK_EX)
            held.write(b'half a module')
            held.flush()
            output, status, _ = self.launch()
        self.assertRanVersion2(output, status)
        self.assertFalse(damaged.exists(), output)
        self.assertIn('BundleIntegrity: 1 corrupted cache file(s) removed', output)
        self.assertEqual(writing.read_bytes(), b'half a module')

    def test_step_by_step_each_click_releases_the_next_pause_in_order(self):
        if not (shutil.which('xvfb-run') and shutil.which('xdotool')):
            self.skipTest('xvfb-run and xdotool are needed')
        content = road.stage(1, self.services.info['configURL'], BUILD / 'sample' / 'v1' / 'hotfix.bytes',
                             self.work / 'stepped', {'quitAfterFrames': road.QUIT_AFTER})
        add_step_gate(content / 'resources' / 'start.scene')
        package = self.work / 'stepped.zip'
        road.pack(BUILD, content, '--package', str(package))
        client_command = road.client_command(BUILD, package, self.data, self.services, headless=False)
        # The shell says where the display is and then becomes the client, keeping its process id.
        client = subprocess.Popen(['xvfb-run', '-a', '-s', '-screen 0 1280x720x24', 'sh', '-c',
                                   'echo "display $DISPLAY $XAUTHORITY $$"; exec "$@"', 'sh', *client_command],
                                  stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                  start_new_session=True)
        lines = queue.Queue()

        def read():
            for line in client.stdout:
                lines.put(line)
            lines.put(None)

        threading.Thread(target=read, daemon=True).start()
        try:
            self.step_through(client, lines)
        finally:
            if client.poll() is None:
                os.killpg(client.pid, signal.SIGTERM)
            client.wait(timeout=30)
            client.stdout.close()

    def step_through(self, client, lines):
        output = []

        def events(seconds):
            """The pauses begun and the entry reached within `seconds`, stopping at the first."""
            deadline = time.monotonic() + seconds
            while (left := deadline - time.monotonic()) > 0:
                try:
                    line = lines.get(timeout=left)
                except queue.Empty:
                    break
                if line is None:
                    self.fail('the client ended early:\n' + ''.join(output))
                output.append(line)
                self.assertIsNone(road.FAULT_LINE.match(line), ''.join(output))
                if match := re.search(r'Pause: (.*?)\r?$', line):
                    return match[1]
                if road.ENTRY.format(2) in line:
                    return road.ENTRY.format(2)
            return None

        first = lines.get(timeout=30)
        if first is None or not first.startswith('display '):
            self.skipTest(f'no X server started: {first}')
        _, display, authority, pid = first.split()
        x = dict(os.environ, DISPLAY=display, XAUTHORITY=authority)
        window = subprocess.run(['xdotool', 'search', '--sync', '--onlyvisible', '--pid', pid, '--name', '^Keln$'],
                                env=x, capture_output=True, text=True, timeout=30).stdout.split()
        self.assertTrue(window, 'the client opened no window')
        geometry = subprocess.run(['xdotool', 'getwindowgeometry', '--shell', window[0]], env=x, capture_output=True,
                                  text=True, check=True).stdout
        size = dict(item.split('=') for item in geometry.split())
        spot = [str(int(int(size[key]) * at)) for key, at in zip(('WIDTH', 'HEIGHT'), BUTTON)]
        subprocess.run(['xdotool', 'mousemove', '--window', window[0], *spot], env=x, check=True)

        shown = []
        pause = events(60)
        while pause is not None and pause != road.ENTRY.format(2):
            shown.append(pause)
            # Without a click the pause holds.
            self.assertIsNone(events(0.25), ''.join(output))
            subprocess.run(['xdotool', 'click', '--window', window[0], '1'], env=x, check=True)
            pause = events(60)
        self.assertEqual(pause, road.ENTRY.format(2), ''.join(output))

        self.assertEqual(shown[:3], ['start cpp dll', 'static const property init', 'load hot fix'])
        self.assertTrue(shown[3].startswith('Before '), shown)
        self.assertIn('load_assembly hotfix', shown)
        self.assertEqual([name[len('load meta:'):] for name in shown if name.startswith('load meta:')],
                         ['platform.dll', 'foundation.dll', 'runtime.dll', 'ui.dll', 'entity.dll', 'shell.dll',
                          'keln.dll'])
        # The game ends the run soon after its entry, and with the gate let go nothing waits for a click.
        self.assertEqual(client.wait(timeout=30), 0, ''.join(output))


class ProtectedRoad(unittest.TestCase):
    """Both releases packed as a release ships: bundles, modules, pages and languages in the protected container."""

    def test_a_protected_release_runs_from_its_package_and_fetches_no_bundle(self):
        with tempfile.TemporaryDirectory() as work:
            work = Path(work)
            with road.Services(work / 'services', work / 'site') as services:
                package = road.release(BUILD, work, services, {'quitAfterFrames': road.QUIT_AFTER}, protected=True)
                with zipfile.ZipFile(package) as archive:
                    bundle = archive.read('assets/bundles/ui.bundle')
                self.assertEqual(bundle[:8], b'ZURSC001')
                for launch in range(2):
                    before = len(services.control('/requests'))
                    output, status = road.run_headless(
                        road.client_command(BUILD, package, work / 'data', services, frames=road.HEADLESS_FRAMES))
                    paths = [request['path'] for request in services.control('/requests')[before:]]
                    self.assertEqual(status, 0, output)
                    self.assertIsNone(road.verdict(output), output)
                    self.assertNotIn('not a bundle', output)
                    # The packed bundles open, so none counts as damaged and is fetched again.
                    self.assertEqual([path for path in paths if '/bundles/' in path], [], launch)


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


class VisitFaults(unittest.TestCase):
    """A visit whose own file fails shows its error, and a visit that is not there says so."""

    def test_a_visit_that_fails_to_load_shows_its_own_error_not_that_it_is_missing(self):
        with tempfile.TemporaryDirectory() as work:
            work = Path(work)
            content = work / 'content'
            shutil.copytree(road.CONTENT, content)
            (content / 'lua' / 'visit_broken.lua').write_text('local screen = nil\nreturn screen.visit\n')
            original, road.CONTENT = road.CONTENT, content
            try:
                with road.Services(work / 'services', work / 'site') as services:
                    broken, _ = road.play(BUILD, work, services, work / 'data', 'broken', timeout=60)
                    missing, _ = road.play(BUILD, work, services, work / 'data', 'nothere', timeout=60)
            finally:
                road.CONTENT = original
        self.assertIn("attempt to index a nil value (local 'screen')", broken)
        self.assertNotIn('there is no visit', broken)
        self.assertIn('sample: there is no visit "nothere"', missing)


# Stands in for a client that the road stops at an error: it says what it does on SIGTERM, and stays until stopped.
STAND_IN_CLIENT = """
import signal, sys, time
if sys.argv[1] == 'quits':
    signal.signal(signal.SIGTERM, lambda *_: (print('queued before the error', flush=True), sys.exit(3)))
else:
    signal.signal(signal.SIGTERM, signal.SIG_IGN)
print('Exception: Assembly [hotfix] from buffer fail', flush=True)
time.sleep(60)
"""


class LastFrame(unittest.TestCase):
    def test_a_client_stopped_at_an_error_ends_its_frame_or_is_killed_after_the_grace(self):
        grace = road.LAST_FRAME_GRACE
        road.LAST_FRAME_GRACE = 1
        try:
            for behaviour, status, last_line in (('quits', 3, 'queued before the error\n'),
                                                 ('hangs', -signal.SIGKILL, 'from buffer fail\n')):
                with self.subTest(behaviour):
                    begin = time.monotonic()
                    output, seen = road.run_headless([sys.executable, '-c', STAND_IN_CLIENT, behaviour], timeout=30)
                    self.assertEqual(seen, status, output)
                    self.assertTrue(output.endswith(last_line), output)
                    self.assertLess(time.monotonic() - begin, 20)
        finally:
            road.LAST_FRAME_GRACE = grace


if __name__ == '__main__':
    unittest.main()
