"""The visit "gallery": the widget gallery opened, driven and photographed by the real client.

KELN_BUILD names the build folder whose keln-client, keln-pack and sample modules are used.
"""

import os
import shutil
import unittest
from pathlib import Path

from sample import road
from test_road import play_visit, read_png

BUILD = Path(os.environ.get('KELN_BUILD', road.ROOT / 'build' / 'release'))
COLUMNS, ROWS = 8, 5
# The cells' places at 1280 by 720, as GalleryScreen lays them out: the grid between these edges, 8 units apart.
GRID_LEFT, GRID_TOP, GRID_RIGHT, GRID_BOTTOM, GAP = 12, 44, 1268, 710, 8
# The cells' ground (the sliced sprite "cell" inside its rim).
CELL_GROUND = (26, 30, 37)


def content_area(index):
    """Left, top, right and bottom of cell `index`'s content in screen pixels from the upper left: the cell less its
    rim, and less its label at the bottom."""
    column, row = index % COLUMNS, index // COLUMNS
    width, height = (GRID_RIGHT - GRID_LEFT) / COLUMNS, (GRID_BOTTOM - GRID_TOP) / ROWS
    left, top = GRID_LEFT + column * width + GAP / 2, GRID_TOP + row * height + GAP / 2
    right, bottom = left + width - GAP, top + height - GAP
    return int(left + 6), int(top + 6), int(right - 6), int(bottom - 26)


def centre(index):
    left, top, right, bottom = content_area(index)
    return (left + right) // 2, (top + bottom) // 2


def differs(pixel, ground, slack=12):
    return any(abs(a - b) > slack for a, b in zip(pixel, ground))


class GalleryVisit(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work, cls.picture, cls.output, cls.status = play_visit('gallery')
        if cls.picture.exists():
            (BUILD / 'screenshots').mkdir(parents=True, exist_ok=True)
            shutil.copyfile(cls.picture, BUILD / 'screenshots' / 'gallery.png')
            cls.width, cls.height, cls.rows = read_png(cls.picture)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.work, ignore_errors=True)

    def pixel(self, x, y):
        return self.rows[y][x]

    def test_the_visit_ends_with_no_error_after_the_players_part(self):
        self.assertEqual(self.status, 0, self.output)
        self.assertIsNone(road.verdict(self.output, visit='gallery'), self.output)
        self.assertNotIn('Warning: ', self.output)
        self.assertIn('gallery: 40 cells', self.output)
        # The click came through the clickable's own submit path, and the drop through the drag system's search.
        self.assertIn('gallery: Buy clicked 1', self.output)
        self.assertIn('gallery: the card was dropped on the slot', self.output)

    def test_every_cell_shows_its_widget(self):
        self.assertEqual((self.width, self.height), (1280, 720))
        empty = []
        for index in range(COLUMNS * ROWS):
            left, top, right, bottom = content_area(index)
            drawn = sum(differs(self.pixel(x, y), CELL_GROUND) for y in range(top, bottom) for x in range(left, right))
            if drawn < 200:
                empty.append((index, drawn))
        self.assertEqual(empty, [], 'cells (index, pixels drawn) that show next to nothing')

    def test_the_driven_states_show(self):
        # The sliced fill, driven to 0.64 of its 124 units: the bar is bright at half way and the track dark at 0.85.
        x, y = centre(6)
        self.assertGreater(sum(self.pixel(x, y)), 300, 'the bar at half way')
        self.assertLess(sum(self.pixel(x + 43, y)), 120, 'the track beyond the fill')
        # The card now lies in the slot (30 units right of the middle), and its first place is empty.
        x, y = centre(18)
        card = self.pixel(x + 30, y - 20)
        self.assertGreater(card[2] - card[0], 50, f'the card in the slot: {card}')
        home = self.pixel(x - 34, y - 20)
        self.assertLess(home[2] - home[0], 30, f'where the card was: {home}')
        # The radial fill stopped at 0.7 of a turn from the top: the gem shows to the right of the top and not just
        # to its left.
        x, y = centre(3)
        self.assertGreater(self.pixel(x + 12, y - 20)[1], 100, 'the filled part of the gem')
        self.assertLess(self.pixel(x - 12, y - 20)[1], 100, 'the part not yet filled')


if __name__ == '__main__':
    unittest.main()
