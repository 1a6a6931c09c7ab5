"""The update's trials in the size of CI: 20 kill points, each kind of data file damaged once, each request of the
road spoilt once, and four full disks. KELN_BUILD names the build folder whose client, keln-pack and modules are used."""

import os
import tempfile
import unittest
from pathlib import Path

from sample import road
from tests.sample.trials import trials
from tests.sample.trials.__main__ import SIZES

BUILD = Path(os.environ.get('KELN_BUILD', road.ROOT / 'build' / 'release'))


class Trials(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.TemporaryDirectory(prefix='keln-trials-')
        cls.session = trials.Trials(BUILD, Path(cls.folder.name) / 'work', seed=int(os.environ.get('KELN_SEED', 1)))

    @classmethod
    def tearDownClass(cls):
        cls.session.stop()
        cls.folder.cleanup()

    def run_group(self, group, *arguments):
        before = len(self.session.failures)
        group(*arguments)
        failed = self.session.failures[before:]
        self.assertEqual(failed, [], '\n'.join(f'{name}: {"; ".join(problems)}' for name, problems in failed))

    def test_a_killed_update_is_mended_within_two_launches(self):
        self.run_group(self.session.kills, SIZES['ci']['kills'])

    def test_a_damaged_data_file_is_mended_within_two_launches(self):
        self.run_group(self.session.damages)

    def test_a_spoilt_request_shows_its_error_and_is_mended_within_two_launches(self):
        self.run_group(self.session.faults)

    def test_a_release_without_the_publishers_signature_is_refused(self):
        self.run_group(self.session.forged_release)

    def test_a_full_disk_keeps_old_or_new_values_and_is_mended_within_two_launches(self):
        self.run_group(self.session.full_disks, SIZES['ci']['disks'])


if __name__ == '__main__':
    unittest.main()
