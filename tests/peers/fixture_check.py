#!/usr/bin/python3
"""Converts real mail files from other mail libraries' test folders in both directions and
reads every result with independent readers (the test "peers_fixtures" runs it):

    /usr/bin/python3 fixture_check.py CONVERTER FOLDER... [--report]

CONVERTER turns INPUT.msg into .eml and INPUT.eml into .msg (msg_peer_writer). Each .msg
in the folders becomes an .eml, each .eml a .msg; then each result is converted back.
Every .eml we write must parse under Python's email.policy.strict with no defect on any
part, every address header must parse and hold real addresses, text parts must decode with
their label, and the MIME rules of RFC 2046 must hold (no base64 message/rfc822, a
multipart/signed is a real multipart). Every .msg we write must be read by msgconvert and,
when NODE_PATH finds it, by msgreader, with the subject and attachments the source had.

Signed mail keeps its signed content byte for byte through every trip; a signature that
openssl verifies before verifies after. Besides the files in the folders, a message signed
with S/MIME (openssl) and one with PGP/MIME (gpg), both made at run time with a throw-away
key, go .eml -> .msg -> .eml and must still verify; so must a PGP/MIME encrypted one still
decrypt.

Files the reader refuses (damaged on purpose) must be refused with a reason, never crash.
Lines "FAIL: ..." name each broken check; --report adds what each conversion lost. Exit code
0 when every check passed.
"""
import collections
import email
import email.policy
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
MSGDUMP = os.path.join(HERE, "..", "..", "..", "shared", "testdata", "tools", "msgdump.js")
ADDRESS_HEADERS = ("from", "sender", "reply-to", "to", "cc", "bcc", "resent-from", "resent-sender",
                   "resent-to", "resent-cc", "resent-bcc")
C1_CONTROLS = re.compile("[\u0080-\u009f]")

failures = []
losses = []


def fail(what):
    failures.append(what)
    print("FAIL:", what)


def run(cmd):
    return subprocess.run(cmd, capture_output=True, timeout=120)


def have_msgreader():
    if not shutil.which("node"):
        return False
    return any(os.path.isdir(os.path.join(folder, "@kenjiuno", "msgreader"))
               for folder in filter(None, os.environ.get("NODE_PATH", "").split(os.pathsep)))


def source_defects(path):
    """Defects of a source .eml as Python's lenient reading finds them, by kind."""
    with open(path, "rb") as f:
        message = email.message_from_bytes(without_bom(f.read()), policy=email.policy.default)
    return collections.Counter(type(d).__name__ for part in message.walk() for d in part.defects)


def without_bom(data):
    return data[3:] if data.startswith(b"\xef\xbb\xbf") else data


def strict_problems(path, inherited=None):
    """What Python's email.policy.strict finds wrong with an .eml, as a list of texts.
    inherited: defects the source had already (a damaged attached report), by kind; the
    same number of those is no fault of the conversion."""
    with open(path, "rb") as f:
        data = f.read()
    if inherited:
        found = source_defects(path)
        if all(found[kind] <= inherited[kind] for kind in found):
            data = None  # only what the source had: read it leniently below
    try:
        policy = email.policy.strict if data is not None else email.policy.default
        with open(path, "rb") as f:
            message = email.message_from_bytes(f.read(), policy=policy)
    except Exception as e:  # strict raises the first defect it meets
        return ["parse: %s: %s" % (type(e).__name__, e)]
    problems = []
    raw = data if data is not None else open(path, "rb").read()
    if re.search(rb"\r(?!\n)", raw):
        problems.append("a bare CR (not before LF)")
    if re.search(rb"(?<!\r)\n", raw):
        problems.append("a bare LF (not after CR)")
    if message["Date"] is None:
        problems.append("no Date header")
    for part in message.walk():
        ctype = part.get_content_type()
        if data is not None:
            problems += ["%s: defect %s" % (ctype, type(d).__name__) for d in part.defects]
        for name in ADDRESS_HEADERS:
            try:
                values = part.get_all(name) or []
            except Exception as e:  # an address Python refuses to hold (CR or LF inside)
                problems.append("%s: %s" % (name, e))
                continue
            for value in values:
                try:
                    header = part.policy.header_factory(name, value)
                    for address in header.addresses:
                        if not address.username or not address.domain:
                            problems.append("%s: address without mailbox %r" % (name, str(address)))
                    problems += ["%s: %s" % (name, type(d).__name__) for d in header.defects]
                except Exception as e:
                    problems.append("%s: %s" % (name, e))
        if ctype == "message/rfc822" and part.get("Content-Transfer-Encoding", "7bit").lower() not in (
                "7bit", "8bit", "binary"):
            problems.append("message/rfc822 with %s encoding" % part["Content-Transfer-Encoding"])
        if ctype == "multipart/signed" and (not part.is_multipart() or len(part.get_payload()) != 2):
            problems.append("multipart/signed is not a two-part multipart")
        if part.get_content_maintype() == "text" and not part.is_multipart():
            try:
                text = part.get_content()
                if C1_CONTROLS.search(text):
                    problems.append("%s: control characters U+0080..U+009F (charset label %r)" %
                                    (ctype, part.get_content_charset()))
            except Exception as e:
                problems.append("%s: cannot decode: %s" % (ctype, e))
    return problems


def crlf(data):
    return re.sub(rb"\r?\n|\r", b"\r\n", data)


def signed_parts(path):
    """(signed content, signature) of a top-level multipart/signed .eml as its bytes stand
    (CR LF line ends), or None for any other message."""
    with open(path, "rb") as f:
        data = crlf(without_bom(f.read()))
    message = email.message_from_bytes(data, policy=email.policy.compat32)
    boundary = message.get_param("boundary")
    if message.get_content_type() != "multipart/signed" or not boundary:
        return None
    body = b"\r\n" + data[data.find(b"\r\n\r\n") + 4:]
    delimiter = b"\r\n--" + boundary.encode()
    starts, at = [], body.find(delimiter)
    while at >= 0 and len(starts) < 3:
        starts.append(at)
        at = body.find(delimiter, at + len(delimiter))
    if len(starts) < 3:
        return None
    part = lambda i: body[body.find(b"\r\n", starts[i] + len(delimiter)) + 2:starts[i + 1]]
    return part(0), part(1)


def smime_verifies(path):
    """Whether openssl verifies an S/MIME signature of the .eml (the certificate not checked)."""
    return run(["openssl", "smime", "-verify", "-noverify", "-in", path, "-out", os.devnull]).returncode == 0


def compare_signed(name, before, after):
    """The signed content of before comes back in after byte for byte, and a signature that
    verified still does."""
    parts = signed_parts(before)
    if parts is None:
        return
    back = signed_parts(after)
    if back is None:
        fail("%s: the signed message is no multipart/signed after the trip" % name)
    elif back != parts:
        fail("%s: the signed content changed on the trip" % name)
    elif smime_verifies(before) and not smime_verifies(after):
        fail("%s: openssl verified the signature before the trip, not after" % name)


def make_signed_messages(folder):
    """An S/MIME-signed and a PGP/MIME-signed .eml with throw-away keys; returns
    [(path, gnupg home or None)] of those the installed tools could make."""
    made = []
    headers = (b"From: Signer <signer@example.com>\r\nTo: b@example.com\r\n"
               b"Subject: =?utf-8?B?U2lnbmVk?= =?utf-8?B?IG1haWw=?=\r\nDate: Mon, 14 Dec 2026 10:00:00 +0000\r\n"
               b"Message-ID: <signed@example.com>\r\n")
    content = (b"Content-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
               b"Signed text with a blank at the end =20\r\nGr=C3=BC=C3=9Fe\r\n")
    key, cert = os.path.join(folder, "key.pem"), os.path.join(folder, "cert.pem")
    part = os.path.join(folder, "content.txt")
    with open(part, "wb") as f:
        f.write(content)
    if run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert, "-days", "2",
            "-subj", "/CN=Signer/emailAddress=signer@example.com"]).returncode == 0:
        p = run(["openssl", "smime", "-sign", "-binary", "-in", part, "-signer", cert, "-inkey", key])
        if p.returncode == 0:
            path = os.path.join(folder, "made_smime_signed.eml")
            with open(path, "wb") as f:
                f.write(headers + crlf(p.stdout))
            made.append((path, None))
    home = os.path.join(folder, "gnupg")
    os.makedirs(home, mode=0o700)
    gpg = ["gpg", "--homedir", home, "--batch", "--pinentry-mode", "loopback", "--passphrase", ""]
    if shutil.which("gpg") and run(gpg + ["--quick-gen-key", "Signer <signer@example.com>", "default", "default",
                                          "never"]).returncode == 0:
        p = run(gpg + ["--detach-sign", "--armor", "--digest-algo", "SHA256", "-o", "-", part])
        if p.returncode == 0:
            path = os.path.join(folder, "made_pgp_signed.eml")
            with open(path, "wb") as f:
                f.write(headers + b"MIME-Version: 1.0\r\nContent-Type: multipart/signed; micalg=pgp-sha256;\r\n"
                        b" protocol=\"application/pgp-signature\"; boundary=\"pgp\"\r\n\r\n"
                        b"--pgp\r\n" + content + b"\r\n--pgp\r\nContent-Type: application/pgp-signature; "
                        b"name=signature.asc\r\n\r\n" + crlf(p.stdout) + b"\r\n--pgp--\r\n")
            made.append((path, gpg))
        p = run(gpg + ["--encrypt", "--armor", "--trust-model", "always", "-r", "signer@example.com", "-o", "-", part])
        if p.returncode == 0:
            path = os.path.join(folder, "made_pgp_encrypted.eml")
            with open(path, "wb") as f:
                f.write(headers + b"MIME-Version: 1.0\r\nContent-Type: multipart/encrypted;\r\n"
                        b" protocol=\"application/pgp-encrypted\"; boundary=\"enc\"\r\n\r\n"
                        b"--enc\r\nContent-Type: application/pgp-encrypted\r\n\r\nVersion: 1\r\n\r\n"
                        b"--enc\r\nContent-Type: application/octet-stream; name=encrypted.asc\r\n\r\n" +
                        crlf(p.stdout) + b"\r\n--enc--\r\n")
            made.append((path, gpg))
    return made


def pgp_decrypts(path, gpg, content):
    """Whether gpg decrypts the encrypted part of a PGP/MIME .eml to content."""
    message = email.message_from_bytes(open(path, "rb").read(), policy=email.policy.default)
    if message.get_content_type() != "multipart/encrypted":
        return False
    armored = message.get_payload()[1].get_payload(decode=True)
    p = subprocess.run(gpg + ["--decrypt"], input=armored, capture_output=True, timeout=120)
    return p.returncode == 0 and crlf(p.stdout) == content


def pgp_verifies(path, gpg):
    parts = signed_parts(path)
    if parts is None:
        return False
    folder = os.path.dirname(path)
    content, signature = os.path.join(folder, "pgp_content"), os.path.join(folder, "pgp_signature.asc")
    for file, data in ((content, parts[0]), (signature, parts[1])):
        with open(file, "wb") as f:
            f.write(data)
    return run(gpg + ["--verify", signature, content]).returncode == 0


def leaves(part):
    """Leaf parts; an attached message counts as one leaf."""
    if part.is_multipart() and part.get_content_maintype() != "message":
        return [leaf for child in part.iter_parts() for leaf in leaves(child)]
    return [part]


def eml_summary(path):
    """Subject and attachment count of an .eml as Python reads it (leniently): every leaf that
    is no body text counts, inline pictures included, as the .msg keeps them."""
    with open(path, "rb") as f:
        message = email.message_from_bytes(without_bom(f.read()), policy=email.policy.default)
    attachments = 0
    for part in leaves(message):
        body_text = part.get_content_maintype() == "text" and part.get_content_disposition() != "attachment" \
            and not part.get_filename()
        if not body_text:
            attachments += 1
    return {"subject": str(message.get("Subject", "") or ""), "attachments": attachments}


class Peers:
    """msgconvert and msgreader, each started once for many files (they are slow to start)."""

    def __init__(self, use_msgreader):
        self.use_msgreader = use_msgreader
        self.readers = {}

    def msgreader(self, paths):
        """msgreader's view of each .msg: path -> dict (with "error" when it failed)."""
        if not self.use_msgreader:
            return {}
        paths = list(paths)
        if len(paths) > 8:
            views = {}
            for at in range(0, len(paths), 8):
                views.update(self.msgreader(paths[at:at + 8]))
            return views
        if not paths:
            return {}
        # node may end before a long output is through a pipe: it goes to a file.
        with tempfile.TemporaryFile() as out:
            p = subprocess.run(["node", MSGDUMP] + paths, stdout=out, stderr=subprocess.PIPE, timeout=120)
            out.seek(0)
            p.stdout = out.read()
        try:
            results = json.loads(p.stdout)
        except ValueError:
            if len(paths) > 1:
                return {path: view for path in paths for view in self.msgreader([path]).values()}
            return {paths[0]: {"error": "no JSON from msgdump.js: %s" % (p.stdout[:200] + p.stderr[-300:]).decode(
                errors="replace")}}
        if isinstance(results, dict):
            results = [results]
        return {r["file"]: r for r in results}

    def msgconvert_failures(self, paths, folder):
        """path -> msgconvert's complaint, for each .msg msgconvert cannot read."""
        paths = list(paths)
        if len(paths) > 20:  # one run of many files outlasts the time limit on a busy machine
            failures = {}
            for at in range(0, len(paths), 20):
                failures.update(self.msgconvert_failures(paths[at:at + 20], folder))
            return failures
        failures = {}
        if paths and run(["msgconvert"] + paths).returncode == 0:
            return failures
        for path in paths:  # find out which
            p = run(["msgconvert", "--outfile", os.path.join(folder, "msgconvert.eml"), path])
            if p.returncode != 0:
                failures[path] = p.stderr.decode(errors="replace")[-200:].strip()
        return failures


def convert(src, dst):
    p = run([CONVERTER, src, dst])
    return p.returncode, p.stderr.decode(errors="replace").strip()


def compare(name, before, after):
    lost = []
    if before["subject"] != after["subject"]:
        lost.append("subject %r became %r" % (before["subject"], after["subject"]))
    if before["attachments"] != after["attachments"]:
        lost.append("%d attachment(s) became %d" % (before["attachments"], after["attachments"]))
    if lost:
        losses.append("%s: %s" % (name, "; ".join(lost)))


class Run:
    def __init__(self, tmp, peers):
        self.tmp = tmp
        self.peers = peers
        self.results = {"msg": {}, "eml": {}}
        self.refused = []
        self.our_msgs = {}  # our .msg -> (fixture name, direction, subject it must have or None)
        self.sources = []  # fixture .msg files, for msgreader's view of the originals

    def problem(self, direction, name, what):
        fail("%s: %s" % (name, what))
        self.results[direction][name] = False

    def msg_fixture(self, src):
        name = os.path.basename(src)
        eml = os.path.join(self.tmp, name + ".eml")
        rc, error = convert(src, eml)
        if rc != 0:
            # A refusal must be a reason, not a crash.
            if rc != 1 or not error:
                fail("%s: .msg -> .eml ended with %d: %s" % (name, rc, error))
            else:
                self.refused.append("%s (%s)" % (name, error.split(": ", 1)[-1]))
            return
        self.results["msg"][name] = True
        self.sources.append((src, eml))
        for problem in strict_problems(eml):
            self.problem("msg", name, "-> .eml: " + problem)
        back = os.path.join(self.tmp, name + ".back.msg")
        rc, error = convert(eml, back)
        if rc != 0:
            self.problem("msg", name, "our .eml does not convert back: " + error)
        else:
            self.our_msgs[back] = (name, "msg", None)
            again = os.path.join(self.tmp, name + ".back.eml")
            if signed_parts(eml) is not None and convert(back, again)[0] == 0:
                compare_signed(name + " -> .eml -> .msg -> .eml", eml, again)

    def eml_fixture(self, src):
        name = os.path.basename(src)
        self.results["eml"][name] = True
        msg = os.path.join(self.tmp, name + ".msg")
        rc, error = convert(src, msg)
        if rc != 0:
            self.problem("eml", name, ".eml -> .msg %s: %s" % ("refused" if rc == 1 and error else
                                                               "ended with %d" % rc, error))
            return
        with open(src, "rb") as f:
            outlook_item = f.read(8) == b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1"  # an .msg saved as .eml
        before = eml_summary(src) if not outlook_item else None
        self.our_msgs[msg] = (name, "eml", before["subject"] if before else None)
        back = os.path.join(self.tmp, name + ".back.eml")
        rc, error = convert(msg, back)
        if rc != 0:
            self.problem("eml", name, "our .msg does not convert back: " + error)
            return
        for problem in strict_problems(back, source_defects(src) if before else None):
            self.problem("eml", name, "-> .msg -> .eml: " + problem)
        if before:
            compare(name + " -> .msg -> .eml", before, eml_summary(back))
            compare_signed(name + " -> .msg -> .eml", src, back)
        return back

    def check_our_msgs(self):
        """Every .msg we wrote, read by msgconvert and msgreader."""
        paths = sorted(self.our_msgs)
        for path, complaint in self.peers.msgconvert_failures(paths, self.tmp).items():
            name, direction, _ = self.our_msgs[path]
            self.problem(direction, name, "msgconvert cannot read our .msg: " + complaint)
        for path, d in self.peers.msgreader(paths).items():
            name, direction, subject = self.our_msgs[path]
            if d.get("error"):
                self.problem(direction, name, "msgreader cannot read our .msg: %s" % d["error"])
            elif subject is not None and (d.get("subject") or "") != subject:
                self.problem(direction, name, "msgreader reads the subject %r, expected %r" % (d.get("subject"), subject))
        originals = self.peers.msgreader([src for src, _ in self.sources])
        for src, eml in self.sources:
            original = originals.get(src)
            if original and not original.get("error"):
                compare(os.path.basename(src) + " -> .eml", {"subject": original["subject"] or "",
                                                             "attachments": len(original["attachments"])},
                        eml_summary(eml))


def main(argv):
    global CONVERTER
    report = "--report" in argv
    argv = [a for a in argv if a != "--report"]
    CONVERTER, folders = os.path.abspath(argv[1]), [os.path.abspath(f) for f in argv[2:]]
    if not shutil.which("msgconvert"):
        print("FAIL: msgconvert is not installed (Debian package libemail-outlook-message-perl)")
        return 1
    use_msgreader = have_msgreader()
    if not use_msgreader:
        print("SKIP: msgreader (npm @kenjiuno/msgreader) not on NODE_PATH")
    with tempfile.TemporaryDirectory() as tmp:
        os.chdir(tmp)  # msgconvert writes its .eml files into the working folder
        checks = Run(tmp, Peers(use_msgreader))
        made = os.path.join(tmp, "made")
        os.makedirs(made)
        signed = make_signed_messages(made)
        if len(signed) < 3:
            fail("openssl or gpg could not make the signed and encrypted messages to check")
        with open(os.path.join(made, "content.txt"), "rb") as f:
            content = f.read()
        for path, gpg in signed:
            name = os.path.basename(path)
            if gpg is None and not smime_verifies(path):
                fail("%s: openssl does not verify the message it signed" % name)
            back = checks.eml_fixture(path)
            if not back or gpg is None:
                continue
            if "encrypted" in name and not pgp_decrypts(back, gpg, content):
                fail("%s: gpg does not decrypt it after .eml -> .msg -> .eml" % name)
            if "signed" in name and not pgp_verifies(back, gpg):
                fail("%s: gpg does not verify the signature after .eml -> .msg -> .eml" % name)
        for folder in folders:
            for entry in sorted(os.listdir(folder)):
                path = os.path.abspath(os.path.join(folder, entry))
                if entry.lower().endswith(".msg"):
                    checks.msg_fixture(path)
                elif entry.lower().endswith(".eml"):
                    checks.eml_fixture(path)
        checks.check_our_msgs()
    for direction, label in (("msg", ".msg -> .eml -> .msg"), ("eml", ".eml -> .msg -> .eml")):
        results = checks.results[direction]
        print("%s: %d of %d clean" % (label, sum(results.values()), len(results)))
    print("refused as damaged: %d%s" % (len(checks.refused),
                                         "".join("\n  " + r for r in checks.refused) if report else ""))
    if report:
        print("what the conversions lost (%d):" % len(losses))
        for loss in losses:
            print("  " + loss)
    print("%d check(s) failed" % len(failures) if failures else "all checks passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
