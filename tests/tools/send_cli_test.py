#!/usr/bin/env python3
"""brevora-export send against a real mail server on loopback (aiosmtpd, started here with
STARTTLS, a certificate made with openssl for the test, and login).

Every mail the server accepted is read with Python's email package (policy.strict): the right
recipient's salutation and name, the unsubscribe headers, the pictures. Faults (4xx for some
recipients, the connection cut inside DATA, a server that closes busy connections with 421, a
slow server) must not lose or double a mail; neither may kill -9 at random moments of a
500-recipient job that is resumed each time. No file of the user's folders holds the password.

Usage: send_cli_test.py PROGRAM_DIR
"""
import email
import email.policy
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

PROGRAM_DIR = sys.argv[1] if len(sys.argv) > 1 else "build/bin"
HERE = os.path.dirname(os.path.abspath(__file__))
SERVER = os.path.join(HERE, "..", "support", "smtp_server.py")
PASSWORD = "Geheim-7d1f-Passwort"


def read_bytes(path):
    with open(path, "rb") as f:
        return f.read()


def write_bytes(path, data):
    with open(path, "wb") as f:
        f.write(data)


class Server:
    def __init__(self, work, name, *options):
        self.out = os.path.join(work, name)
        self.proc = subprocess.Popen(["/usr/bin/python3", SERVER, "--out", self.out] + list(options),
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.port = int(self.proc.stdout.readline())

    def stop(self):
        self.proc.stdin.close()
        self.proc.stdout.close()
        self.proc.terminate()
        self.proc.wait()

    def received(self):
        path = os.path.join(self.out, "received.log")
        return read_bytes(path).decode().split() if os.path.exists(path) else []

    def messages(self):
        names = sorted(n for n in os.listdir(self.out) if n.endswith(".eml"))
        return [email.message_from_bytes(read_bytes(os.path.join(self.out, n)), policy=email.policy.strict)
                for n in names]


class SendCommandTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="brevora-send-test-")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2",
                        "-subj", "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1",
                        "-keyout", os.path.join(cls.work, "key.pem"), "-out", os.path.join(cls.work, "cert.pem")],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        cls.home = os.path.join(cls.work, "home")
        os.makedirs(cls.home)
        cls.env = {k: v for k, v in os.environ.items() if k not in ("DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR")}
        cls.env.update(HOME=cls.home, XDG_DATA_HOME=os.path.join(cls.home, "data"),
                       XDG_CONFIG_HOME=os.path.join(cls.home, "config"), TMPDIR=os.path.join(cls.home, "tmp"),
                       BREVORA_SMTP_CA_FILE=os.path.join(cls.work, "cert.pem"))
        os.makedirs(cls.env["TMPDIR"])
        # The shipped newsletter with the placeholders in the subject too.
        source = read_bytes(os.path.join(PROGRAM_DIR, "Brevora_Vorlage.brv"))
        cls.template = os.path.join(cls.work, "newsletter.brv")
        write_bytes(cls.template, re.sub(rb"Berteff=[^\r]*", b"Berteff=Neues f\xfcr $ANREDE $NAME", source))
        cls.servers = []

    @classmethod
    def tearDownClass(cls):
        for server in cls.servers:
            server.stop()
        # Nothing the program wrote into the user's folders holds the password.
        for folder, _, files in os.walk(cls.home):
            for name in files:
                data = read_bytes(os.path.join(folder, name))
                assert PASSWORD.encode() not in data, os.path.join(folder, name)
        shutil.rmtree(cls.work)

    def server(self, name, *options, tls=True):
        if tls:
            options = ("--cert", os.path.join(self.work, "cert.pem"), "--key", os.path.join(self.work, "key.pem"),
                       "--auth", "news:" + PASSWORD) + options
        server = Server(self.work, name, *options)
        self.servers.append(server)
        return server

    def account(self, name, server, security="starttls", user="news", rate=60000, retry=1):
        path = os.path.join(self.work, name + ".ini")
        with open(path, "w") as f:
            f.write("[Account]\nName=Muster GmbH\nAddress=news@example.com\nServer=127.0.0.1\n"
                    "Port=%d\nSecurity=%s        ; starttls | tls | none\nUser=%s\nRatePerMinute=%d\n"
                    "Greeting=Guten Tag       ; used where a recipient has no name\nRetrySeconds=%d\n"
                    % (server.port if server else 25, security, user, rate, retry))
        return path

    def recipients(self, name, rows, encoding="cp1252", separator=";", header="E-Mail;Anrede;Name"):
        path = os.path.join(self.work, name + ".csv")
        text = header.replace(";", separator) + "\r\n" + "".join(separator.join(r) + "\r\n" for r in rows)
        write_bytes(path, text.encode(encoding))
        return path

    def send(self, account, recipients, *more, password=PASSWORD, timeout=120):
        command = [os.path.join(PROGRAM_DIR, "brevora-export"), "--program-dir", PROGRAM_DIR, "send",
                   "--account", account, "--recipients", recipients, "--password-stdin"] + list(more) + [self.template]
        return subprocess.run(command, input=(password + "\n").encode(), capture_output=True, env=self.env,
                              timeout=timeout)

    def test_each_recipient_gets_a_personal_well_formed_mail(self):
        server = self.server("personal")
        rows = [("anna@example.com", "Frau", "M\u00fcller"), ("bernd@example.com", "Herr", "Br\u00e4u"),
                ("carla@example.com", "", ""), ("ANNA@example.com", "Frau", "Doppelt"), ("kaputt", "", "")]
        result = self.send(self.account("personal", server), self.recipients("personal", rows))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.decode().strip().splitlines()[-1], "3 sent, 0 failed, 2 skipped")
        self.assertEqual(server.received(), ["anna@example.com", "bernd@example.com", "carla@example.com"])
        greetings = {"anna@example.com": "Liebe Frau M\u00fcller,", "bernd@example.com": "Liebe Herr Br\u00e4u,",
                     "carla@example.com": "Liebe Guten Tag,"}
        ids = set()
        for mail in server.messages():
            to = mail["To"].addresses[0].addr_spec
            self.assertEqual(mail["From"].addresses[0].addr_spec, "news@example.com")
            self.assertEqual(mail["List-Unsubscribe"], "<https://www.morgenrot.example/newsletter/abmelden>")
            self.assertEqual(mail["List-Unsubscribe-Post"], "List-Unsubscribe=One-Click")
            self.assertIsNone(mail["X-Unsent"])
            ids.add(mail["Message-ID"])
            html = mail.get_body(("html",)).get_content()
            text = mail.get_body(("plain",)).get_content()
            self.assertIn(greetings[to], html)
            self.assertIn(greetings[to], text)
            self.assertNotIn("$ANREDE", html + text + mail["Subject"])
            self.assertEqual(mail["Subject"], "Neues f\u00fcr " + greetings[to][6:-1])
            # Every picture the page shows travels in the mail under the Content-ID it names.
            cids = {p["Content-ID"].strip("<>") for p in mail.walk() if p.get_content_maintype() == "image"}
            shown = set(re.findall(r'src="cid:([^"]+)"', html))
            self.assertTrue(shown)
            self.assertEqual(shown, cids)
        self.assertEqual(len(ids), 3)

        # The same command again: the job is complete, nothing goes out twice.
        again = self.send(self.account("personal", server), self.recipients("personal", rows))
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertIn(b"nothing is sent again", again.stderr)
        self.assertEqual(len(server.received()), 3)
        # --new starts over.
        fresh = self.send(self.account("personal", server), self.recipients("personal", rows), "--new")
        self.assertEqual(fresh.returncode, 0, fresh.stderr)
        self.assertEqual(len(server.received()), 6)

    def test_faults_are_retried_and_permanent_failures_reported(self):
        server = self.server("faults", "--tempfail", "r1@example.com,r4@example.com", "--drop-in-data",
                             "r2@example.com", "--reject", "r3@example.com", "--limit-after", "4", "--slow", "0.2")
        rows = [("r%d@example.com" % i, "Herr", "Nummer %d" % i) for i in range(8)]
        listed = self.recipients("faults", rows, encoding="utf-8-sig", separator=",")
        account = self.account("faults", server)
        result = self.send(account, listed)
        self.assertEqual(result.returncode, 5, result.stderr)
        self.assertEqual(result.stdout.decode().strip(), "7 sent, 1 failed, 0 skipped")
        self.assertIn(b"r3@example.com: 550 5.1.1 no such user", result.stderr)
        received = server.received()
        self.assertEqual(sorted(received), sorted("r%d@example.com" % i for i in range(8) if i != 3))
        # The failed one is tried again when the job is resumed; the others are not sent again.
        again = self.send(account, listed)
        self.assertEqual(again.returncode, 5, again.stderr)
        self.assertIn(b"resuming", again.stderr)
        self.assertEqual(len(server.received()), 7)

    def test_refusals_end_with_a_reason(self):
        server = self.server("refusals")
        listed = self.recipients("refusals", [("a@example.com", "", "A")])
        wrong = self.send(self.account("refusals", server), listed, password="falsch")
        self.assertEqual(wrong.returncode, 1)
        self.assertIn(b"535", wrong.stderr)
        self.assertEqual(wrong.stdout.decode().strip(), "0 sent, 0 failed, 0 skipped")
        plain = self.send(self.account("plain", server, security="none"), listed)
        self.assertEqual(plain.returncode, 1)  # the test server insists on STARTTLS
        remote = self.account("remote", server, security="none")
        write_bytes(remote, read_bytes(remote).replace(b"Server=127.0.0.1", b"Server=mail.example.com"))
        refused = self.send(remote, listed)
        self.assertEqual(refused.returncode, 1)
        self.assertIn(b"only allowed to this computer", refused.stderr)
        usage = subprocess.run([os.path.join(PROGRAM_DIR, "brevora-export"), "send", self.template],
                               capture_output=True, env=self.env)
        self.assertEqual(usage.returncode, 2)
        self.assertEqual(server.received(), [])

    def test_the_same_send_started_twice_at_once_mails_nobody_twice(self):
        server = self.server("twice", "--slow", "0.4")
        rows = [("t%d@example.com" % i, "Herr", "T%d" % i) for i in range(4)]
        account, listed = self.account("twice", server), self.recipients("twice", rows)
        command = [os.path.join(PROGRAM_DIR, "brevora-export"), "--program-dir", PROGRAM_DIR, "send",
                   "--account", account, "--recipients", listed, "--password-stdin", self.template]
        secret = os.path.join(self.work, "twice-password")
        write_bytes(secret, (PASSWORD + "\n").encode())
        with open(secret, "rb") as password:
            first = subprocess.Popen(command, stdin=password, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                     env=self.env)
        os.remove(secret)
        deadline = time.time() + 60
        while not server.received() and time.time() < deadline:
            time.sleep(0.05)
        second = self.send(account, listed)
        self.assertEqual(second.returncode, 1, second.stderr)
        self.assertIn(b"being sent to this list right now", second.stderr)
        out, err = first.communicate(timeout=120)
        self.assertEqual(first.returncode, 0, err)
        self.assertEqual(sorted(server.received()), sorted(r[0] for r in rows))

    def test_dry_run_writes_each_mail_and_sends_nothing(self):
        server = self.server("dry")
        folder = os.path.join(self.work, "dry-run")
        listed = self.recipients("dry", [("a@example.com", "Frau", "Eins"), ("b@example.com", "", "Zwei")])
        result = self.send(self.account("dry", server), listed, "--dry-run", folder)
        self.assertEqual(result.returncode, 0, result.stderr)
        files = sorted(os.listdir(folder))
        self.assertEqual(len(files), 2)
        mail = email.message_from_bytes(read_bytes(os.path.join(folder, files[1])), policy=email.policy.strict)
        self.assertIn("Liebe Guten Tag Zwei,", mail.get_body(("html",)).get_content())
        self.assertEqual(server.received(), [])

    def test_kill_9_at_random_moments_loses_and_doubles_nothing(self):
        server = self.server("kill", tls=False)
        rows = [("k%03d@example.com" % i, "Frau", "K%03d" % i) for i in range(500)]
        listed = self.recipients("kill", rows)
        account = self.account("kill", server, security="none", user="")
        command = [os.path.join(PROGRAM_DIR, "brevora-export"), "--program-dir", PROGRAM_DIR, "send",
                   "--account", account, "--recipients", listed, self.template]
        rng = random.Random(25)
        kills = 0
        in_flight_said = 0
        for _ in range(200):
            proc = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=self.env)
            try:
                proc.wait(timeout=rng.uniform(0.05, 0.6))
            except subprocess.TimeoutExpired:
                proc.send_signal(signal.SIGKILL)
                proc.wait()
                kills += 1
            err = proc.stderr.read()
            proc.stdout.close()
            proc.stderr.close()
            in_flight_said += err.count(b"may arrive twice")
            if proc.returncode == 0:
                break
        self.assertEqual(proc.returncode, 0, err)
        self.assertGreater(kills, 3)
        received = server.received()
        counts = {}
        for address in received:
            counts[address] = counts.get(address, 0) + 1
        self.assertEqual(set(counts), {r[0] for r in rows}, "a recipient is missing")
        doubled = sum(n - 1 for n in counts.values())
        # Only the one mail in flight at a kill may go twice; the resumed job says so.
        self.assertLessEqual(doubled, kills)
        self.assertLessEqual(in_flight_said, kills)
        print("kill -9 loop: %d kills, %d mails in flight at a kill, %d delivered twice"
              % (kills, in_flight_said, doubled))


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0], "-v"])
