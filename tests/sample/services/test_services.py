"""The sample's services, run as the client meets them: a separate process, over TLS on loopback."""

import base64
import email.utils
import gzip
import hashlib
import hmac
import http.client
import json
import os
import signal
import ssl
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.error
import urllib.request

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..', '..'))
SETTINGS = {'bucket': 'game-res', 'accessKeyId': 'the-id', 'accessKeySecret': 'the-secret',
            'configPage': 'config.json', 'lang': 'en'}
BUNDLE = 'android/res/2_0_0/bundle.ver'
ASSET = 'android/res/ui/bar.png.0cc175b9c0f1b6a831c399e269772661'


def start(folder, *extra):
    """Starts the services on a site and settings in `folder` and returns the process and its state file."""
    state = os.path.join(folder, 'state')
    process = subprocess.Popen([sys.executable, '-m', 'sample.services', '--site', os.path.join(folder, 'site'),
                                '--state', state, '--settings', os.path.join(folder, 'settings.json'), *extra],
                               cwd=ROOT, stderr=subprocess.PIPE, text=True)
    state_file = os.path.join(state, 'services.json')
    deadline = time.monotonic() + 20
    while not os.path.exists(state_file):
        if process.poll() is not None or time.monotonic() > deadline:
            process.kill()
            raise AssertionError(f'the services did not start: {process.communicate()[1]}')
        time.sleep(0.01)
    with open(state_file, encoding='utf-8') as file:
        return process, json.load(file)


def stop(process):
    process.send_signal(signal.SIGTERM)
    process.communicate(timeout=10)
    return process.returncode


def make_folder():
    folder = tempfile.TemporaryDirectory()
    for relative, content in (('android/res/version.ver', b'2.0.0'), (BUNDLE, b'the catalogue'),
                              (ASSET, b'a' * 64), ('top.txt', b'at the top')):
        path = os.path.join(folder.name, 'site', relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as file:
            file.write(content)
    with open(os.path.join(folder.name, 'settings.json'), 'w', encoding='utf-8') as file:
        json.dump(SETTINGS, file)
    return folder


def signed_headers(resource, secret='the-secret', date=None):
    date = date or email.utils.formatdate(usegmt=True)
    mac = hmac.new(secret.encode(), f'GET\n\n\n{date}\n{resource}'.encode(), hashlib.sha1).digest()
    return {'Date': date, 'Authorization': 'OSS the-id:' + base64.b64encode(mac).decode()}


class Running(unittest.TestCase):
    """One process for the class; each test sets the fault plan it needs."""

    @classmethod
    def setUpClass(cls):
        cls.folder = make_folder()
        cls.process, cls.state = start(cls.folder.name)
        cls.tls = ssl.create_default_context(cafile=cls.state['certificate'])

    @classmethod
    def tearDownClass(cls):
        stop(cls.process)
        cls.folder.cleanup()

    def setUp(self):
        self.plan([])

    def connect(self, service, host='127.0.0.1'):
        return http.client.HTTPSConnection(host, self.state['ports'][service], context=self.tls, timeout=10)

    def request(self, service, target, method='GET', body=None, headers=None, host='127.0.0.1'):
        connection = self.connect(service, host)
        try:
            connection.request(method, target, body=body, headers=headers or {})
            reply = connection.getresponse()
            return reply.status, reply.read()
        finally:
            connection.close()

    def control(self, route, body=None):
        request = urllib.request.Request(self.state['control'] + route, data=body)
        try:
            with urllib.request.urlopen(request, timeout=10) as reply:
                return reply.status, json.loads(reply.read())
        except urllib.error.HTTPError as error:
            return error.code, error.read().decode()

    def plan(self, rules):
        status, answer = self.control('/faults', json.dumps(rules).encode())
        self.assertEqual(status, 200, answer)

    def page(self):
        status, body = self.request('config', '/config.json?t=638700000000000000')
        self.assertEqual(status, 200)
        return json.loads(body)

    def post_report(self, body, encoding='gzip'):
        return self.request('collector', '/api/client-errors', 'POST', body,
                            {'Content-Type': 'application/json', 'Content-Encoding': encoding}, host='localhost')


class StateAndPage(Running):
    def test_the_state_file_names_the_certificate_by_its_digest(self):
        der = subprocess.run(['openssl', 'x509', '-in', self.state['certificate'], '-outform', 'DER'],
                             check=True, capture_output=True).stdout
        self.assertEqual(self.state['sha256'], hashlib.sha256(der).hexdigest())
        self.assertEqual(self.state['host'], '127.0.0.1')
        ports = self.state['ports']
        self.assertEqual(set(ports), {'config', 'site', 'bucket', 'collector', 'account', 'control'})
        self.assertEqual(len(set(ports.values())), 6)
        self.assertEqual(self.state['configURL'], f'https://127.0.0.1:{ports["config"]}/config.json')

    def test_the_page_points_at_the_other_services(self):
        page, ports = self.page(), self.state['ports']
        self.assertIn('LoginServerURL', page)
        self.assertEqual(page['HotAsset'], 'true')
        self.assertEqual(page['lang'], 'en')
        # The error log takes only https with a host name, never an IP address.
        self.assertEqual(page['ErrorLogURL'], f'https://localhost:{ports["collector"]}/api/client-errors')
        self.assertEqual(page['ResourceURL'], f'https://127.0.0.1:{ports["site"]}')
        self.assertEqual(page['oss'], {'accessKeyId': 'the-id', 'accessKeySecret': 'the-secret',
                                       'bucketName': 'game-res', 'endpoint': f'127.0.0.1:{ports["bucket"]}'})
        self.assertEqual(self.request('config', '/other.json')[0], 404)

    def test_the_certificate_holds_for_both_names(self):
        for host in ('127.0.0.1', 'localhost'):
            self.assertEqual(self.request('config', '/config.json', host=host)[0], 200, host)


class Site(Running):
    def test_serves_the_layout_and_nothing_outside_it(self):
        root = f'https://127.0.0.1:{self.state["ports"]["site"]}'
        self.assertTrue(self.page()['ResourceURL'] == root)
        self.assertEqual(self.request('site', '/android/res/version.ver'), (200, b'2.0.0'))
        self.assertEqual(self.request('site', '/' + BUNDLE), (200, b'the catalogue'))
        self.assertEqual(self.request('site', '/' + ASSET + '?v=1'), (200, b'a' * 64))
        os.symlink(os.path.join(self.folder.name, 'settings.json'),
                   os.path.join(self.folder.name, 'site', 'android', 'res', 'link'))
        for target in ('/android/res/missing', '/android/res/', '/android/res/../../settings.json',
                       '/android/res/%2e%2e/%2e%2e/settings.json', '/android/res/link', '//etc/passwd',
                       '/android/res/version.ver%00'):
            self.assertEqual(self.request('site', target)[0], 404, target)
        self.assertEqual(self.request('site', '/android/res/version.ver', 'POST', b'x')[0], 405)


class Bucket(Running):
    def get(self, resource, **signing):
        return self.request('bucket', resource, headers=signed_headers(resource, **signing))

    def test_a_signed_get_reads_the_object(self):
        self.assertEqual(self.get('/game-res/' + ASSET), (200, b'a' * 64))
        status, page = self.get('/game-res/config.json')
        self.assertEqual((status, json.loads(page)), (200, self.page()))

    def test_a_bad_signature_or_a_stale_date_is_refused(self):
        resource = '/game-res/' + BUNDLE
        stale = email.utils.formatdate(time.time() - 3600, usegmt=True)
        self.assertEqual(self.get(resource, secret='a-wrong-secret')[0], 403)
        self.assertEqual(self.get(resource, date=stale)[0], 403)
        self.assertEqual(self.request('bucket', resource)[0], 403)
        # Signed for another object.
        self.assertEqual(self.request('bucket', resource, headers=signed_headers('/game-res/' + ASSET))[0], 403)
        self.assertEqual(self.get('/other-bucket/' + BUNDLE)[0], 404)
        self.assertEqual(self.get('/game-res/android/res/../../top.txt')[0], 404)
        self.assertEqual(self.get('/game-res/top.txt'), (200, b'at the top'))


class Collector(Running):
    def test_keeps_each_report_that_arrives(self):
        before = len(self.control('/collected')[1])
        report = {'event_id': 'a-b', 'type': 'Error', 'message': 'bản đồ', 'count': 2}
        self.assertEqual(self.post_report(gzip.compress(json.dumps(report).encode()))[0], 200)
        self.assertEqual(self.control('/collected')[1][before:], [report])
        names = sorted(os.listdir(self.state['collected']))
        with open(os.path.join(self.state['collected'], names[-1]), encoding='utf-8') as file:
            self.assertEqual(json.load(file), report)

    def test_refuses_what_is_not_one_gzip_json_object(self):
        before = len(self.control('/collected')[1])
        bomb = gzip.compress(b' ' * (9 << 20))
        cases = [(gzip.compress(b'{"a":1}'), 'identity', 415), (b'{"a":1}', 'gzip', 400),
                 (gzip.compress(b'\xef\xbb\xbf{"a":1}'), 'gzip', 400), (gzip.compress(b'[1]'), 'gzip', 400),
                 (gzip.compress(b'{"a":'), 'gzip', 400), (gzip.compress(b'{"a":1}')[:-4], 'gzip', 400),
                 (bomb, 'gzip', 400)]
        for body, encoding, status in cases:
            self.assertEqual(self.post_report(body, encoding)[0], status, body[:20])
        self.assertEqual(self.request('collector', '/api/client-errors', host='localhost')[0], 405)
        self.assertEqual(len(self.control('/collected')[1]), before)


class Faults(Running):
    def test_each_fault_spoils_the_reply_its_own_way(self):
        path = '/android/res/version.ver'
        self.plan([{'path': path, 'fault': 'cut'}])
        with self.assertRaises(http.client.IncompleteRead):
            self.request('site', path)
        self.plan([{'path': path, 'fault': 'corrupt'}])
        status, body = self.request('site', path)
        self.assertEqual((status, len(body)), (200, 5))
        self.assertEqual([a != b for a, b in zip(body, b'2.0.0')], [False, False, True, False, False])
        self.plan([{'path': path, 'fault': 'refuse'}, {'path': '/*', 'fault': 'refuse', 'status': 404}])
        self.assertEqual(self.request('site', path)[0], 503)
        self.assertEqual(self.request('site', path)[0], 404)
        # A stall sends nothing, for as long as it lasts, and then hangs up.
        self.plan([{'path': path, 'fault': 'stall'}, {'path': path, 'fault': 'stall', 'seconds': 0}])
        for error, wait in ((TimeoutError, 0.5), ((http.client.RemoteDisconnected, ConnectionError), 10)):
            connection = self.connect('site')
            connection.request('GET', path)
            connection.sock.settimeout(wait)
            with self.assertRaises(error):
                connection.getresponse()
            connection.close()
        self.assertEqual(self.request('site', path), (200, b'2.0.0'))

    def test_rules_count_their_uses_and_pick_their_service(self):
        self.plan([{'path': '/game-res/*', 'fault': 'refuse', 'times': 'always', 'service': 'bucket'},
                   {'path': '/android/res/*.ver', 'fault': 'refuse', 'times': 2}])
        statuses = [self.request('site', '/android/res/version.ver')[0] for _ in range(3)]
        self.assertEqual(statuses, [503, 503, 200])
        self.assertEqual(self.request('site', '/' + BUNDLE)[0], 200)
        resource = '/game-res/' + BUNDLE
        for _ in range(3):
            self.assertEqual(self.request('bucket', resource, headers=signed_headers(resource))[0], 503)
        status, rules = self.control('/faults')
        self.assertEqual([rule['service'] for rule in rules], ['bucket'])
        seen = [entry for entry in self.control('/requests')[1] if entry['path'] == '/android/res/version.ver']
        self.assertEqual([entry['fault'] for entry in seen[-3:]], ['refuse', 'refuse', None])

    def test_a_cut_upload_is_kept_but_a_refused_one_is_not(self):
        before = len(self.control('/collected')[1])
        body = gzip.compress(b'{"event_id":"x"}')
        self.plan([{'path': '/api/client-errors', 'fault': 'refuse'}, {'path': '/api/*', 'fault': 'cut'}])
        self.assertEqual(self.post_report(body)[0], 503)
        with self.assertRaises(http.client.IncompleteRead):
            self.post_report(body)
        self.assertEqual(len(self.control('/collected')[1]), before + 1)

    def test_a_malformed_plan_is_refused_and_the_old_one_stays(self):
        self.plan([{'path': '/x', 'fault': 'cut', 'times': 'always'}])
        for rules in ({}, [{'fault': 'cut'}], [{'path': '/x', 'fault': 'melt'}], [{'path': '/x', 'fault': 'cut',
                      'times': 0}], [{'path': '/x', 'fault': 'cut', 'service': 'mail'}],
                      [{'path': '/x', 'fault': 'refuse', 'status': 200}], [{'path': '/x', 'fault': 'cut', 'at': 1}]):
            status, answer = self.control('/faults', json.dumps(rules).encode())
            self.assertEqual(status, 400, rules)
        self.assertEqual(self.control('/faults', b'not json')[0], 400)
        self.assertEqual([rule['path'] for rule in self.control('/faults')[1]], ['/x'])


class Lifecycle(unittest.TestCase):
    def test_the_certificate_is_made_once_and_a_start_plan_holds(self):
        with make_folder() as folder:
            with open(os.path.join(folder, 'plan.json'), 'w', encoding='utf-8') as file:
                json.dump([{'path': '/config.json', 'fault': 'refuse', 'status': 500}], file)
            first, state = start(folder)
            self.assertEqual(stop(first), 0)
            self.assertFalse(os.path.exists(os.path.join(folder, 'state', 'services.json')))
            second, again = start(folder, '--faults', os.path.join(folder, 'plan.json'), '--no-storage')
            try:
                self.assertEqual(again['sha256'], state['sha256'])
                self.assertNotEqual(again['ports'], state['ports'])
                tls = ssl.create_default_context(cafile=again['certificate'])
                statuses = []
                connection = http.client.HTTPSConnection('127.0.0.1', again['ports']['config'], context=tls)
                for _ in range(2):
                    connection.request('GET', '/config.json')
                    reply = connection.getresponse()
                    statuses.append(reply.status)
                    body = reply.read()
                connection.close()
                self.assertEqual(statuses, [500, 200])
                self.assertNotIn('oss', json.loads(body))
            finally:
                stop(second)

    def test_bad_input_is_named_and_nothing_starts(self):
        with make_folder() as folder:
            with open(os.path.join(folder, 'plan.json'), 'w', encoding='utf-8') as file:
                file.write('[{"path": "/x"}]')
            with open(os.path.join(folder, 'bare.json'), 'w', encoding='utf-8') as file:
                json.dump({'bucket': 'b'}, file)
            cases = [(['--faults', os.path.join(folder, 'plan.json')], 'rule 0'),
                     (['--site', os.path.join(folder, 'nowhere')], 'nowhere'),
                     (['--settings', os.path.join(folder, 'bare.json')], 'accessKeyId')]
            for extra, named in cases:
                run = subprocess.run([sys.executable, '-m', 'sample.services', '--site', os.path.join(folder, 'site'),
                                      '--state', os.path.join(folder, 'state'), '--settings',
                                      os.path.join(folder, 'settings.json'), *extra],
                                     cwd=ROOT, capture_output=True, text=True, timeout=20)
                self.assertEqual(run.returncode, 2, extra)
                self.assertIn(named, run.stderr)
                self.assertFalse(os.path.exists(os.path.join(folder, 'state', 'services.json')))


if __name__ == '__main__':
    unittest.main()
