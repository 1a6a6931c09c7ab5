"""Object-storage request signing: what the bucket checks on every GET.

A request carries `Authorization: OSS <key id>:<signature>`, where the signature is the Base64 of
HMAC-SHA1(secret, "GET\n\n\n" + Date + "\n" + resource) and the resource is "/" + bucket + "/" + key, the key
unescaped. The Date header must be an RFC 1123 date within 15 minutes of now.
"""

import base64
import email.utils
import hmac
import time

# How far the Date header may be from the server's clock, in seconds.
ALLOWED_SKEW = 900


def signature(secret, date, resource):
    mac = hmac.digest(secret.encode(), f'GET\n\n\n{date}\n{resource}'.encode(), 'sha1')
    return base64.b64encode(mac).decode()


def date_is_fresh(date, now=None):
    try:
        moment = email.utils.parsedate_to_datetime(date).timestamp()
    except (TypeError, ValueError, IndexError):
        return False
    now = time.time() if now is None else now
    return abs(moment - now) < ALLOWED_SKEW and date == email.utils.formatdate(moment, usegmt=True)


def is_signed(authorization, date, resource, secrets, now=None):
    """Whether `authorization` signs a GET of `resource` at `date` with one of `secrets` (key id to secret)."""
    if not authorization or not date or not authorization.startswith('OSS '):
        return False
    key_id, _, given = authorization[4:].partition(':')
    secret = secrets.get(key_id)
    if secret is None or not date_is_fresh(date, now):
        return False
    return hmac.compare_digest(given.encode(), signature(secret, date, resource).encode())
