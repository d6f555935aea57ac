#!/usr/bin/env python3
"""A small web server for the picture-address tests: serves one folder on a free loopback
port and prints the port as its first line. With --no-head it answers HEAD with 405, as
some web hosts do, so that the GET fallback is exercised."""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    refuse_head = False

    def do_HEAD(self):
        if self.refuse_head:
            self.send_error(405)
            return
        super().do_HEAD()

    def log_message(self, *args):
        pass


def main():
    folder = sys.argv[1]
    Handler.refuse_head = "--no-head" in sys.argv
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Handler, directory=folder))
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
