#!/usr/bin/python3
"""A page server that signs users in with Negotiate (Kerberos through SPNEGO).

Serves one page on 127.0.0.1 at the port it prints first. A request without a Negotiate
token gets a 401 with a Negotiate challenge and a page that asks for /saw-401; one whose
token the service's keytab (KRB5_KTNAME) accepts gets a page that asks for
/signed-in?<user>. Every request's path goes to standard output, a line each.
"""
import base64
import http.server
import sys

import gssapi


class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def answer(self, status, body, headers=()):
        data = body.encode()
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(data)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(data)

    def do_GET(self):
        print(self.path, flush=True)
        if self.path != "/main":
            self.answer(200, "")
            return
        header = self.headers.get("Authorization", "")
        if not header.startswith("Negotiate "):
            self.answer(401, "<!doctype html><title>401</title>401 page"
                        "<script>fetch('/saw-401')</script>",
                        [("WWW-Authenticate", "Negotiate")])
            return
        try:
            context = gssapi.SecurityContext(usage="accept")
            reply = context.step(base64.b64decode(header[len("Negotiate "):]))
        except gssapi.exceptions.GSSError as error:
            print("refused: %s" % error, flush=True)
            self.answer(401, "refused", [("WWW-Authenticate", "Negotiate")])
            return
        headers = []
        if reply:
            headers.append(("WWW-Authenticate",
                            "Negotiate " + base64.b64encode(reply).decode()))
        user = str(context.initiator_name)
        self.answer(200, "<!doctype html><title>Intranet</title>signed in"
                    "<script>fetch('/signed-in?%s')</script>" % user, headers)


server = http.server.HTTPServer(("127.0.0.1", 0), Handler)
print(server.server_address[1], flush=True)
server.serve_forever()
