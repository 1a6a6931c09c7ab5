"""The services' self-signed certificate: made with openssl on first use in the state folder, reused afterwards."""

import hashlib
import os
import ssl
import subprocess
import tempfile

# The names the client reaches the services by. The collector needs a host name; the bucket an IP literal.
NAMES = 'IP:127.0.0.1,DNS:localhost'


def ensure(folder):
    """Returns the paths of the certificate and its key in `folder`, making them when either is missing."""
    certificate = os.path.join(folder, 'certificate.pem')
    key = os.path.join(folder, 'key.pem')
    if os.path.isfile(certificate) and os.path.isfile(key):
        return certificate, key
    os.makedirs(folder, exist_ok=True)
    with tempfile.TemporaryDirectory(dir=folder) as scratch:
        new_certificate = os.path.join(scratch, 'certificate.pem')
        new_key = os.path.join(scratch, 'key.pem')
        subprocess.run(['openssl', 'req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1',
                        '-nodes', '-days', '3650', '-subj', '/CN=localhost', '-addext', f'subjectAltName={NAMES}',
                        '-keyout', new_key, '-out', new_certificate],
                       check=True, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        os.chmod(new_key, 0o600)
        # The key first: a certificate beside a key that is not its own would never load.
        os.replace(new_key, key)
        os.replace(new_certificate, certificate)
    return certificate, key


def sha256(certificate):
    """The SHA-256 digest of the whole certificate in DER, as lower-case hex digits."""
    with open(certificate, encoding='ascii') as file:
        return hashlib.sha256(ssl.PEM_cert_to_DER_cert(file.read())).hexdigest()


def server_context(certificate, key):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.minimum_version = ssl.TLSVersion.TLSv1_2
    context.load_cert_chain(certificate, key)
    return context
