"""The operator's services on loopback: configuration page, resource site, storage bucket, error collector and account
service, each
on a free port of 127.0.0.1 over TLS, and a plain-HTTP control port for the fault plan and what was received."""

import http.server
import json
import os
import re
import socketserver
import threading
import urllib.parse
import zlib

from . import accounts, certificate, faults, storage

COLLECTOR_PATH = '/api/client-errors'
# Uploads are single reports of a few kilobytes; anything far larger is refused before it is read or inflated.
MAX_UPLOAD = 1 << 20
MAX_REPORT = 8 << 20
STATE_FILE = 'services.json'


class Reply:
    def __init__(self, status, body=b'', content_type='application/octet-stream'):
        self.status, self.body, self.content_type = status, body, content_type

    @staticmethod
    def json(value, status=200):
        return Reply(status, json.dumps(value).encode(), 'application/json')

    @staticmethod
    def error(status, text):
        return Reply(status, text.encode(), 'text/plain; charset=utf-8')


def write_atomically(path, data):
    temporary = path + '.tmp'
    with open(temporary, 'wb') as file:
        file.write(data)
        file.flush()
        os.fsync(file.fileno())
    os.replace(temporary, path)


def file_under(root, relative):
    """The regular file at `relative` below `root`, or None when there is none or the path would leave `root`."""
    parts = relative.split('/')
    if '\0' in relative or '\\' in relative or any(part in ('', '.', '..') for part in parts):
        return None
    path = os.path.realpath(os.path.join(root, *parts))
    if not path.startswith(os.path.realpath(root) + os.sep) or not os.path.isfile(path):
        return None
    return path


class Handler(http.server.BaseHTTPRequestHandler):
    """One connection to one of the services. Its server names the service and holds the `Services`."""

    protocol_version = 'HTTP/1.1'
    server_version = 'keln-services'
    sys_version = ''

    def do_GET(self):
        self._answer(send_body=True)

    def do_HEAD(self):
        self._answer(send_body=False)

    def do_POST(self):
        self._answer(send_body=True)

    def log_message(self, format, *args):  # noqa: A002 (the base class's name)
        if self.server.services.verbose:
            super().log_message(format, *args)

    def _answer(self, send_body):
        services, service = self.server.services, self.server.service
        body = self._read_body()
        if body is None:
            return
        path = urllib.parse.urlsplit(self.path).path
        rule = services.plan.take(service, path) if service != 'control' else None
        fault = rule['fault'] if rule else None
        if fault == 'stall':
            services.record(service, self.command, path, None, fault)
            services.stopping.wait(rule['seconds'])
            self.close_connection = True
            return
        if fault == 'refuse':
            reply = Reply.error(rule['status'], 'refused')
        else:
            try:
                reply = services.route(service, self.command, path, self.headers, body)
            except Exception as error:  # noqa: BLE001 (a fault of ours must not end the connection unanswered)
                reply = Reply.error(500, f'internal error: {error}')
        if service != 'control':
            services.record(service, self.command, path, reply.status, fault)
        self._send(reply, fault, send_body)

    def _read_body(self):
        length = self.headers.get('Content-Length')
        if self.headers.get('Transfer-Encoding'):
            self.close_connection = True
            self._send(Reply.error(411, 'a length is required'), None, True)
            return None
        try:
            length = int(length or 0)
        except ValueError:
            length = -1
        if not 0 <= length <= MAX_UPLOAD:
            self.close_connection = True
            self._send(Reply.error(413, 'body too large'), None, True)
            return None
        return self.rfile.read(length) if length else b''

    def _send(self, reply, fault, send_body):
        body = reply.body
        if fault == 'corrupt' and not body:
            # Nothing to spoil in the body: spoil the head.
            self.wfile.write(b'HTTP/1.1 2x0 Spoiled\r\n\r\n')
            self.close_connection = True
            return
        if fault == 'corrupt':
            middle = len(body) // 2
            body = body[:middle] + bytes([body[middle] ^ 0xFF]) + body[middle + 1:]
        self.send_response(reply.status)
        self.send_header('Content-Type', reply.content_type)
        self.send_header('Content-Length', str(len(body)))
        self.end_headers()
        if not send_body:
            return
        if fault == 'cut':
            self.wfile.write(body[:len(body) // 2])
            self.close_connection = True
            return
        self.wfile.write(body)


class Server(socketserver.ThreadingMixIn, http.server.HTTPServer):
    """Accepts on one thread and shakes hands on the connection's own, so a silent client holds up nobody else."""

    daemon_threads = True
    block_on_close = False

    def __init__(self, services, service, tls):
        self.services, self.service, self.tls = services, service, tls
        super().__init__(('127.0.0.1', 0), Handler)

    def finish_request(self, request, client_address):
        request.settimeout(30)
        if self.tls:
            try:
                request = self.tls.wrap_socket(request, server_side=True)
            except OSError:
                return
        try:
            super().finish_request(request, client_address)
        finally:
            if self.tls:
                request.close()

    def handle_error(self, request, client_address):
        # A client that goes away mid-reply is what the fault plan is for; it is no error of the services.
        pass


class Services:
    """The five services and the control port. `start` binds them and writes the state file; `stop` ends them."""

    def __init__(self, state, site, settings, plan=(), with_storage=True, verbose=False):
        self.state, self.site, self.settings = os.path.abspath(state), os.path.abspath(site), settings
        self.with_storage, self.verbose = with_storage, verbose
        self.plan = faults.Plan(plan)
        self.stopping = threading.Event()
        self.collected = os.path.join(self.state, 'collected')
        self._lock = threading.Lock()
        self._requests = []
        self._servers = {}
        self._threads = []

    # Lifecycle

    def start(self):
        os.makedirs(self.collected, exist_ok=True)
        # Reports of earlier runs stay; new ones are numbered after them.
        self._reports_kept = max((int(name[:-5]) for name in os.listdir(self.collected)
                                  if name.endswith('.json') and name[:-5].isdigit()), default=0)
        state_file = os.path.join(self.state, STATE_FILE)
        if os.path.exists(state_file):
            os.remove(state_file)
        self.accounts = accounts.Accounts(self.state, write_atomically)
        self.certificate, key = certificate.ensure(self.state)
        tls = certificate.server_context(self.certificate, key)
        for service in faults.SERVICES:
            self._servers[service] = Server(self, service, tls)
        self._servers['control'] = Server(self, 'control', None)
        for server in self._servers.values():
            thread = threading.Thread(target=server.serve_forever, kwargs={'poll_interval': 0.1}, daemon=True)
            thread.start()
            self._threads.append(thread)
        write_atomically(state_file, json.dumps(self.description(), indent=2).encode())
        return self

    def stop(self):
        self.stopping.set()
        # Each shutdown waits for its loop's next poll; side by side they take one poll in all.
        closers = [threading.Thread(target=server.shutdown) for server in self._servers.values()]
        for closer in closers:
            closer.start()
        for closer in closers:
            closer.join()
        for server in self._servers.values():
            server.server_close()
        for thread in self._threads:
            thread.join()
        state_file = os.path.join(self.state, STATE_FILE)
        if os.path.exists(state_file):
            os.remove(state_file)

    # What the client and tests are told

    def port(self, service):
        return self._servers[service].server_address[1]

    def description(self):
        ports = {service: self.port(service) for service in self._servers}
        return {
            'pid': os.getpid(),
            'host': '127.0.0.1',
            'ports': ports,
            'certificate': self.certificate,
            'sha256': certificate.sha256(self.certificate),
            'site': self.site,
            'configURL': f'https://127.0.0.1:{ports["config"]}/{self.settings["configPage"]}',
            'control': f'http://127.0.0.1:{ports["control"]}',
            'collected': self.collected,
        }

    def config_page(self):
        ports = {service: self.port(service) for service in faults.SERVICES}
        page = {
            'LoginServerURL': f'https://127.0.0.1:{ports["config"]}/login',
            'ErrorLogURL': f'https://localhost:{ports["collector"]}{COLLECTOR_PATH}',
            'ResourceURL': f'https://127.0.0.1:{ports["site"]}',
            'HotAsset': 'true',
            'lang': self.settings['lang'],
            # A host name, so that the client checks the certificate against its authorities instead of a pin.
            'AccountURL': f'https://localhost:{ports["account"]}',
        }
        if self.with_storage:
            page['oss'] = {
                'accessKeyId': self.settings['accessKeyId'],
                'accessKeySecret': self.settings['accessKeySecret'],
                'bucketName': self.settings['bucket'],
                'endpoint': f'127.0.0.1:{ports["bucket"]}',
            }
        return page

    # Requests

    def record(self, service, method, path, status, fault):
        with self._lock:
            self._requests.append({'service': service, 'method': method, 'path': path, 'status': status,
                                   'fault': fault})

    def requests(self):
        with self._lock:
            return list(self._requests)

    def route(self, service, method, path, headers, body):
        if service == 'control':
            return self._control(method, path, body)
        if service == 'collector':
            if method != 'POST' or path != COLLECTOR_PATH:
                return Reply.error(404 if path != COLLECTOR_PATH else 405, 'not here')
            return self._collect(headers, body)
        if service == 'account':
            status, value = self.accounts.answer(method, path, body)
            return Reply.json(value, status)
        if method not in ('GET', 'HEAD'):
            return Reply.error(405, 'only GET')
        name = urllib.parse.unquote(path)
        if service == 'config':
            if name == '/' + self.settings['configPage']:
                return Reply.json(self.config_page())
            return Reply.error(404, 'not found')
        if service == 'bucket':
            return self._object(name, headers)
        return self._file(name[1:])

    def _file(self, relative):
        path = file_under(self.site, relative)
        if path is None:
            return Reply.error(404, 'not found')
        with open(path, 'rb') as file:
            return Reply(200, file.read())

    def _object(self, resource, headers):
        bucket, _, key = resource[1:].partition('/')
        secrets = {self.settings['accessKeyId']: self.settings['accessKeySecret']}
        if not storage.is_signed(headers.get('Authorization'), headers.get('Date'), resource, secrets):
            return Reply.error(403, 'SignatureDoesNotMatch')
        if bucket != self.settings['bucket']:
            return Reply.error(404, 'NoSuchBucket')
        if key == self.settings['configPage']:
            return Reply.json(self.config_page())
        reply = self._file(key)
        return reply if reply.status == 200 else Reply.error(404, 'NoSuchKey')

    def _collect(self, headers, body):
        if headers.get('Content-Encoding', '').lower() != 'gzip':
            return Reply.error(415, 'reports are gzip-compressed')
        try:
            inflater = zlib.decompressobj(wbits=31)
            text = inflater.decompress(body, MAX_REPORT)
            if inflater.unconsumed_tail or not inflater.eof:
                return Reply.error(400, 'not one whole gzip stream of at most 8 MiB')
            report = json.loads(text.decode('utf-8'))
        except (zlib.error, UnicodeDecodeError, ValueError) as error:
            return Reply.error(400, f'not gzip-compressed UTF-8 JSON: {error}')
        if not isinstance(report, dict):
            return Reply.error(400, 'a report is a JSON object')
        with self._lock:
            self._reports_kept += 1
            write_atomically(os.path.join(self.collected, f'{self._reports_kept:06d}.json'), text)
        return Reply.json({'ok': True})

    def _control(self, method, path, body):
        if path == '/faults' and method == 'GET':
            return Reply.json(self.plan.rules())
        if path == '/faults' and method == 'POST':
            try:
                self.plan.replace(faults.parse(json.loads(body or b'[]')))
            except (ValueError, faults.PlanError) as error:
                return Reply.error(400, str(error))
            return Reply.json(self.plan.rules())
        if path == '/requests' and method == 'GET':
            return Reply.json(self.requests())
        if path == '/collected' and method == 'GET':
            names = sorted(name for name in os.listdir(self.collected) if name.endswith('.json'))
            reports = []
            for name in names:
                with open(os.path.join(self.collected, name), 'rb') as file:
                    reports.append(json.loads(file.read()))
            return Reply.json(reports)
        if path == '/tickets' and method == 'GET':
            return Reply.json(self.accounts.tickets())
        match = re.fullmatch(r'/tickets/([^/]+)/answer', path)
        if match and method == 'POST':
            try:
                form = json.loads(body or b'{}')
            except ValueError as error:
                return Reply.error(400, str(error))
            if not isinstance(form, dict):
                return Reply.error(400, 'an answer is a JSON object')
            status, value = self.accounts.answer_as_staff(urllib.parse.unquote(match.group(1)), form)
            return Reply.json(value, status)
        return Reply.error(404, 'the control routes are GET and POST /faults, GET /requests, GET /collected, '
                                'GET /tickets and POST /tickets/<id>/answer')


def load_settings(path):
    with open(path, encoding='utf-8') as file:
        settings = json.load(file)
    for key in ('bucket', 'accessKeyId', 'accessKeySecret', 'configPage', 'lang'):
        if not isinstance(settings.get(key), str) or not settings[key]:
            raise ValueError(f'{path}: "{key}" must be a non-empty text')
    return settings

