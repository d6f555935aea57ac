#!/usr/bin/env python3
"""A small web server on loopback for the newsletter check's tests.

Prints the port it listens on as its first line, then serves until stdin is closed or it is
killed. Paths: /ok (200), /missing (404), /redirect (302 to /ok), /redirect-missing (302 to
/missing), /slow (answers after 3 seconds), /head-refused (405 to HEAD, 200 to GET),
/pics/<name> (200 for names starting with "ok", else 404), /no-location (300 without a place to
go), /server-error (500), /drip (announces 100 bytes and sends one every half second).
With --cert and --key, a connection that opens with a TLS handshake is answered over https on
the same port, so that an http address also "has" https.
"""
import argparse
import http.server
import socket
import ssl
import sys
import threading
import time


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def answer(self, status, body=b"hello\n", headers=None):
        self.send_response(status)
        for key, value in (headers or {}).items():
            self.send_header(key, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def route(self):
        path = self.path.split("?")[0]
        if path == "/ok":
            return self.answer(200)
        if path == "/missing":
            return self.answer(404)
        if path == "/redirect":
            return self.answer(302, headers={"Location": "/ok"})
        if path == "/redirect-missing":
            return self.answer(302, headers={"Location": "/missing"})
        if path == "/slow":
            time.sleep(3)
            return self.answer(200)
        if path == "/head-refused":
            return self.answer(405 if self.command == "HEAD" else 200)
        if path == "/no-location":
            return self.answer(300)
        if path == "/server-error":
            return self.answer(500)
        if path == "/drip":
            self.send_response(200)
            self.send_header("Content-Length", "100")
            self.end_headers()
            try:
                for _ in range(100):
                    self.wfile.write(b"x")
                    self.wfile.flush()
                    time.sleep(0.5)
            except OSError:
                pass
            return None
        if path.startswith("/pics/"):
            return self.answer(200 if path[6:].startswith("ok") else 404)
        return self.answer(404)

    do_GET = route
    do_HEAD = route

    def log_message(self, *args):
        pass


class Server(http.server.ThreadingHTTPServer):
    daemon_threads = True
    tls = None

    def finish_request(self, request, client_address):
        if self.tls is not None:
            try:
                first = request.recv(1, socket.MSG_PEEK)
            except OSError:
                return
            if first == b"\x16":  # a TLS handshake record
                try:
                    request = self.tls.wrap_socket(request, server_side=True)
                except (ssl.SSLError, OSError):
                    return  # the client refused our certificate
        super().finish_request(request, client_address)


parser = argparse.ArgumentParser()
parser.add_argument("--cert")
parser.add_argument("--key")
args = parser.parse_args()
server = Server(("127.0.0.1", 0), Handler)
if args.cert:
    server.tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    server.tls.load_cert_chain(args.cert, args.key)
print(server.server_address[1], flush=True)
threading.Thread(target=server.serve_forever, daemon=True).start()
sys.stdin.read()
