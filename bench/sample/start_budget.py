"""From process start to the game's entry, warm and headless on loopback: the real client, keln-pack and services.

    python3 bench/sample/start_budget.py [--build build/release] [--launches 7]

Run it from the project's root after building the release preset's target `sample`. One cold launch fills the client's
data folder with version 2; each warm launch after it asks for the page and the version, finds nothing newer, loads the
cached module and starts the game, which ends the run at its entry. The time is from the spawn to the entry's log line
on the client's output; the peak resident size is the child's own, from wait4. The baseline, in the same run, is the
client without a package for one frame: its own start and exit.
"""

import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[2]))
from sample import road  # noqa: E402


def launch(command, line=None):
    """Seconds to `line` on the output (to the exit without one), and the peak resident size in MB."""
    begin = time.perf_counter()
    child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    reached = None
    for text in child.stdout:
        if line and reached is None and line in text:
            reached = time.perf_counter() - begin
    child.stdout.close()
    _, status, usage = os.wait4(child.pid, 0)
    child.returncode = os.waitstatus_to_exitcode(status)
    if line and reached is None:
        raise RuntimeError(f'{line!r} never came: status {child.returncode}')
    return (reached if line else time.perf_counter() - begin), usage.ru_maxrss / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--build', default='build/release')
    parser.add_argument('--launches', type=int, default=7)
    options = parser.parse_args()
    build = Path(options.build).resolve()
    work = Path(tempfile.mkdtemp(prefix='keln-start-'))
    with road.Services(work / 'services', work / 'site') as services:
        package = road.release(build, work, services, {'quitAfterFrames': 0})
        command = road.client_command(build, package, work / 'data', services, True, road.HEADLESS_FRAMES)
        entry = road.ENTRY.format(2)
        cold = launch(command, entry)
        warm = [launch(command, entry) for _ in range(options.launches)]
        bare = [launch([str(build / 'bin' / 'keln-client'), '--headless', '--frames', '1'])
                for _ in range(options.launches)]

    def row(name, what, runs, budget):
        times = sorted(seconds for seconds, _ in runs)
        peak = max(size for _, size in runs)
        print(f'| {name} | {what} | {statistics.median(times) * 1000:.0f} ms (best {times[0] * 1000:.0f}, worst '
              f'{times[-1] * 1000:.0f}) | {peak:.1f} MB | {budget} |')

    print(f'cold launch (downloads version 2): {cold[0] * 1000:.0f} ms, {cold[1]:.1f} MB')
    print('| launch | what | time, median of', options.launches, '| peak resident size | budget or baseline |')
    print('|---|---|---|---|---|')
    row('warm start to entry', 'process start to the entry of version 2, cache warm', warm,
        '0.6 s and 200 MB')
    row('bare client', 'baseline: the client with no package, one frame, to its exit', bare, 'baseline')
    over = statistics.median(seconds for seconds, _ in warm) > 0.6 or max(size for _, size in warm) > 200
    return 1 if over else 0


if __name__ == '__main__':
    sys.exit(main())
