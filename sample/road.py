"""The sample's start-up road with real processes: the services, the two releases, and the client.

    python3 -m sample.road [--build build/release] [--work build/sample] [--headless] [--frames N] [--screenshot FILE]
                           [--size WxH] [--visit NAME]... [--rounds N] [--release N] [--fresh] [--protected]

Run it from the project's root, after building the preset's target `sample`. It starts the services, packs version 1
into the application package and version 2 (or `--release N`) onto the resource site (the configuration page's address, which changes
with the services' ports, goes into the first scene's start-up arguments first), runs the client and stops the
services on exit. A headless run exits non-zero unless version 2's entry was reached with no error logged. It then
plays each visit of `VISITS` in a launch of its own: the game opens that screen, drives it as a player would and ends
the run, whose last frame is saved as NAME.png beside the road's own screenshot. The visit "longplay" is played only
when named: `--rounds N` rounds in one launch, failing unless every count comes back to its level (`long_play`).
`--protected` packs both releases as a release ships: bundles, code modules, Lua pages and languages in the protected
container.

The tests and the start-up benchmark import it for the same pieces.
"""

import argparse
import json
import os
import re
import shutil
import signal
import subprocess
import sys
import threading
import time
import urllib.parse
from pathlib import Path

from . import make_art
from . import make_gallery_art

ROOT = Path(__file__).resolve().parent.parent
CONTENT = ROOT / 'sample' / 'content'
ENTRY = 'sample: version {} runs'
# What the log prints before every line that is not plain information.
# A headless run: the game ends it this many frames after its entry, and the client at the latest here.
QUIT_AFTER = 30
# The sample's development key pair: the package carries the public key, and the road signs each release it publishes.
SIGNING_KEY = ROOT / 'sample' / 'release_key.pem'
RELEASE_KEY = ROOT / 'sample' / 'release_key.pub.pem'
HEADLESS_FRAMES = 10 ** 9
FAULT_LINE = re.compile(r'^(Error|Exception|Assert): ', re.MULTILINE)
# How long a client that was asked to stop at an error may take to end its frame.
LAST_FRAME_GRACE = 10
# The screens that a headless run visits after the road, in this order; each is the script "visit_<name>".
VISITS = ('servers', 'login', 'support', 'gallery', 'yard')
VISIT_DONE = 'sample: visit {} done'
# Played only when named: many rounds of the gallery and the yard in one launch, with a reload of the scripts after each.
LONG_VISITS = ('longplay',)
LONG_PLAY_ROUNDS = 6
LONG_PLAY_COUNT = re.compile(r'^longplay: round (\d+): objects (\d+), bundles (\d+), descriptors (\d+), heap (\d+)$',
                             re.MULTILINE)
# The heap may wander this far from its level after the second round (allocator caches, pools that have settled).
LONG_PLAY_HEAP_SLACK = 4 << 20
# What the support visit logs when it has filed a ticket, and the staff's answer to it.
TICKET_FILED = re.compile(r'^sample: ticket (\S+) filed')
STAFF_ANSWER = 'Chào bạn, chúng tôi đã kiểm tra: 20 ngọc của mã TANTHU đã được gửi lại vào hộp thư của nhân vật.'


class Services:
    """`python3 -m sample.services` as a child process, from its start until `stop`."""

    def __init__(self, state, site, plan=None, timeout=30):
        self.state, self.site = Path(state), Path(site)
        self.site.mkdir(parents=True, exist_ok=True)
        self.state.mkdir(parents=True, exist_ok=True)
        described = self.state / 'services.json'
        described.unlink(missing_ok=True)
        command = [sys.executable, '-m', 'sample.services', '--site', str(self.site), '--state', str(self.state)]
        if plan is not None:
            (self.state / 'faults.json').write_text(json.dumps(plan), encoding='utf-8')
            command += ['--faults', str(self.state / 'faults.json')]
        self.process = subprocess.Popen(command, cwd=ROOT, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + timeout
        while not described.exists():
            if self.process.poll() is not None or time.monotonic() > deadline:
                self.stop()
                raise RuntimeError('the sample services did not start')
            time.sleep(0.02)
        self.info = json.loads(described.read_text(encoding='utf-8'))

    def control(self, route, body=None):
        """A call to the control port: the fault plan, the requests so far or the collected reports."""
        import urllib.request
        request = urllib.request.Request(self.info['control'] + route,
                                         data=None if body is None else json.dumps(body).encode())
        with urllib.request.urlopen(request, timeout=10) as reply:
            return json.loads(reply.read())

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *_):
        self.stop()


def stage(version, config_url, module, out, config=None, protected=False):
    """A content folder for release `version` (its major number) in `out`: the sample's content, its pictures, the
    configuration page's address in the first scene, and the code module as modules/hotfix.bytes. `config` becomes
    the start-up arguments' `configData`: {"quitAfterFrames": N} ends the run N frames after the game's entry, and
    {"visit": NAME} plays a visit. `protected` packs it in the protected container."""
    out = Path(out)
    shutil.rmtree(out, ignore_errors=True)
    shutil.copytree(CONTENT, out)
    # The application's own pictures, such as the login screen's, go into its resources.
    shutil.copytree(ROOT / 'sample' / 'resources', out / 'resources', dirs_exist_ok=True)
    make_art.main(out)
    make_gallery_art.main(out)
    write_yard(Path(module).parents[2], out / 'yard')
    manifest = json.loads((out / 'content.json').read_text(encoding='utf-8'))
    manifest['version'] = f'{version}.0.0'
    manifest['protected'] = protected
    (out / 'content.json').write_text(json.dumps(manifest, indent=2), encoding='utf-8')
    scene_file = out / 'resources' / 'start.scene'
    scene = json.loads(scene_file.read_text(encoding='utf-8'))
    for component in scene['objects'][0]['components']:
        if component['$type'] == 'main.GameStarter':
            component['args']['configURIs'] = [config_url]
            component['args']['uriIndex'] = 0
            if config is not None:
                component['args']['configData'] = json.dumps(config)
    scene_file.write_text(json.dumps(scene, indent=1), encoding='utf-8')
    (out / 'modules').mkdir(exist_ok=True)
    shutil.copyfile(module, out / 'modules' / 'hotfix.bytes')
    return out


def write_yard(build, out):
    """The yard's machine asset, tree and nav mesh in `out`, made by the preset's `sample-yard-content`, which uses the
    tests' writers of those files."""
    result = subprocess.run([str(Path(build) / 'bin' / 'sample-yard-content'), str(out)], capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f'sample-yard-content failed:\n{result.stdout}{result.stderr}')


def pack(build, content, *arguments):
    """keln-pack over a staged content folder; raises with its output when it fails."""
    result = subprocess.run([str(Path(build) / 'bin' / 'keln-pack'), str(content), *arguments],
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f'keln-pack failed:\n{result.stdout}{result.stderr}')
    return result.stdout


def release(build, work, services, config=None, site_version=2, protected=False):
    """Version 1 packed as work/app.zip, version `site_version` (2 by default) published on the services' site, both
    with `config` as the start-up arguments' `configData` (see `stage`), and both protected or both plain. The site's
    release carries the module built as release 2 and is signed with the development key, whose public half the
    package carries. Returns the package."""
    build, work = Path(build), Path(work)
    url = services.info['configURL']
    package = work / 'app.zip'
    pack(build, stage(1, url, build / 'sample' / 'v1' / 'hotfix.bytes', work / 'content1', config, protected),
         '--package', str(package), '--release-key', str(RELEASE_KEY))
    pack(build, stage(site_version, url, build / 'sample' / 'v2' / 'hotfix.bytes', work / f'content{site_version}',
                      config, protected), '--site', str(services.site), '--signing-key', str(SIGNING_KEY))
    return package


def client_command(build, package, data, services, headless=True, frames=None, screenshot=None, size=None):
    command = [str(Path(build) / 'bin' / 'keln-client'), '--package', str(package), '--data', str(data),
               '--ca-file', services.info['certificate']]
    if headless:
        command.append('--headless')
    if size:
        command += ['--size', size]
    if frames is not None:
        command += ['--frames', str(frames)]
    if screenshot:
        Path(screenshot).parent.mkdir(parents=True, exist_ok=True)
        command += ['--screenshot', str(screenshot)]
    return command


def verdict(output, version=2, visit=None):
    """Why a headless run failed, or None when it reached the entry of `version` (and, for a visit, its end) and
    logged no error."""
    if ENTRY.format(version) not in output:
        return f'the entry of version {version} was not reached'
    if visit is not None and VISIT_DONE.format(visit) not in output:
        return f'the visit "{visit}" did not end'
    faults = FAULT_LINE.findall(output)
    if faults:
        return f'{len(faults)} errors were logged'
    return None


def staff(services):
    """For the support visit: the operator's staff, who answer each ticket that the client says it has filed."""
    def answer(line):
        filed = TICKET_FILED.match(line)
        if filed:
            services.control(f'/tickets/{urllib.parse.quote(filed.group(1), safe="")}/answer', {'body': STAFF_ANSWER})
    return answer


def long_play(output, rounds):
    """The counts that the visit "longplay" logged after each round, {round: (objects, bundles, descriptors, heap)},
    and why they fail, or None: every round must be there, and from the second round on the objects, bundles and
    descriptors must be exactly those of the second, and the heap within `LONG_PLAY_HEAP_SLACK` of it."""
    counts = {int(m[0]): tuple(int(n) for n in m[1:]) for m in LONG_PLAY_COUNT.findall(output)}
    if sorted(counts) != list(range(1, rounds + 1)):
        return counts, f'{len(counts)} of {rounds} rounds logged their counts'
    if rounds < 3:
        return counts, 'at least 3 rounds are needed to see a level'
    level = counts[2]
    for round_, figures in sorted(counts.items())[2:]:
        for name, seen, base, slack in zip(('objects', 'bundles', 'descriptors', 'heap'), figures, level,
                                           (0, 0, 0, LONG_PLAY_HEAP_SLACK)):
            if abs(seen - base) > slack:
                return counts, f'round {round_}: {name} {seen}, but {base} after round 2'
    return counts, None


def run_headless(command, timeout=120, on_line=None):
    """The client's output, echoed as it comes, and its status. A start-up that fails stays where it failed, so the
    client is stopped at the first error that it logs, or after `timeout` seconds. `on_line` hears each line.

    Stopping at an error asks the client to quit, as SIGTERM does, so that it finishes its frame and prints what it
    logged before the error; it is killed only if it has not ended `LAST_FRAME_GRACE` seconds later."""
    # A machine with no sound device would print the sound library's complaints on every launch.
    environment = {**os.environ, 'SDL_AUDIODRIVER': os.environ.get('SDL_AUDIODRIVER', 'dummy')}
    client = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, env=environment)
    watchdog = threading.Timer(timeout, client.kill)
    watchdog.start()
    output = []
    last_frame = None
    try:
        with client, client.stdout:
            for line in client.stdout:
                sys.stdout.write(line)
                output.append(line)
                if on_line:
                    on_line(line)
                if FAULT_LINE.match(line) and last_frame is None:
                    client.terminate()
                    last_frame = threading.Timer(LAST_FRAME_GRACE, client.kill)
                    last_frame.start()
    finally:
        watchdog.cancel()
        if last_frame is not None:
            last_frame.cancel()
    return ''.join(output), client.returncode


def play(build, work, services, data, visit=None, frames=HEADLESS_FRAMES, screenshot=None, size=None, rounds=None,
         site_version=2, timeout=120, protected=False):
    """One headless launch on the client data folder `data`: the road's own run, which ends itself, or the visit of
    that name, whose tickets the staff answer; the long play runs `rounds` rounds. `protected` packs the releases
    protected. Returns the output and the status."""
    config = {'visit': visit} if visit else {'quitAfterFrames': QUIT_AFTER}
    if visit in LONG_VISITS:
        config['rounds'] = rounds or LONG_PLAY_ROUNDS
        timeout += 15 * config['rounds']
    package = release(build, work, services, config, site_version, protected)
    command = client_command(build, package, data, services, True, frames, screenshot, size)
    return run_headless(command, timeout=timeout, on_line=staff(services) if visit == 'support' else None)


def arguments():
    parser = argparse.ArgumentParser(prog='python3 -m sample.road', description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--build', default='build/release', help='the build folder (default: %(default)s)')
    parser.add_argument('--work', default='build/sample',
                        help='for the releases, the site, the services and the client data (default: %(default)s)')
    parser.add_argument('--headless', action='store_true', help='no window; exit non-zero unless version 2 ran')
    parser.add_argument('--frames', type=int,
                        help=f'frames to run at most (headless: the game ends the run {QUIT_AFTER} frames after its '
                        f'entry, or at {HEADLESS_FRAMES})')
    parser.add_argument('--screenshot', help='save the last frame as a PNG (headless: build/screenshots/sample.png); '
                        'the visits are saved beside it')
    parser.add_argument('--size', help='the frame size, WxH (default 1280x720)')
    parser.add_argument('--visit', action='append',
                        help='headless: play only this visit, the script lua/visit_NAME.lua, skipping the road\'s own '
                        f'run (the sample\'s: {", ".join(VISITS + LONG_VISITS)})')
    parser.add_argument('--rounds', type=int, default=LONG_PLAY_ROUNDS,
                        help='the rounds of the visit "longplay" (default: %(default)s)')
    parser.add_argument('--release', type=int, default=2,
                        help='the major version published on the resource site, at least 2 (default: %(default)s)')
    parser.add_argument('--fresh', action='store_true', help='start with an empty client data folder')
    parser.add_argument('--faults', help="a fault plan for the services (see docs/services.md)")
    parser.add_argument('--protected', action='store_true',
                        help='pack both releases in the protected container, as a release ships')
    return parser.parse_args()


def main():
    options = arguments()
    if options.release < 2:
        print('sample: --release must be at least 2, above the package\'s version 1', file=sys.stderr)
        return 2
    work = Path(options.work).resolve()
    data = work / 'data'
    # A whole headless run starts from an empty data folder, so that it downloads the update that was just built; the
    # visits then share that folder, as later launches on a device do.
    if options.fresh or (options.headless and not options.visit):
        shutil.rmtree(data, ignore_errors=True)
    shutil.rmtree(work / 'site', ignore_errors=True)
    plan = json.loads(Path(options.faults).read_text(encoding='utf-8')) if options.faults else None
    frames = options.frames if options.frames is not None else (HEADLESS_FRAMES if options.headless else None)
    with Services(work / 'services', work / 'site', plan) as services:
        if not options.headless:
            package = release(options.build, work, services, site_version=options.release,
                              protected=options.protected)
            return subprocess.call(client_command(options.build, package, data, services, False, frames,
                                                  options.screenshot, options.size))
        screenshot = Path(options.screenshot or ROOT / 'build' / 'screenshots' / 'sample.png')
        runs = [(name, screenshot.with_name(f'{name}.png')) for name in options.visit or VISITS]
        if not options.visit:
            runs.insert(0, (None, screenshot))
        for visit, picture in runs:
            output, status = play(options.build, work, services, data, visit, frames, picture, options.size,
                                  options.rounds, options.release, protected=options.protected)
            why = verdict(output, visit=visit) or (f'status {status}' if status else None)
            if not why and visit in LONG_VISITS:
                counts, why = long_play(output, options.rounds)
                for round_, figures in sorted(counts.items()):
                    print('longplay: round {}: objects {}, bundles {}, descriptors {}, heap {}'.format(
                        round_, *figures))
            if why:
                what = 'the headless run' if visit is None else f'the visit "{visit}"'
                print(f'sample: {what} failed: {why}', file=sys.stderr)
                return 1
        return 0


if __name__ == '__main__':
    sys.exit(main())
