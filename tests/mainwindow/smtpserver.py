#!/usr/bin/python3
"""SMTP server for the feedback-mail tests.

Listens on 127.0.0.1 on a free port and prints that port as the first line of
stdout. With --cert/--key it offers STARTTLS and takes AUTH only over TLS;
without them it offers no STARTTLS but would take AUTH in the clear, so a test
can see that the client refuses by itself. With --inject it plays a man in the
middle: its reply to STARTTLS carries plaintext lines meant to be read as the
first answer inside TLS, and then it does take the TLS handshake. Every AUTH attempt is appended to
auth.log in --outdir, every accepted message is written there as mail-N.eml with
its decoding (by Python's own email package) in mail-N.json.
"""

import argparse
import asyncio
import email
import email.policy
import json
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--outdir", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--inject", action="store_true")
    args = parser.parse_args()

    tls_context = None
    if args.cert:
        tls_context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls_context.load_cert_chain(args.cert, args.key)

    def note_auth(line):
        with open(os.path.join(args.outdir, "auth.log"), "a", encoding="utf-8") as f:
            f.write(line + "\n")

    class Handler:
        count = 0

        async def handle_DATA(self, server, session, envelope):
            Handler.count += 1
            base = os.path.join(args.outdir, "mail-%d" % Handler.count)
            raw = envelope.original_content or envelope.content
            if isinstance(raw, str):
                raw = raw.encode("utf-8")
            with open(base + ".eml", "wb") as f:
                f.write(raw)
            msg = email.message_from_bytes(raw, policy=email.policy.default)
            body = msg.get_body(preferencelist=("html",))
            record = {
                "mail_from": envelope.mail_from,
                "rcpt_tos": envelope.rcpt_tos,
                "subject": str(msg["subject"]),
                "from": str(msg["from"]),
                "to": str(msg["to"]),
                "header_names": [k for k in msg.keys()],
                "html": body.get_content() if body is not None else None,
                "tls": session.ssl is not None,
            }
            tmp = base + ".tmp"
            with open(tmp, "w", encoding="utf-8") as f:
                json.dump(record, f, ensure_ascii=False)
            os.replace(tmp, base + ".json")
            return "250 OK"

    def authenticator(server, session, envelope, mechanism, auth_data):
        if not isinstance(auth_data, LoginPassword):
            return AuthResult(success=False, handled=False)
        login = auth_data.login.decode("utf-8", "replace")
        ok = login == args.user and auth_data.password.decode("utf-8", "replace") == args.password
        note_auth("%s %s tls=%s %s" % (mechanism, login, session.ssl is not None, "ok" if ok else "refused"))
        return AuthResult(success=ok, handled=False)

    class RecordingSMTP(SMTP):
        async def smtp_AUTH(self, arg):
            note_auth("AUTH command tls=%s" % (self.session.ssl is not None))
            return await super().smtp_AUTH(arg)

    def factory():
        return RecordingSMTP(
            Handler(),
            hostname="test.invalid",
            tls_context=tls_context,
            require_starttls=tls_context is not None,
            authenticator=authenticator,
            auth_required=True,
            auth_require_tls=tls_context is not None,
        )

    async def injecting(reader, writer):
        tls = False
        try:
            writer.write(b"220 test.invalid ESMTP\r\n")
            while True:
                line = await reader.readline()
                if not line:
                    break
                verb = line.strip().split(b" ")[0].upper()
                if verb == b"EHLO":
                    writer.write(b"250-test.invalid\r\n" + (b"" if tls else b"250-STARTTLS\r\n")
                                 + b"250 AUTH LOGIN\r\n")
                elif verb == b"STARTTLS" and not tls:
                    writer.write(b"220 Go ahead\r\n250-test.invalid\r\n250 AUTH LOGIN\r\n")
                    await writer.drain()
                    await writer.start_tls(tls_context)
                    tls = True
                    continue
                elif verb == b"AUTH":
                    note_auth("AUTH command tls=%s" % tls)
                    writer.write(b"535 5.7.8 refused\r\n")
                elif verb == b"QUIT":
                    writer.write(b"221 bye\r\n")
                    break
                else:
                    writer.write(b"502 5.5.2 not here\r\n")
                await writer.drain()
        except (ConnectionError, ssl.SSLError, asyncio.IncompleteReadError):
            pass
        writer.close()

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    if args.inject:
        server = loop.run_until_complete(asyncio.start_server(injecting, "127.0.0.1", 0))
    else:
        server = loop.run_until_complete(loop.create_server(factory, "127.0.0.1", 0))
    print(server.sockets[0].getsockname()[1], flush=True)
    try:
        loop.run_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
