#!/usr/bin/env python3
"""A mail server on loopback for the list-send tests: Python's aiosmtpd.

Prints its port on the first line and runs until its standard input closes. Every message it
accepts is written to --out as NNNNNN.eml (the envelope recipient on the first line of
received.log, one line per message) before the 250 goes back, so a message the client saw
accepted is always on disk.

  --cert FILE --key FILE   STARTTLS offered and required before anything else
  --auth USER:PASSWORD     login required (after STARTTLS when there is a certificate)
  --tempfail ADDR,...      the first RCPT of these addresses gets "451 4.3.0 try again later"
  --reject ADDR,...        every RCPT of these addresses gets "550 5.1.1 no such user"
  --drop-in-data ADDR,...  the first DATA for these addresses is cut off after a few lines
  --slow SECONDS           each DATA waits this long before its reply
  --slow-noop SECONDS      each NOOP waits this long before its reply (a connection test)
  --discard                only the recipients are logged, the messages are not kept (benchmarks)
  --limit-after N          on every connection, messages after the N-th get
                           "421 4.7.0 too many messages, slow down" and the connection is closed
"""
import argparse
import asyncio
import logging
import os
import ssl
import sys
import threading
import warnings

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def parse_args():
    p = argparse.ArgumentParser()
    p.add_argument("--out", required=True)
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--auth")
    p.add_argument("--tempfail", default="")
    p.add_argument("--reject", default="")
    p.add_argument("--drop-in-data", default="")
    p.add_argument("--slow", type=float, default=0.0)
    p.add_argument("--slow-noop", type=float, default=0.0)
    p.add_argument("--discard", action="store_true")
    p.add_argument("--limit-after", type=int, default=0)
    return p.parse_args()


class Recorder:
    def __init__(self, args):
        self.out = args.out
        self.slow = args.slow
        self.slow_noop = args.slow_noop
        self.discard = args.discard
        self.tempfail = set(a.lower() for a in args.tempfail.split(",") if a)
        self.reject = set(a.lower() for a in args.reject.split(",") if a)
        self.count = len([n for n in os.listdir(self.out) if n.endswith(".eml")])
        self.log = open(os.path.join(self.out, "received.log"), "a", buffering=1)

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.reject:
            return "550 5.1.1 no such user"
        if address.lower() in self.tempfail:
            self.tempfail.discard(address.lower())
            return "451 4.3.0 try again later"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_NOOP(self, server, session, envelope, arg):
        if self.slow_noop:
            await asyncio.sleep(self.slow_noop)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if self.slow:
            await asyncio.sleep(self.slow)
        self.count += 1
        if not self.discard:
            with open(os.path.join(self.out, "%06d.eml" % self.count), "wb") as f:
                f.write(envelope.content)
        self.log.write(",".join(envelope.rcpt_tos) + "\n")
        return "250 2.0.0 Ok: queued as %06d" % self.count


class FaultySMTP(SMTP):
    """Cuts the connection inside DATA for chosen recipients, and closes busy connections."""

    drop = set()
    limit_after = 0

    def __init__(self, *a, **kw):
        super().__init__(*a, **kw)
        self.messages = 0

    async def smtp_DATA(self, arg):
        rcpts = [r.lower() for r in (self.envelope.rcpt_tos or [])]
        if any(r in FaultySMTP.drop for r in rcpts):
            for r in rcpts:
                FaultySMTP.drop.discard(r)
            await self.push("354 End data with <CR><LF>.<CR><LF>")
            for _ in range(3):
                await self._reader.readuntil(b"\r\n")
            self.transport.close()
            return
        if FaultySMTP.limit_after and self.messages >= FaultySMTP.limit_after and rcpts:
            await self.push("421 4.7.0 too many messages, slow down")
            self.transport.close()
            return
        self.messages += 1
        await super().smtp_DATA(arg)


def main():
    args = parse_args()
    # The faults it injects on purpose are no news.
    warnings.filterwarnings("ignore", category=DeprecationWarning)
    logging.getLogger("mail.log").setLevel(logging.CRITICAL)
    os.makedirs(args.out, exist_ok=True)
    FaultySMTP.drop = set(a.lower() for a in args.drop_in_data.split(",") if a)
    FaultySMTP.limit_after = args.limit_after
    handler = Recorder(args)
    context = None
    if args.cert:
        context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        context.load_cert_chain(args.cert, args.key)
    user, password = (args.auth.split(":", 1) + [""])[:2] if args.auth else (None, None)

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = isinstance(auth_data, LoginPassword) and auth_data.login.decode() == user \
            and auth_data.password.decode() == password
        return AuthResult(success=ok, handled=False)

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)

    def factory():
        return FaultySMTP(handler, hostname="localhost", tls_context=context, require_starttls=bool(context),
                          authenticator=authenticator if user else None, auth_required=bool(user),
                          auth_require_tls=bool(context), loop=loop)

    server = loop.run_until_complete(loop.create_server(factory, host="127.0.0.1", port=0))
    print(server.sockets[0].getsockname()[1], flush=True)

    def wait_for_stdin():
        sys.stdin.read()
        loop.call_soon_threadsafe(loop.stop)

    threading.Thread(target=wait_for_stdin, daemon=True).start()
    loop.run_forever()


if __name__ == "__main__":
    main()
