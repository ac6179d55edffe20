#!/usr/bin/env python3
"""A loopback HTTPS server for the launcher's tests.

usage: https_server.py ROOT CERTIFICATE KEY

Serves the files under ROOT on 127.0.0.1 at a free port, which it prints as its first line. A
file NAME.cut beside NAME makes the answer for NAME short: the length of NAME is announced, the
bytes of NAME.cut are sent and the connection is closed, as a download that breaks off.
"""

import http.server
import os
import ssl
import sys


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def do_GET(self):
        root = self.server.root
        path = os.path.normpath(os.path.join(root, self.path.lstrip("/")))
        if not path.startswith(root + os.sep) or not os.path.isfile(path):
            self.send_error(404)
            return
        with open(path, "rb") as f:
            body = f.read()
        cut = path + ".cut"
        sent = body
        if os.path.isfile(cut):
            with open(cut, "rb") as f:
                sent = f.read()
        self.send_response(200)
        self.send_header("Content-Type", "application/octet-stream")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Connection", "close")
        self.end_headers()
        self.wfile.write(sent)
        self.wfile.flush()
        self.close_connection = True


def main():
    root, certificate, key = sys.argv[1:4]
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.root = os.path.realpath(root)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(certificate, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


main()
