#!/usr/bin/python3
"""SMTP server for the feedback-mail tests.

Listens on 127.0.0.1 on a free port and prints that port as the first line of
stdout. With --cert/--key it offers STARTTLS and takes AUTH only over TLS;
without them it offers no STARTTLS but would take AUTH in the clear, so a test
can see that the client refuses by itself. Every AUTH attempt is appended to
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

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(loop.create_server(factory, "127.0.0.1", 0))
    print(server.sockets[0].getsockname()[1], flush=True)
    try:
        loop.run_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
