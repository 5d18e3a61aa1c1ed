#!/usr/bin/python3
"""An SMTP server for the mail tests, on 127.0.0.1.

It keeps what it saw in --folder: for message n, message-n.eml (the bytes as they arrived) and
message-n.json (envelope sender, recipients, whether TLS was on, who logged in); for each AUTH command,
auth-n.json (whether TLS was on when it arrived). It prints "READY <port>" once it accepts connections.

Needs Debian's python3-aiosmtpd: run it with /usr/bin/python3.
"""

import argparse
import asyncio
import json
import os
import signal
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, syntax


class Recorder:
    def __init__(self, folder, reject_recipients):
        self.folder = folder
        self.reject_recipients = reject_recipients
        self.messages = 0
        self.auths = 0

    def write(self, name, data):
        path = os.path.join(self.folder, name)
        with open(path + ".part", "wb") as f:
            f.write(data)
        os.replace(path + ".part", path)  # a reader never sees half a file

    def record_auth(self, tls, arg):
        self.auths += 1
        mechanism = arg.split()[0] if arg else ""
        record = {"tls": tls, "mechanism": mechanism}
        self.write(f"auth-{self.auths}.json", json.dumps(record).encode())

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.reject_recipients:
            return f"550 5.1.1 <{address}>: Recipient address rejected: no such user here"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        self.messages += 1
        login = session.auth_data.decode() if isinstance(session.auth_data, bytes) else None
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": envelope.rcpt_tos,
            "tls": server.tls_active(),
            "login": login,
        }
        self.write(f"message-{self.messages}.eml", envelope.original_content)
        self.write(f"message-{self.messages}.json", json.dumps(record).encode())
        return "250 OK: queued"


class RecordingSMTP(SMTP):
    def __init__(self, handler, implicit_tls, **kwargs):
        self.implicit_tls = implicit_tls
        super().__init__(handler, **kwargs)

    def tls_active(self):
        return self.implicit_tls or self._tls_protocol is not None

    @syntax("AUTH <mechanism>")
    async def smtp_AUTH(self, arg):
        # Recorded before any check, so a login sent in clear is seen even when it is refused.
        self.event_handler.record_auth(self.tls_active(), arg)
        return await super().smtp_AUTH(arg)


def authenticator_for(user, password):
    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = auth_data.login == user.encode() and auth_data.password == password.encode()
        return AuthResult(success=ok, handled=False, auth_data=auth_data.login if ok else None)

    return authenticate


def tls_context(args):
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    return context


def smtp_factory(args, recorder):
    implicit = args.mode == "implicit"
    starttls = args.mode in ("starttls", "starttls-for-auth")
    options = {
        "hostname": "smtp.test",
        "tls_context": tls_context(args) if starttls else None,
        # "starttls" also offers AUTH before TLS, so a client that logs in without upgrading is caught.
        "auth_require_tls": args.mode == "starttls-for-auth",
        "auth_required": bool(args.user),
    }
    if args.user:
        options["authenticator"] = authenticator_for(args.user, args.password)
    return lambda: RecordingSMTP(recorder, implicit, **options)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--folder", required=True)
    parser.add_argument("--mode", choices=["plain", "starttls", "starttls-for-auth", "implicit"],
                        default="plain")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--user")
    parser.add_argument("--password", default="")
    parser.add_argument("--reject-recipients", action="store_true")
    args = parser.parse_args()

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    recorder = Recorder(args.folder, args.reject_recipients)
    server = loop.run_until_complete(loop.create_server(
        smtp_factory(args, recorder), host="127.0.0.1", port=args.port,
        ssl=tls_context(args) if args.mode == "implicit" else None))
    for stop in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(stop, loop.stop)
    print(f"READY {server.sockets[0].getsockname()[1]}", flush=True)
    loop.run_forever()
    server.close()
    sys.exit(0)


if __name__ == "__main__":
    main()
