#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# A throw-away FTPS server on loopback for the update tests: explicit TLS
# required on the control and the data connection, anonymous read-only.
# Usage: ftps_server.py ROOT CERT KEY [plain]; prints the port on the first
# line. With "plain" it speaks FTP without TLS, for the test that refuses it.
import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer
from OpenSSL import SSL

root, cert, key = sys.argv[1:4]
auth = DummyAuthorizer()
auth.add_anonymous(root, perm="elr")
handler = TLS_FTPHandler
handler.certfile = cert
handler.keyfile = key
handler.authorizer = auth
handler.tls_control_required = True
handler.tls_data_required = True
# Clients resume the control connection's TLS session on the data
# connection; OpenSSL refuses that without a session id context.
ctx = SSL.Context(SSL.TLS_SERVER_METHOD)
ctx.use_certificate_chain_file(cert)
ctx.use_privatekey_file(key)
ctx.set_session_id(b"tafelschmiede-test")
handler.ssl_context = ctx


class DTPHandler(TLS_DTPHandler):
    # Clients (libcurl) start the data connection's TLS handshake before
    # they send LIST or RETR; pyftpdlib would take those bytes for a hang-up.
    def readable(self):
        return self._ssl_accepting or super().readable()


handler.dtp_handler = DTPHandler
handler.passive_ports = None
if sys.argv[4:] == ["plain"]:
    handler = FTPHandler
    handler.authorizer = auth
server = FTPServer(("127.0.0.1", 0), handler)
print(server.socket.getsockname()[1], flush=True)
server.serve_forever()
