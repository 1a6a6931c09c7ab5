"""Trials of the update with the real client: killed launches, damaged data files, spoilt requests and a full disk.

Every trial starts from a data folder of its own, spoils one launch, and then lets up to two launches against a healthy
server put it right. It fails when none of them reaches version 2's entry, when a launch dies by a signal of its own or
a sanitizer's report, when a launch runs a module whose bytes are not the published ones, or when a launch stops
without an error line and without reaching the entry. After a kill or a full disk, the preferences and the local data
must hold each value wholly as it was before or as the update writes it.
"""

import hashlib
import json
import os
import random
import re
import resource
import shutil
import signal
import struct
import subprocess
import threading
import time
from dataclasses import dataclass, field
from pathlib import Path

from sample import road

# What the data folder held before the update: values that the update replaces.
OLD_PREFERENCES = {'ZuConfigURL': 'https://127.0.0.1:9/old/config.json', 'ZuAccountURL': 'https://localhost:9/old'}
OLD_LOCAL = {'sample.release': '1', 'sample.launches': '5'}
FAULTS = ('cut', 'stall', 'corrupt', 'refuse')
DAMAGES = ('truncate', 'zero', 'flip')
RECORD = 'cache/assembly_record.ver'
MODULE_ID = 'asm/hotfix/hotfix.bytes'
# How the address and undefined-behaviour sanitizers begin their reports.
SANITIZER_REPORT = re.compile(r'==ERROR: |runtime error: ')
# The lines after which start-up goes no further: a task's error (the downloads' own retries are not), a failed
# cached module, or an exception out of the game's entry.
STOPPED = re.compile(r'^(Error: (.* error: |load config fail|get sdk info fail|init asset db fail|read persit |'
                     r'.*from buffer fail|load meta )|Exception: )')
# The error line of the task that a request feeds, when every try of it fails.
PRESCRIBED = {'/config.json': 'Error: load config fail',
              '/version.ver': 'keln.assetdb.AppAot_LoadVersion error: ',
              # The package carries the release key, so the version step fetches the catalogue to check its signature.
              '/bundle.ver': 'Error: Release 2.0.0 refused, staying on 1.0.0: its bundle.ver cannot be downloaded',
              '/asm/': 'keln.assetdb.AppAot_LoadAssembly error: ',
              '/release.sig': 'Error: Release 2.0.0 refused, staying on 1.0.0: '}


# Runs a command on a disk of its own in a private mount namespace: a tmpfs of $3 bytes over the data folder $2, filled
# with the folder as it was ($1) and copied out to "$2-after" when the command ends. SIGTERM ends the command first.
IN_TMPFS = r'''
seed=$1 data=$2 size=$3
shift 3
mount -t tmpfs -o size="$size",mode=0755 tmpfs "$data" || exit 97
cp -a "$seed"/. "$data"/ || exit 98
"$@" &
client=$! stopped=
trap 'stopped=1; kill -KILL $client' TERM
wait $client
status=$?
if [ -n "$stopped" ]; then wait $client; status=$?; fi
mkdir "$data-after" && cp -a "$data"/. "$data-after"/
exit $status
'''


def own_disks():
    """Whether a launch can have a disk of its own: root, with mount namespaces allowed."""
    if os.geteuid() != 0 or not shutil.which('unshare'):
        return False
    probe = subprocess.run(['unshare', '--mount', 'sh', '-c', 'mount -t tmpfs -o size=4096 tmpfs /mnt'],
                           capture_output=True)
    return probe.returncode == 0


@dataclass
class Launch:
    output: str
    status: int
    # Set when the trial ended it: at a kill point ('kill'), after a line of STOPPED ('error'), or at its time limit.
    ended_by: str = ''
    lines: list = field(default_factory=list)

    def reached(self, version=2):
        return road.ENTRY.format(version) in self.output

    def error_line(self):
        found = road.FAULT_LINE.search(self.output)
        if not found:
            return None
        end = self.output.find('\n', found.start())
        return self.output[found.start():end if end >= 0 else None]


def read_local_data(path):
    """The records of LocalData.dat as a dict; raises ValueError for a file that is no whole sequence of records."""
    data, at, records = Path(path).read_bytes(), 0, {}

    def text():
        nonlocal at
        if at + 4 > len(data):
            raise ValueError(f'a record is cut short at {at}')
        (size,) = struct.unpack_from('<i', data, at)
        if size < 0 or at + 4 + size > len(data):
            raise ValueError(f'a record is cut short at {at}')
        at += 4 + size
        return data[at - size:at].decode('utf-8')

    while at < len(data):
        key = text()
        records[key] = text()
    return records


def write_local_data(path, records):
    out = bytearray()
    for key, value in records.items():
        for item in (key, value):
            encoded = item.encode('utf-8')
            out += struct.pack('<i', len(encoded)) + encoded
    Path(path).parent.mkdir(parents=True, exist_ok=True)
    Path(path).write_bytes(out)


def damage(path, how, rng):
    """Spoils a file in place: cut to a shorter length, every byte zero, one bit inverted, or (`rename`, for the
    record) one bit inverted that turns a '/' of a recorded name into a quote mark, so that the file stays valid JSON."""
    data = bytearray(Path(path).read_bytes())
    if how == 'rename':
        slashes = [match.start(1) + offset for match in re.finditer(rb'"id":"([^"]*)"', data)
                   for offset, byte in enumerate(match.group(1)) if byte == ord('/')]
        data[rng.choice(slashes)] ^= ord('/') ^ ord("'")
    elif how == 'truncate':
        data = data[:rng.randrange(len(data))] if data else data
    elif how == 'zero':
        data = bytearray(len(data))
    elif data:
        at = rng.randrange(len(data) * 8)
        data[at // 8] ^= 1 << (at % 8)
    Path(path).write_bytes(data)


def kind_of(relative):
    """A data file's kind: its path with the content hash and the event id left out."""
    parts = relative.split('/')
    name = parts[-1]
    stem, _, last = name.rpartition('.')
    if len(last) == 32 and all(c in '0123456789abcdef' for c in last):
        name = stem + '.<hash>'
    if parts[0] == 'errlog' and name.endswith('.event.json'):
        name = '<event>.event.json'
    if parts[:2] == ['cache', 'asm'] and parts[2] == 'metadata':
        name = '<manifest>.bytes.<hash>'
    return '/'.join(parts[:-1] + [name])


class Trials:
    """One package with version 1 and one site with version 2 for every trial; `report` gets a line per trial."""

    def __init__(self, build, work, seed=1, report=print):
        self.build, self.work, self.seed, self.report = Path(build), Path(work), seed, report
        shutil.rmtree(self.work, ignore_errors=True)
        self.work.mkdir(parents=True)
        self.services = road.Services(self.work / 'services', self.work / 'site')
        try:
            self.package = road.release(self.build, self.work, self.services, {'quitAfterFrames': road.QUIT_AFTER})
        except BaseException:
            self.services.stop()
            raise
        self.module = self.build / 'sample' / 'v2' / 'hotfix.bytes'
        self.module_hash = hashlib.md5(self.module.read_bytes()).hexdigest()
        self.count = 0
        self.failures = []
        self.new_preferences = {}
        # The reference update: how long its phases last, what it asks for, and what a whole data folder holds.
        data = self.fresh('reference')
        begin = time.time()
        first = self.launch(data, limit=120)
        requests = self.requests_since(begin)
        if not first.reached() or first.status != 0:
            self.stop()
            raise RuntimeError('the reference update did not reach version 2:\n' + first.output)
        self.new_preferences = json.loads((data / 'preferences.json').read_text(encoding='utf-8'))
        self.road = requests
        self.phases = self.phases_of(begin, first, requests)
        self.seconds = first.lines[-1][0] if first.lines else 1.0
        self.limit = max(20.0, 15 * self.seconds)
        self.launch(data, limit=self.limit)
        self.whole = data

    def stop(self):
        self.services.stop()

    # Launches

    def fresh(self, name):
        """A data folder as a device with version 1 has it: the preferences and the local data of the old release."""
        self.count += 1
        data = self.work / f'{self.count:03d}-{name}'
        data.mkdir(parents=True)
        (data / 'preferences.json').write_text(json.dumps(OLD_PREFERENCES, separators=(',', ':')), encoding='utf-8')
        os.chmod(data / 'preferences.json', 0o600)
        write_local_data(data / 'runTime' / 'LocalData.dat', OLD_LOCAL)
        return data

    def launch(self, data, limit=None, kill_after=None, file_limit=None, disk_size=None):
        """One headless launch. It is killed at `kill_after` seconds, when given; otherwise it is stopped half a second
        after a line of `STOPPED` (a failed start-up stays where it failed) or at `limit`. `file_limit` caps every
        file that it writes, with SIGXFSZ ignored, so that a write past it fails as on a full disk; `disk_size` runs it
        on a disk of that many bytes (see `IN_TMPFS`)."""
        command = road.client_command(self.build, self.package, data, self.services, True, road.HEADLESS_FRAMES)
        if disk_size is not None:
            seed = data.with_name(data.name + '-before')
            shutil.rmtree(seed, ignore_errors=True)
            data.rename(seed)
            data.mkdir()
            command = ['unshare', '--mount', 'sh', '-c', IN_TMPFS, 'sh', str(seed), str(data), str(disk_size), *command]

        def limited():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (file_limit, file_limit))

        environment = dict(os.environ, ASAN_OPTIONS=os.environ.get('ASAN_OPTIONS', 'detect_leaks=0'))
        begin = time.monotonic()
        client = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=environment,
                                  preexec_fn=limited if file_limit is not None else None)
        lines, erred = [], threading.Event()

        def read():
            for line in client.stdout:
                text = line.decode('utf-8', 'replace')
                lines.append((time.monotonic() - begin, text))
                if STOPPED.match(text):
                    erred.set()

        def end():
            # The shell of a disk of its own ends the client itself and then copies the disk out.
            client.send_signal(signal.SIGTERM if disk_size is not None else signal.SIGKILL)

        reader = threading.Thread(target=read, daemon=True)
        reader.start()
        ended_by = ''
        limit = limit or self.limit
        if kill_after is not None:
            try:
                client.wait(timeout=kill_after)
            except subprocess.TimeoutExpired:
                end()
                ended_by = 'kill'
        else:
            deadline = begin + limit
            while client.poll() is None:
                if erred.is_set():
                    try:
                        client.wait(timeout=0.5)
                    except subprocess.TimeoutExpired:
                        end()
                        ended_by = 'error'
                    break
                if time.monotonic() > deadline:
                    end()
                    ended_by = 'limit'
                    break
                time.sleep(0.01)
        status = client.wait()
        reader.join(timeout=10)
        client.stdout.close()
        if disk_size is not None:
            if status in (97, 98):
                raise RuntimeError('no disk of its own could be mounted and filled:\n' + ''.join(t for _, t in lines))
            # As the shell reports them: 128 + the signal that ended the client.
            status = -(status - 128) if status > 128 else status
            shutil.rmtree(data)
            data.with_name(data.name + '-after').rename(data)
        return Launch(''.join(text for _, text in lines), status, ended_by, lines)

    def requests_since(self, begin):
        return [request for request in self.services.control('/requests') if request['time'] >= begin]

    @staticmethod
    def phases_of(begin, launch, requests):
        """The spans between the update's events (its requests and its log lines), in seconds from its spawn."""
        events = sorted({0.0, *(request['time'] - begin for request in requests), *(at for at, _ in launch.lines)})
        return [(a, b) for a, b in zip(events, events[1:]) if b > a]

    # Judgement

    def check_launch(self, launch, where):
        """What is wrong with a launch, whether spoilt or healthy."""
        problems = []
        if launch.status < 0 and not launch.ended_by:
            problems.append(f'died by signal {-launch.status}')
        if report := SANITIZER_REPORT.search(launch.output):
            problems.append('a sanitizer reported: ' + launch.output[report.start():][:400])
        if launch.ended_by == 'limit' and not launch.reached() and not launch.error_line():
            problems.append('stopped with no error line and without reaching the entry')
        if launch.reached():
            problems += self.check_module(where)
        return problems

    def check_module(self, data):
        """The module that version 2 ran from is the published one, and every recorded file holds its hash."""
        record_file = data / RECORD
        try:
            record = {entry['id']: entry for entry in json.loads(record_file.read_text(encoding='utf-8'))}
        except (OSError, ValueError) as error:
            return [f'version 2 ran but the record is unreadable: {error}']
        entry = record.get(MODULE_ID)
        if entry is None:
            return ['version 2 ran with no module in the record']
        problems = []
        if entry['hash'] != self.module_hash:
            problems.append(f'version 2 ran from a module recorded as {entry["hash"]}, published as {self.module_hash}')
        for recorded in record.values():
            cached = data / 'cache' / f'{recorded["id"]}.{recorded["hash"]}'
            if not cached.exists() or hashlib.md5(cached.read_bytes()).hexdigest() != recorded['hash']:
                problems.append(f'version 2 ran from a cached {recorded["id"]} that fails its hash')
        return problems

    def check_kept(self, data):
        """Each preference and local value is wholly the old or the new one."""
        problems = []
        try:
            preferences = json.loads((data / 'preferences.json').read_text(encoding='utf-8'))
        except (OSError, ValueError) as error:
            return [f'the preferences do not read: {error}']
        for key in set(OLD_PREFERENCES) | set(self.new_preferences) | set(preferences):
            allowed = {OLD_PREFERENCES.get(key), self.new_preferences.get(key)}
            if preferences.get(key) not in allowed:
                problems.append(f'preference {key} is {preferences.get(key)!r}, neither of {sorted(map(str, allowed))}')
        try:
            local = read_local_data(data / 'runTime' / 'LocalData.dat')
        except (OSError, ValueError) as error:
            return problems + [f'the local data do not read: {error}']
        new_local = {'sample.release': '2', 'sample.launches': str(int(OLD_LOCAL['sample.launches']) + 1)}
        for key in set(OLD_LOCAL) | set(local):
            allowed = {OLD_LOCAL.get(key), new_local.get(key)}
            if local.get(key) not in allowed:
                problems.append(f'local value {key} is {local.get(key)!r}, neither of {sorted(map(str, allowed))}')
        return problems

    def recover(self, data, launches=None):
        """Up to two healthy launches, added to `launches`: the problems found, or none when one of them reached
        version 2."""
        self.services.control('/faults', [])
        problems = []
        for _ in range(2):
            launch = self.launch(data)
            if launches is not None:
                launches.append(launch)
            problems += self.check_launch(launch, data)
            if launch.reached() and launch.status == 0:
                return problems
        return problems + ['version 2 was not reached within two healthy launches:\n' + launch.output[-2000:]]

    def conclude(self, name, problems):
        self.report(f'{name}: {"ok" if not problems else "FAILED"}')
        for problem in problems:
            self.report('    ' + problem)
        if problems:
            self.failures.append((name, problems))

    # The trials

    def kill_points(self, count):
        """`count` times in seconds from the spawn, seeded, taking the update's phases in turn."""
        rng = random.Random(self.seed)
        return [rng.uniform(*self.phases[i % len(self.phases)]) for i in range(count)]

    def kills(self, count):
        for at in self.kill_points(count):
            data = self.fresh('kill')
            begin = time.time()
            killed = self.launch(data, kill_after=at)
            seen = self.requests_since(begin)
            name = (f'kill at {at * 1000:.0f} ms, after {len(seen)} requests and {len(killed.lines)} lines'
                    + (f' ({seen[-1]["path"].rsplit("/", 1)[-1]})' if seen else ''))
            problems = self.check_launch(killed, data) + self.check_kept(data)
            problems += self.recover(data)
            self.conclude(name, problems)

    def damage_cases(self, full):
        """(file below the data folder, damage) pairs: in full every file with every damage, else each kind once."""
        files = sorted(str(path.relative_to(self.whole)) for path in self.whole.rglob('*') if path.is_file())
        # A record that still parses but names a file that start-up does not load.
        renamed = [(RECORD, 'rename')] if RECORD in files else []
        if full:
            return [(name, how) for name in files for how in DAMAGES] + renamed
        kinds = {}
        for name in files:
            kinds.setdefault(kind_of(name), name)
        return [(name, DAMAGES[i % len(DAMAGES)]) for i, name in enumerate(kinds.values())] + renamed

    def damages(self, full=False):
        rng = random.Random(self.seed)
        for name, how in self.damage_cases(full):
            self.count += 1
            data = self.work / f'{self.count:03d}-damage'
            shutil.copytree(self.whole, data)
            damage(data / name, how, rng)
            launches = []
            problems = self.recover(data, launches)
            # Whether the client told: a damage that its format cannot reveal passes as data.
            told = next((line for launch in launches for _, line in launch.lines
                         if road.FAULT_LINE.match(line) or line.startswith('Warning: ')), None)
            self.conclude(f'{how} {name}: ' + (told.strip()[:160] if told else 'unnoticed') +
                          f', version 2 in launch {len(launches)}', problems)

    def fault_cases(self, full):
        """(service, path, times, fault) for each request of the update: the rule spoils the path's requests up to
        that one (a path asked for twice is spoilt once, then twice), which the client's retries mend in the same
        launch. In full each request takes every fault, else one, in turn. Then every try of a request fails: in full
        of each path with every fault, else of each path that `PRESCRIBED` names, refused."""
        cases, asked = [], {}
        for i, request in enumerate(self.road):
            key = (request['service'], request['path'])
            asked[key] = asked.get(key, 0) + 1
            for fault in (FAULTS if full else FAULTS[i % len(FAULTS):i % len(FAULTS) + 1]):
                cases.append((*key, asked[key], fault))
        named = set()
        for service, path in asked:
            prescribed = next((part for part in PRESCRIBED if part in path), None)
            if full or prescribed not in named:
                named.add(prescribed)
                cases += [(service, path, 'always', fault) for fault in (FAULTS if full else ('refuse',))]
        return cases

    def faults(self, full=False):
        for service, path, times, fault in self.fault_cases(full):
            # A stall of one try in the full run outlasts the client's time-outs (6 s for the configuration page, 30 s
            # for a stalled reply); otherwise the connection closes after a short wait.
            seconds = (8 if path.endswith('config.json') else 35) if full and times != 'always' else 2
            self.services.control('/faults', [{'service': service, 'path': path, 'fault': fault, 'seconds': seconds,
                                               'times': times}])
            data = self.fresh('fault')
            spoilt = self.launch(data, limit=(3 if times == 'always' else times) * seconds + self.limit)
            problems = self.check_launch(spoilt, data)
            if not spoilt.reached() and not spoilt.error_line():
                problems.append('the spoilt launch neither reached the entry nor showed an error line')
            prescribed = next((line for part, line in PRESCRIBED.items() if part in path), None)
            if times == 'always' and not spoilt.reached() and prescribed and prescribed not in spoilt.output:
                problems.append(f'start-up stopped without "{prescribed.strip()}"')
            problems += self.recover(data)
            ended = next((line for _, line in reversed(spoilt.lines) if STOPPED.match(line)), None)
            shown = ('version 2 ran' if spoilt.reached() else (ended or spoilt.error_line() or '')).strip()
            self.conclude(f'{fault} {service} {path} (x{times}): {shown[:160]}', problems)

    def forged_release(self):
        """A breached site, or a stolen storage key: version 3 published with a module of the intruder's (here the one
        built as release 1) and a catalogue that names it with its true hash, but without the publisher's key. The
        client refuses it, stays on version 1 and downloads no module; once the site is mended it takes version 2."""
        site = self.services.site
        kept = self.work / 'site-kept'
        shutil.rmtree(kept, ignore_errors=True)
        shutil.copytree(site, kept)
        problems = []
        try:
            url = self.services.info['configURL']
            content = road.stage(3, url, self.build / 'sample' / 'v1' / 'hotfix.bytes', self.work / 'content-forged',
                                 {'quitAfterFrames': road.QUIT_AFTER})
            road.pack(self.build, content, '--site', str(site))
            data = self.fresh('forged')
            forged = self.launch(data)
            problems += self.check_launch(forged, data)
            refusal = 'Error: Release 3.0.0 refused, staying on 1.0.0: the signature does not match'
            if refusal not in forged.output:
                problems.append(f'the forged release was not refused with "{refusal}"')
            if not forged.reached(1) or forged.reached(3):
                problems.append('the client did not stay on version 1')
            if (data / 'cache' / 'asm').exists() and any((data / 'cache' / 'asm').rglob('*')):
                problems.append('a module of the forged release was downloaded')
        finally:
            shutil.rmtree(site)
            shutil.copytree(kept, site)
        problems += self.recover(data)
        self.conclude('a forged release is refused', problems)

    def full_disks(self, count):
        """Launches on a full disk: with a disk of their own of a seeded size when the trials run as root (a tmpfs in a
        mount namespace), and always with every file capped at a seeded size (RLIMIT_FSIZE, writes past it failing
        with EFBIG). The sizes run from nothing to past what the update writes."""
        total = sum(path.stat().st_size for path in self.whole.rglob('*') if path.is_file())
        largest = max(path.stat().st_size for path in self.whole.rglob('*') if path.is_file())
        rng = random.Random(self.seed)
        cases = [('file_limit', size) for size in
                 ([0, 64] + sorted(rng.randrange(64, largest + 1) for _ in range(max(0, count - 2))))[:count]]
        if not own_disks():
            self.report('full disks: no disk of its own can be mounted here (root and mount namespaces are needed), '
                        'so only file caps are tried')
        else:
            # A tmpfs counts whole pages of 4 KiB: the smallest holds the two files of the old release and no more.
            cases += [('disk_size', size) for size in
                      ([8192, 12288] + sorted(rng.randrange(12288, total + 65536) for _ in range(max(0, count - 2))))[:count]]
        for how, size in cases:
            data = self.fresh('disk')
            limited = self.launch(data, **{how: size})
            problems = self.check_launch(limited, data) + self.check_kept(data)
            problems += self.recover(data)
            what = f'files limited to {size} bytes' if how == 'file_limit' else f'a disk of {size} bytes'
            self.conclude(f'{what}: {(limited.error_line() or "no error")[:160]}', problems)
