"""Starts the services and keeps them up until SIGINT or SIGTERM."""

import argparse
import json
import os
import signal
import sys
import threading

from . import faults, server

HERE = os.path.dirname(os.path.abspath(__file__))


def arguments():
    parser = argparse.ArgumentParser(prog='python3 -m sample.services', description=__doc__)
    parser.add_argument('--site', required=True, help='the resource site folder (version.ver and android/res/...)')
    parser.add_argument('--state', default='build/services',
                        help='folder for the certificate, the state file and the reports (default: %(default)s)')
    parser.add_argument('--settings', default=os.path.join(HERE, 'settings.json'),
                        help='JSON file of development values: bucket, accessKeyId, accessKeySecret, configPage, lang')
    parser.add_argument('--bucket', help='overrides the setting')
    parser.add_argument('--key-id', help='overrides the setting accessKeyId')
    parser.add_argument('--secret', help='overrides the setting accessKeySecret')
    parser.add_argument('--faults', help='a JSON file holding the fault plan to start with')
    parser.add_argument('--no-storage', action='store_true',
                        help='leave "oss" out of the configuration page, so the client reads the site over https')
    parser.add_argument('--verbose', action='store_true', help='log every request to standard error')
    return parser.parse_args()


def main():
    options = arguments()
    try:
        settings = server.load_settings(options.settings)
        for key, value in (('bucket', options.bucket), ('accessKeyId', options.key_id),
                           ('accessKeySecret', options.secret)):
            if value:
                settings[key] = value
        plan = []
        if options.faults:
            with open(options.faults, encoding='utf-8') as file:
                plan = faults.parse(json.load(file))
        if not os.path.isdir(options.site):
            raise ValueError(f'the site folder {options.site} does not exist')
    except (OSError, ValueError) as error:
        print(f'services: {error}', file=sys.stderr)
        return 2

    done = threading.Event()
    for number in (signal.SIGINT, signal.SIGTERM):
        signal.signal(number, lambda *_: done.set())
    services = server.Services(options.state, options.site, settings, plan, not options.no_storage,
                               options.verbose).start()
    print(f'services: ready; see {os.path.join(services.state, server.STATE_FILE)}', file=sys.stderr, flush=True)
    try:
        done.wait()
    finally:
        services.stop()
    return 0


sys.exit(main())
