"""The visit "longplay" with the real client, keln-pack and services: rounds of a scene, the gallery and the yard,
their assets released and the scripts reloaded after each, in one launch. From the second round on the engine's live
objects, the open bundles and the open descriptors must come back exactly to their level, and the heap nearly.

KELN_BUILD names the build folder whose keln-client, keln-pack and sample modules are used. The 100 rounds are
`python3 -m sample.road --headless --visit longplay --rounds 100` (docs/sample.md).
"""

import shutil
import unittest

from sample import road

from test_road import play_visit


class LongPlay(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.work, _, cls.output, cls.status = play_visit('longplay', rounds=road.LONG_PLAY_ROUNDS)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_every_round_plays_the_gallery_and_the_yard_and_the_run_ends_cleanly(self):
        self.assertIsNone(road.verdict(self.output, visit='longplay'))
        self.assertEqual(self.status, 0)
        for line in ('gallery: 40 cells', 'gallery: the card was dropped on the slot', 'yard: open, 5 walkers'):
            self.assertEqual(self.output.count(line), road.LONG_PLAY_ROUNDS, line)

    def test_the_counts_come_back_to_their_level_after_the_second_round(self):
        counts, why = road.long_play(self.output, road.LONG_PLAY_ROUNDS)
        self.assertIsNone(why, counts)
        objects, bundles, descriptors, heap = counts[2]
        # The figures are real: the gallery's bundle stays open, the client holds its files, logs and sockets.
        self.assertGreater(objects, 50)
        self.assertGreaterEqual(bundles, 1)
        self.assertGreaterEqual(descriptors, 3)
        self.assertGreater(heap, 1 << 20)

    def test_the_judge_sees_a_leak(self):
        line = 'longplay: round {}: objects {}, bundles 2, descriptors 9, heap {}\n'
        steady = ''.join(line.format(n, 160, 50 << 20) for n in range(1, 5))
        self.assertIsNone(road.long_play(steady, 4)[1])
        growing = steady + line.format(5, 161, 50 << 20)
        self.assertEqual(road.long_play(growing, 5)[1], 'round 5: objects 161, but 160 after round 2')
        self.assertIn('4 of 5 rounds', road.long_play(steady, 5)[1])
        heavy = steady + line.format(5, 160, (50 << 20) + road.LONG_PLAY_HEAP_SLACK + 1)
        self.assertIn('round 5: heap', road.long_play(heavy, 5)[1])


if __name__ == '__main__':
    unittest.main()
