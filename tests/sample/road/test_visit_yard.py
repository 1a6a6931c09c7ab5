"""The visit "yard" with the real client, keln-pack and services: the walkers' machine asset, the warden's tree and the
nav mesh are written by the tests' own writers (through `sample-yard-content`), packed, published and loaded by the
client through its catalogue. The machine asset is loaded by `Asset_Machine` through the catalogue's real download
queue, which no other test does.

KELN_BUILD names the build folder whose keln-client, keln-pack and sample modules are used.
"""

import re
import shutil
import unittest

from sample import road

from test_road import near, play_visit, read_png

# The walkers' colours in the picture, and the walls'.
COLOURS = {'Ash': (219, 168, 92), 'Birch': (107, 184, 179), 'Cedar': (153, 194, 117), 'Dune': (204, 133, 143),
           'Warden': (143, 163, 240)}
WALL = (97, 105, 122)


class VisitYard(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.work, cls.picture, cls.output, cls.status = play_visit('yard')

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def test_the_visit_ends_cleanly(self):
        self.assertIsNone(road.verdict(self.output, visit='yard'))
        self.assertEqual(self.status, 0)

    def test_the_machine_asset_came_through_the_catalogue_and_its_lua_action_ran(self):
        self.assertIn('yard: machine asset Assets/Res/Yard/walkers.bytes holds 1 controller(s)', self.output)
        for walker in ('Ash', 'Birch', 'Cedar', 'Dune'):
            self.assertRegex(self.output, rf'yard: wander: {walker} walks to \(\d+\.\d, \d+\.\d\) by \d+ corners')
        # Someone finished a walk, and the machine moved on to its rest.
        self.assertRegex(self.output, r'yard: wander: \w+ arrived')
        self.assertRegex(self.output, r'yard: \w+ leaves "wander" for "rest"')

    def test_the_tree_walks_the_warden_round_its_posts(self):
        posts = re.findall(r'yard: the tree "warden" walks Warden to the post at \(([\d.]+), ([\d.]+)\)\n', self.output)
        self.assertGreaterEqual(len(posts), 2)
        self.assertEqual(posts[:2], [('1.5', '12.5'), ('24.5', '12.5')])

    def test_the_click_sends_ash_and_ash_is_under_way_or_there(self):
        self.assertIn('yard: a click at (24.5, 6.5) sends Ash there', self.output)
        self.assertIn('yard: Ash leaves', self.output)
        self.assertRegex(self.output, r'yard: sent: Ash is sent to \(24\.5, 6\.5\) by \d+ corners')
        sent = self.output.index('yard: sent: Ash is sent')
        self.assertLess(sent, self.output.index(road.VISIT_DONE.format('yard')))

    def test_the_picture_shows_walls_and_every_walker(self):
        width, height, rows = read_png(self.picture)
        self.assertEqual((width, height), (1280, 720))
        counts = {name: 0 for name in COLOURS}
        walls = 0
        for row in rows:
            for pixel in row:
                if near(pixel, WALL):
                    walls += 1
                for name, colour in COLOURS.items():
                    if near(pixel, colour):
                        counts[name] += 1
        self.assertGreater(walls, 50000)
        # A disc is some 800 pixels at this size; a path of the same colour adds less than that.
        for name, count in counts.items():
            self.assertGreater(count, 400, name)


if __name__ == '__main__':
    unittest.main()
