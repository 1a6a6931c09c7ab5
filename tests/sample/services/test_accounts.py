"""The account service, reached as the client reaches it: JSON over TLS, by the host name of the page's AccountURL."""

import http.client
import json
import os
import unittest

from test_services import Running


class Accounts(Running):
    def call(self, route, form=None, method=None, raw=None):
        connection = http.client.HTTPSConnection('localhost', self.state['ports']['account'], context=self.tls,
                                                 timeout=10)
        try:
            body = raw if raw is not None else (json.dumps(form).encode() if form is not None else None)
            connection.request(method or ('POST' if body is not None else 'GET'), route, body=body,
                               headers={'Content-Type': 'application/json'})
            reply = connection.getresponse()
            return reply.status, json.loads(reply.read())
        finally:
            connection.close()

    def login(self, name, password='mật khẩu 1'):
        self.assertEqual(self.call('/auth/register', {'username': name, 'password': password})[0], 200)
        status, reply = self.call('/auth/login', {'username': name, 'password': password})
        self.assertEqual(status, 200, reply)
        return reply['access_token']

    def test_the_page_names_the_service_by_a_host_name(self):
        connection = http.client.HTTPSConnection('127.0.0.1', self.state['ports']['config'], context=self.tls)
        connection.request('GET', '/config.json')
        page = json.loads(connection.getresponse().read())
        connection.close()
        self.assertEqual(page['AccountURL'], f'https://localhost:{self.state["ports"]["account"]}')

    def test_lists_servers_of_every_status(self):
        status, reply = self.call('/auth/servers')
        self.assertEqual(status, 200)
        self.assertEqual({server['status'] for server in reply['items']}, {1, 2, 3})
        self.assertIn('1服', [server['name'] for server in reply['items']])

    def test_registers_logs_in_and_out_and_keeps_only_a_salted_hash(self):
        token = self.login('player_one')
        self.assertEqual(self.call('/auth/register', {'username': 'player_one', 'password': 'x' * 8}),
                         (409, {'detail': 'Tài khoản đã tồn tại'}))
        self.assertEqual(self.call('/auth/login', {'username': 'player_one', 'password': 'wrong pass'})[0], 401)
        self.assertEqual(self.call('/auth/login', {'username': 'nobody_here', 'password': 'mật khẩu 1'})[0], 401)
        with open(os.path.join(self.folder.name, 'state', 'accounts.json'), encoding='utf-8') as file:
            stored = file.read()
        self.assertNotIn('mật khẩu', stored)
        self.assertNotIn(json.dumps('mật khẩu 1')[1:-1], stored)
        self.assertEqual(len(json.loads(stored)['player_one']['salt']), 32)
        self.assertEqual(self.call('/auth/tickets/list', {'access_token': token}), (200, {'items': []}))
        self.assertEqual(self.call('/auth/logout', {'access_token': token})[0], 200)
        self.assertEqual(self.call('/auth/tickets/list', {'access_token': token})[0], 401)

    def test_refuses_bad_names_passwords_and_bodies(self):
        for form in ({'username': 'short', 'password': 'x' * 8}, {'username': 'has-hyphen', 'password': 'x' * 8},
                     {'username': 'a' * 33, 'password': 'x' * 8}, {'username': 'good_name', 'password': 'x' * 7},
                     {'username': 'good_name', 'password': '😀' * 33}, {'username': 5, 'password': 'x' * 8}):
            status, reply = self.call('/auth/register', form)
            self.assertEqual(status, 400, form)
            self.assertTrue(reply['detail'])
        for raw in (b'', b'[1]', b'{', b'\xff'):
            self.assertEqual(self.call('/auth/login', raw=raw)[0], 400, raw)
        self.assertEqual(self.call('/auth/servers', method='POST', raw=b'{}')[0], 404)

    def test_a_gift_code_is_redeemed_once_per_role(self):
        token = self.login('gift_taker')
        form = {'access_token': token, 'code': 'keln2026', 'role_id': '9007199254740993', 'server_id': 1}
        self.assertEqual(self.call('/auth/giftcodes/redeem', form), (200, {'ok': True, 'reward': {'gold': 500}}))
        self.assertEqual(self.call('/auth/giftcodes/redeem', form)[0], 409)
        self.assertEqual(self.call('/auth/giftcodes/redeem', {**form, 'code': 'NOPE'})[0], 404)
        self.assertEqual(self.call('/auth/giftcodes/redeem', {**form, 'access_token': ''})[0], 401)

    def test_the_gateway_and_the_data_patch(self):
        self.assertEqual(self.call('/game/gateway', {'op': 'ping'}), (200, {'ok': True, 'echo': {'op': 'ping'}}))
        status, patch = self.call('/auth/data-patch')
        self.assertEqual(status, 200)
        self.assertIn('version', patch)

    def test_a_ticket_keeps_a_role_id_past_double_precision_and_takes_replies(self):
        token = self.login('ticket_user')
        role = 2**53 + 1
        status, reply = self.call('/auth/tickets', {'access_token': token, 'server_id': 2, 'role_id': role,
                                                    'category': 'gameplay', 'title': 'Lỗi nhiệm vụ',
                                                    'body': 'Nhiệm vụ không hoàn thành được.'})
        self.assertEqual(status, 200, reply)
        ticket_id = reply['id']
        status, listed = self.call('/auth/tickets/list', {'access_token': token})
        self.assertEqual([(ticket['id'], ticket['role_id']) for ticket in listed['items']], [(ticket_id, role)])
        status, updated = self.call(f'/auth/tickets/{ticket_id}/reply', {'access_token': token, 'body': 'Cảm ơn'})
        self.assertEqual(status, 200)
        self.assertEqual(updated['messages'][-1], {**updated['messages'][-1], 'from': 'player', 'body': 'Cảm ơn'})
        self.assertEqual(self.call(f'/auth/tickets/{ticket_id}/reply', {'access_token': token, 'body': 'x'})[0], 400)
        other = self.login('other_user')
        self.assertEqual(self.call(f'/auth/tickets/{ticket_id}/reply', {'access_token': other, 'body': 'xy'})[0], 404)
        self.assertEqual(self.call('/auth/tickets/list', {'access_token': other}), (200, {'items': []}))
        for bad in ({'role_id': 2**63}, {'role_id': 1.5}, {'role_id': '1'}, {'category': 'other'},
                    {'title': 'bốn '}, {'body': 'ngắn'}):
            form = {'access_token': token, 'server_id': 2, 'role_id': role, 'category': 'bug', 'title': 'Tiêu đề',
                    'body': 'Nội dung đủ dài để gửi.', **bad}
            self.assertEqual(self.call('/auth/tickets', form)[0], 400, bad)
        for route in ('/auth/tickets/../servers/reply', '/auth/tickets/a%2Fb/reply'):
            self.assertEqual(self.call(route, {'access_token': token, 'body': 'xy'})[0], 404, route)

    def test_the_staff_answers_on_the_control_port_and_a_closed_ticket_takes_no_reply(self):
        token = self.login('staff_asker')
        role = 2**53 + 1
        ticket_id = self.call('/auth/tickets', {'access_token': token, 'server_id': 1, 'role_id': role,
                                                'category': 'payment', 'title': 'Nạp tiền lỗi',
                                                'body': 'Đã nạp nhưng chưa nhận.'})[1]['id']
        status, answered = self.control(f'/tickets/{ticket_id}/answer', json.dumps({'body': 'Đã hoàn tiền'}).encode())
        self.assertEqual(status, 200, answered)
        self.assertEqual((answered['status'], answered['status_text']), ('waiting_player', 'Chờ bạn phản hồi'))
        listed = self.call('/auth/tickets/list', {'access_token': token})[1]['items']
        mine = next(ticket for ticket in listed if ticket['id'] == ticket_id)
        self.assertEqual((mine['messages'][-1]['from'], mine['messages'][-1]['body']), ('staff', 'Đã hoàn tiền'))
        everything = self.control('/tickets')[1]
        self.assertIn({'id': ticket_id, 'owner': 'staff_asker', 'role_id': role},
                      [{key: ticket[key] for key in ('id', 'owner', 'role_id')} for ticket in everything])
        for route, body in ((f'/tickets/{ticket_id}/answer', b'{}'), (f'/tickets/{ticket_id}/answer', b'[1]'),
                            (f'/tickets/{ticket_id}/answer', b'{"body": "x", "status": "lost"}'),
                            ('/tickets/T999999/answer', b'{"body": "x"}')):
            self.assertIn(self.control(route, body)[0], (400, 404), body)
        self.control(f'/tickets/{ticket_id}/answer', json.dumps({'body': 'Đóng', 'status': 'closed'}).encode())
        self.assertEqual(self.call(f'/auth/tickets/{ticket_id}/reply', {'access_token': token, 'body': 'Còn nữa'}),
                         (409, {'detail': 'Yêu cầu đã đóng'}))

if __name__ == '__main__':
    unittest.main()
