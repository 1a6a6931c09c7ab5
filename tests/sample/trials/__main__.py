"""The update's trials, in the size of CI or whole.

    python3 -m tests.sample.trials [--full] [--build build/release] [--seed N] [--only kills|damages|faults|forged|disks]...

Run it from the project's root, after building the preset's targets keln-client, keln-pack and sample. It prints a
line per trial and exits non-zero when any failed. See docs/trials.md.
"""

import argparse
import sys
import tempfile
import time
from pathlib import Path

from . import trials

# How many kill points and full-disk launches each size takes.
SIZES = {'ci': {'kills': 20, 'disks': 4}, 'full': {'kills': 200, 'disks': 16}}
GROUPS = ('kills', 'damages', 'faults', 'forged', 'disks')


def run(build, work, seed, full, only=GROUPS, report=print):
    """The failures of the chosen groups of trials, as (trial, problems) pairs."""
    size = SIZES['full' if full else 'ci']
    session = trials.Trials(build, work, seed, report)
    try:
        report(f'the update: {len(session.road)} requests, {len(session.phases)} phases, {session.seconds:.2f} s')
        for group in only:
            begin = time.monotonic()
            if group == 'kills':
                session.kills(size['kills'])
            elif group == 'damages':
                session.damages(full)
            elif group == 'faults':
                session.faults(full)
            elif group == 'forged':
                session.forged_release()
            else:
                session.full_disks(size['disks'])
            report(f'{group}: {time.monotonic() - begin:.0f} s')
    finally:
        session.stop()
    return session.failures


def main():
    parser = argparse.ArgumentParser(prog='python3 -m tests.sample.trials', description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument('--full', action='store_true', help='200 kill points and the whole matrix')
    parser.add_argument('--build', default='build/release', help='the build folder (default: %(default)s)')
    parser.add_argument('--work', help='where the trials keep their folders (default: a temporary folder)')
    parser.add_argument('--seed', type=int, default=1, help='places the kill points, damages and disk sizes')
    parser.add_argument('--only', action='append', choices=GROUPS, help='run only these groups')
    options = parser.parse_args()
    work = Path(options.work or tempfile.mkdtemp(prefix='keln-trials-'))
    failures = run(Path(options.build).resolve(), work, options.seed, options.full, options.only or GROUPS)
    print(f'{len(failures)} trials failed' if failures else 'every trial passed')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
