"""The visits of the login, the server list and support, played by the real client against the sample's services over
TLS, at a desktop's and at a phone's frame size: every step is injected pointer or key input that goes through
hit-testing and the focused field.

KELN_BUILD names the build folder whose keln-client, keln-pack and sample modules are used.
"""

import base64
import json
import re
import shutil
import tempfile
import unittest

from sample import road
from test_road import BUILD, read_png

SIZES = ('1280x720', '2400x1080')
VISITS = ('servers', 'login', 'support')
GOLD, ORANGE = (232, 196, 116), (184, 104, 24)
ROLE_ID = 2 ** 53 + 1


def near(pixel, colour, tolerance=24):
    return all(abs(a - b) <= tolerance for a, b in zip(pixel, colour))


class LoginServersAndSupport(unittest.TestCase):
    """Each size has a data folder of its own, and its three visits share it as launches on one device do."""

    @classmethod
    def setUpClass(cls):
        cls.work = road.Path(tempfile.mkdtemp(prefix='keln-visits-'))
        cls.services = road.Services(cls.work / 'services', cls.work / 'site')
        cls.runs = {}
        try:
            for size in SIZES:
                for visit in VISITS:
                    before = len(cls.services.control('/requests'))
                    output, status = road.play(BUILD, cls.work, cls.services, cls.work / f'data-{size}', visit,
                                               screenshot=cls.work / size / f'{visit}.png', size=size)
                    requests = cls.services.control('/requests')[before:]
                    cls.runs[size, visit] = output, status, [r for r in requests if r['service'] == 'account']
        except BaseException:
            cls.services.stop()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.services.stop()
        shutil.rmtree(cls.work, ignore_errors=True)

    def calls(self, size, visit):
        return [(request['method'], request['path'], request['status']) for request in self.runs[size, visit][2]]

    def test_every_visit_ends_on_its_screen_with_no_error(self):
        for (size, visit), (output, status, _) in self.runs.items():
            with self.subTest(size=size, visit=visit):
                self.assertIsNone(road.verdict(output, visit=visit), output)
                self.assertEqual(status, 0, output)

    def test_a_chosen_server_a_registration_and_a_login_reach_the_service(self):
        for size in SIZES:
            output = self.runs[size, 'login'][0]
            self.assertIn('sample: chose [Rồng Lửa]', output)
            name = re.search(r'^sample: registered (\w+)$', output, re.MULTILINE).group(1)
            self.assertIn(f'sample: home of {name} on server 2', output)
            self.assertEqual([call for call in self.calls(size, 'login') if call[0] == 'POST'],
                             [('POST', '/auth/register', 200), ('POST', '/auth/login', 200)])
            # The remembered password is kept for that name, and never in the clear.
            preferences = json.loads((self.work / f'data-{size}' / 'preferences.json').read_text(encoding='utf-8'))
            self.assertEqual(preferences['VelkoSavedPasswordOwner'], name)
            self.assertEqual(preferences['LastLoginAccount'], name)
            stored = base64.b64decode(preferences['VelkoSavedPassword'], validate=True)
            self.assertTrue(len(stored) >= 32 and len(stored) % 16 == 0, len(stored))
            self.assertNotIn('Mật khẩu Rồng 7', json.dumps(preferences, ensure_ascii=False))
            for visit in VISITS:
                self.assertNotIn('Mật khẩu Rồng 7', self.runs[size, visit][0])

    def test_the_next_launch_logs_in_with_the_remembered_password(self):
        for size in SIZES:
            name = re.search(r'^sample: registered (\w+)$', self.runs[size, 'login'][0], re.MULTILINE).group(1)
            output = self.runs[size, 'support'][0]
            self.assertIn(f'sample: the form holds {name} and the remembered password', output)
            self.assertIn(('POST', '/auth/login', 200), self.calls(size, 'support'))

    def test_a_ticket_for_role_two_to_the_53_plus_one_is_filed_listed_and_answered(self):
        tickets = self.services.control('/tickets')
        self.assertEqual(len(tickets), len(SIZES))
        for size, ticket in zip(SIZES, tickets):
            output = self.runs[size, 'support'][0]
            self.assertIn(f'sample: ticket {ticket["id"]} filed for character {ROLE_ID}', output)
            self.assertIn(f'sample: ticket {ticket["id"]} answered: Chờ bạn phản hồi', output)
            # The exact integer: it never went through a double, which would have made it 2^53.
            self.assertEqual((ticket['role_id'], ticket['server_id'], ticket['category']), (ROLE_ID, 2, 'account'))
            self.assertEqual([message['from'] for message in ticket['messages']], ['player', 'staff', 'staff'])
            self.assertEqual(ticket['messages'][-1]['body'], road.STAFF_ANSWER)
            self.assertEqual(ticket['status'], 'waiting_player')
            calls = self.calls(size, 'support')
            filed = calls.index(('POST', '/auth/tickets', 200))
            # The new ticket was listed, and listed again after the answer.
            self.assertGreaterEqual(calls[filed:].count(('POST', '/auth/tickets/list', 200)), 2, calls)

    def test_the_pictures_show_the_screens_at_each_size(self):
        # Each picture, the colour that shows its screen was drawn, and where in the frame.
        expected = [
            # The login screen's logo, from the application's pictures, at the top.
            ('servers', GOLD, (0.3, 0, 0.7, 0.25), 200),
            # The support button's generated picture below the announcements, at the right edge.
            ('login', GOLD, (0.8, 0.1, 1, 0.5), 200),
            # The support overlay's orange buttons.
            ('support', ORANGE, (0.1, 0.1, 0.9, 0.9), 5000),
        ]
        for size in SIZES:
            pictures = self.work / size
            for visit, colour, (left, top, right, bottom), least in expected:
                with self.subTest(size=size, visit=visit):
                    width, height, rows = read_png(pictures / f'{visit}.png')
                    self.assertEqual(f'{width}x{height}', size)
                    seen = sum(near(pixel, colour) for row in rows[int(top * height):int(bottom * height)]
                               for pixel in row[int(left * width):int(right * width)])
                    self.assertGreater(seen, least)
            shutil.copytree(pictures, BUILD / 'screenshots' / size, dirs_exist_ok=True)

if __name__ == '__main__':
    unittest.main()
