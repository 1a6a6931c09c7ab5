"""Loopback stand-ins for the operator's servers: run `python3 -m sample.services --help` from the project's root."""
