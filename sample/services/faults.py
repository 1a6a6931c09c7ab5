"""The fault plan: which requests the services spoil, and how.

A plan is a JSON list of rules, tried in order; the first that matches a request and has uses left applies:

    [{"path": "/android/res/*/bundle.ver", "fault": "cut", "times": 1},
     {"service": "bucket", "path": "*.bytes", "fault": "stall", "seconds": 20, "times": "always"}]

- "path": a shell-style pattern matched against the whole request path, without its query.
- "service": "config", "site", "bucket" or "collector"; any service when absent.
- "fault": "cut" (the head and half the body, then the connection closes), "stall" (nothing is sent for
  "seconds", 60 by default, then the connection closes), "corrupt" (the whole reply with one byte of the body
  inverted) or "refuse" (the status "status", 503 by default, with no content).
- "times": how many requests the rule spoils, a positive integer or "always"; 1 when absent.
"""

import fnmatch
import threading

FAULTS = ('cut', 'stall', 'corrupt', 'refuse')
SERVICES = ('config', 'site', 'bucket', 'collector', 'account')


class PlanError(ValueError):
    pass


def _rule(index, raw):
    where = f'rule {index}'
    if not isinstance(raw, dict):
        raise PlanError(f'{where} is not an object')
    unknown = set(raw) - {'path', 'service', 'fault', 'times', 'seconds', 'status'}
    if unknown:
        raise PlanError(f'{where} has unknown keys: {", ".join(sorted(unknown))}')
    path = raw.get('path')
    if not isinstance(path, str) or not path:
        raise PlanError(f'{where} needs a "path" pattern')
    service = raw.get('service')
    if service is not None and service not in SERVICES:
        raise PlanError(f'{where}: "service" must be one of {", ".join(SERVICES)}')
    fault = raw.get('fault')
    if fault not in FAULTS:
        raise PlanError(f'{where}: "fault" must be one of {", ".join(FAULTS)}')
    times = raw.get('times', 1)
    if times != 'always' and (type(times) is not int or times < 1):
        raise PlanError(f'{where}: "times" must be a positive integer or "always"')
    seconds = raw.get('seconds', 60)
    if type(seconds) not in (int, float) or not 0 <= seconds <= 3600:
        raise PlanError(f'{where}: "seconds" must be a number from 0 to 3600')
    status = raw.get('status', 503)
    if type(status) is not int or not 400 <= status <= 599:
        raise PlanError(f'{where}: "status" must be an error status from 400 to 599')
    return {'path': path, 'service': service, 'fault': fault, 'times': times, 'seconds': seconds, 'status': status}


def parse(raw):
    """Checks a decoded plan and returns its rules in a standard form. Raises PlanError naming the first fault."""
    if not isinstance(raw, list):
        raise PlanError('a fault plan is a list of rules')
    return [_rule(index, rule) for index, rule in enumerate(raw)]


class Plan:
    """The plan in force. Any thread."""

    def __init__(self, rules=()):
        self._lock = threading.Lock()
        self._rules = list(rules)

    def replace(self, rules):
        with self._lock:
            self._rules = list(rules)

    def rules(self):
        with self._lock:
            return [dict(rule) for rule in self._rules]

    def take(self, service, path):
        """The rule that spoils this request, with one use counted, or None."""
        with self._lock:
            for rule in self._rules:
                if rule['service'] not in (None, service) or not fnmatch.fnmatchcase(path, rule['path']):
                    continue
                if rule['times'] != 'always':
                    rule['times'] -= 1
                    if rule['times'] == 0:
                        self._rules.remove(rule)
                return dict(rule)
        return None
