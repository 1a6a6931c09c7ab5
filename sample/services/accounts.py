"""The account service: servers, registration, login and logout, gift codes, the game gateway, the data patch and
support tickets. Accounts are kept in the state folder with their passwords salted and hashed; tokens, redeemed codes
and tickets last as long as the process."""

import hashlib
import hmac
import json
import os
import re
import secrets
import threading
import time

ACCOUNTS_FILE = 'accounts.json'
NAME = re.compile(r'[A-Za-z0-9_]{6,32}')
# Iterations of PBKDF2-HMAC-SHA256; enough to make a stolen file costly, few enough for tests.
ROUNDS = 60_000
SERVERS = [
    {'id': 1, 'name': '1服', 'group': 'ZU Mobile', 'status': 1, 'has_account': False, 'is_new': False,
     'create_usr_status': 0},
    {'id': 2, 'name': 'Rồng Lửa', 'group': 'ZU Mobile', 'status': 1, 'has_account': False, 'is_new': True,
     'create_usr_status': 0},
    {'id': 3, 'name': 'Nuôi Thú', 'group': 'ZU Mobile', 'status': 2, 'has_account': False, 'is_new': False,
     'create_usr_status': 1},
    {'id': 4, 'name': 'Bảo Kiếm', 'group': 'ZU Mobile', 'status': 3, 'has_account': False, 'is_new': False,
     'create_usr_status': 1},
]
GIFT_CODES = {'KELN2026': {'gold': 500}, 'TANTHU': {'gem': 20}}
DATA_PATCH = {'version': 1, 'texts': {'welcome': 'Chào mừng đến ZU Mobile'}}
CATEGORIES = ('account', 'gameplay', 'payment', 'bug', 'abuse')
STATUS_TEXTS = {'open': 'Đang chờ xử lý', 'waiting_player': 'Chờ bạn phản hồi', 'resolved': 'Đã giải quyết',
                'closed': 'Đã đóng'}
STATUSES = tuple(STATUS_TEXTS)


class Refusal(Exception):
    """A request the service answers with a status and a detail for the player."""

    def __init__(self, status, detail):
        super().__init__(detail)
        self.status, self.detail = status, detail


def utf16_length(text):
    return len(text.encode('utf-16-le')) // 2


def hash_password(password, salt):
    return hashlib.pbkdf2_hmac('sha256', password.encode('utf-8'), salt, ROUNDS).hex()


class Accounts:
    def __init__(self, state, write_atomically):
        self._path = os.path.join(state, ACCOUNTS_FILE)
        self._write = write_atomically
        self._lock = threading.Lock()
        self._accounts = {}
        self._tokens = {}
        self._redeemed = set()
        self._tickets = {}
        if os.path.exists(self._path):
            with open(self._path, encoding='utf-8') as file:
                self._accounts = json.load(file)

    def answer(self, method, path, body):
        """(status, JSON value) for one request."""
        try:
            if path == '/auth/servers' and method == 'GET':
                return 200, {'items': SERVERS}
            if path == '/auth/data-patch' and method == 'GET':
                return 200, DATA_PATCH
            if method != 'POST':
                raise Refusal(404 if method == 'GET' else 405, 'Không có trang này')
            form = self._form(body)
            if path == '/auth/register':
                return 200, self._register(form)
            if path == '/auth/login':
                return 200, self._login(form)
            if path == '/auth/logout':
                with self._lock:
                    self._tokens.pop(self._text(form, 'access_token'), None)
                return 200, {'ok': True}
            if path == '/auth/giftcodes/redeem':
                return 200, self._redeem(form)
            if path == '/game/gateway':
                return 200, {'ok': True, 'echo': form}
            if path == '/auth/tickets/list':
                account = self._account_of(form)
                with self._lock:
                    mine = [ticket for ticket in self._tickets.values() if ticket['owner'] == account]
                return 200, {'items': [self._public(ticket) for ticket in sorted(mine, key=lambda t: -t['updated'])]}
            if path == '/auth/tickets':
                return 200, self._open_ticket(form)
            match = re.fullmatch(r'/auth/tickets/([A-Za-z0-9_-]+)/reply', path)
            if match:
                return 200, self._reply(form, match.group(1))
            raise Refusal(404, 'Không có trang này')
        except Refusal as refusal:
            return refusal.status, {'detail': refusal.detail}

    # The parts of a request

    @staticmethod
    def _form(body):
        try:
            form = json.loads(body.decode('utf-8'))
        except (UnicodeDecodeError, ValueError):
            raise Refusal(400, 'Yêu cầu không hợp lệ') from None
        if not isinstance(form, dict):
            raise Refusal(400, 'Yêu cầu không hợp lệ')
        return form

    @staticmethod
    def _text(form, key):
        value = form.get(key, '')
        if not isinstance(value, str):
            raise Refusal(400, f'"{key}" phải là chuỗi')
        return value

    @staticmethod
    def _integer(form, key):
        value = form.get(key, 0)
        if not isinstance(value, int) or isinstance(value, bool) or not -2**63 <= value < 2**63:
            raise Refusal(400, f'"{key}" phải là số nguyên')
        return value

    def _account_of(self, form):
        with self._lock:
            account = self._tokens.get(self._text(form, 'access_token'))
        if account is None:
            raise Refusal(401, 'Phiên đăng nhập đã hết hạn')
        return account

    # Accounts

    def _register(self, form):
        name, password = self._text(form, 'username'), self._text(form, 'password')
        if not NAME.fullmatch(name):
            raise Refusal(400, 'Tài khoản cần 6–32 ký tự chữ, số hoặc dấu _')
        if not 8 <= utf16_length(password) <= 64:
            raise Refusal(400, 'Mật khẩu cần 8–64 ký tự')
        salt = secrets.token_bytes(16)
        record = {'salt': salt.hex(), 'hash': hash_password(password, salt), 'open_id': secrets.token_hex(8)}
        with self._lock:
            if name in self._accounts:
                raise Refusal(409, 'Tài khoản đã tồn tại')
            self._accounts[name] = record
            self._write(self._path, json.dumps(self._accounts, indent=1).encode())
        return {'ok': True}

    def _login(self, form):
        name, password = self._text(form, 'username'), self._text(form, 'password')
        with self._lock:
            record = self._accounts.get(name)
        # A missing account costs as much as a wrong password, so that timing tells nothing.
        salt = bytes.fromhex(record['salt']) if record else b'\0' * 16
        expected = record['hash'] if record else ''
        if not hmac.compare_digest(hash_password(password, salt), expected) or not record:
            raise Refusal(401, 'Sai tài khoản hoặc mật khẩu')
        token = secrets.token_urlsafe(24)
        with self._lock:
            self._tokens[token] = name
        return {'open_id': record['open_id'], 'access_token': token}

    def _redeem(self, form):
        account = self._account_of(form)
        code = self._text(form, 'code').strip().upper()
        role = self._text(form, 'role_id')
        server = self._integer(form, 'server_id')
        if code not in GIFT_CODES:
            raise Refusal(404, 'Mã quà tặng không tồn tại')
        with self._lock:
            key = (account, role, server, code)
            if key in self._redeemed:
                raise Refusal(409, 'Mã quà tặng đã được dùng')
            self._redeemed.add(key)
        return {'ok': True, 'reward': GIFT_CODES[code]}

    # Tickets

    @staticmethod
    def _public(ticket):
        return {key: ticket[key] for key in ('id', 'title', 'category', 'status', 'status_text', 'updated',
                                             'messages', 'server_id', 'role_id')}

    def _open_ticket(self, form):
        account = self._account_of(form)
        title, body = self._text(form, 'title').strip(), self._text(form, 'body').strip()
        category = self._text(form, 'category')
        server, role = self._integer(form, 'server_id'), self._integer(form, 'role_id')
        if category not in CATEGORIES:
            raise Refusal(400, 'Loại yêu cầu không hợp lệ')
        if not 5 <= utf16_length(title) <= 100:
            raise Refusal(400, 'Tiêu đề cần 5–100 ký tự')
        if not 10 <= utf16_length(body) <= 2000:
            raise Refusal(400, 'Nội dung cần 10–2000 ký tự')
        now = time.time()
        with self._lock:
            number = len(self._tickets) + 1
            ticket_id = f'T{number:06d}'
            self._tickets[ticket_id] = {
                'id': ticket_id, 'owner': account, 'server_id': server, 'role_id': role, 'title': title,
                'category': category, 'status': 'open', 'status_text': 'Đang chờ xử lý', 'updated': now,
                'messages': [{'from': 'player', 'body': body, 'created': now},
                             {'from': 'staff', 'body': 'Chúng tôi đã nhận yêu cầu và sẽ trả lời sớm.',
                              'created': now}]}
        return {'detail': '', 'id': ticket_id}

    def _reply(self, form, ticket_id):
        account = self._account_of(form)
        body = self._text(form, 'body').strip()
        if not 2 <= utf16_length(body) <= 2000:
            raise Refusal(400, 'Nội dung cần 2–2000 ký tự')
        with self._lock:
            ticket = self._tickets.get(ticket_id)
            if ticket is None or ticket['owner'] != account:
                raise Refusal(404, 'Không tìm thấy yêu cầu')
            if ticket['status'] == 'closed':
                raise Refusal(409, 'Yêu cầu đã đóng')
            now = time.time()
            ticket['messages'].append({'from': 'player', 'body': body, 'created': now})
            ticket['status'], ticket['status_text'], ticket['updated'] = 'open', 'Đang chờ xử lý', now
            return self._public(ticket)

    # The staff's side, for the control port

    def tickets(self):
        """Every ticket, oldest first, with its owner."""
        with self._lock:
            return [{**self._public(ticket), 'owner': ticket['owner']} for ticket in self._tickets.values()]

    def answer_as_staff(self, ticket_id, form):
        """(status, JSON value): the staff's message `body` on the ticket, which takes `status` (default
        "waiting_player") and `status_text`."""
        try:
            body = self._text(form, 'body').strip()
            status = self._text(form, 'status') or 'waiting_player'
            if not body or status not in STATUSES:
                raise Refusal(400, 'an answer needs a "body" and a known "status"')
            status_text = self._text(form, 'status_text') or STATUS_TEXTS[status]
            with self._lock:
                ticket = self._tickets.get(ticket_id)
                if ticket is None:
                    raise Refusal(404, 'no such ticket')
                now = time.time()
                ticket['messages'].append({'from': 'staff', 'body': body, 'created': now})
                ticket['status'], ticket['status_text'], ticket['updated'] = status, status_text, now
                return 200, self._public(ticket)
        except Refusal as refusal:
            return refusal.status, {'detail': refusal.detail}
