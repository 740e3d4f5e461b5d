#!/usr/bin/env python3
"""Serves the benchmark page on 127.0.0.1 and records when each page reports itself painted.

The page's onload handler waits two animation frames, then requests /beacon?run=ID; the
server appends "ID <epoch seconds>" to the file given as the second argument, and
"request:ID <epoch seconds>" when the page itself is requested. With "timer=1" in its query
the page also runs a one-second timer that writes the time and a list of 200 messages into
it, as a chat or mail page does after each poll.
"""
import http.server
import sys
import time

PAGE = b"""<!DOCTYPE html><html><head><meta charset="utf-8"><title>bench</title>
<style>body{font-family:sans-serif;margin:24px;background:#f3f5f8}
.card{background:#fff;border-radius:8px;padding:16px;margin:12px 0;box-shadow:0 1px 3px #0002}
</style></head><body><h1>Benchmark page</h1>
<div class="card">A small page with text, styles and a script.</div>
<div class="card">It reports itself once loaded and painted.</div>
<script>
onload = () => requestAnimationFrame(() => requestAnimationFrame(() => {
  fetch('/beacon' + location.search, {cache: 'no-store'});
}));
</script></body></html>"""


TIMER = b"""<div class="card" id="clock"></div><ul id="list"></ul><script>
// Each second: the time, and a list of 200 messages made again from data, as a chat or mail
// page redraws its list after a poll.
setInterval(() => {
  clock.textContent = new Date().toLocaleTimeString();
  const data = JSON.parse(JSON.stringify(Array.from({length: 200}, (_, i) =>
    ({id: i, from: 'user' + i, text: 'message ' + i + ' at ' + Date.now()}))));
  list.replaceChildren(...data.map(m => {
    const li = document.createElement('li');
    li.textContent = m.from + ': ' + m.text;
    return li;
  }));
}, 1000);
</script></body></html>"""


def record(run, when):
    with open(sys.argv[2], "a") as log:
        log.write("%s %.6f\n" % (run, when))


class Handler(http.server.BaseHTTPRequestHandler):
    def do_GET(self):
        run = self.path.partition("run=")[2]
        if self.path.startswith("/beacon"):
            record(run.partition("&")[0], time.time())
            body = b""
        else:
            # When the page itself was asked for splits start-up into "until the request"
            # and "from the request to painted".
            record("request:" + run.partition("&")[0], time.time())
            body = PAGE
            if "timer=1" in self.path:
                body = PAGE.replace(b"</body></html>", TIMER)
        self.send_response(200)
        self.send_header("Content-Type", "text/html; charset=utf-8")
        self.send_header("Content-Length", str(len(body)))
        self.send_header("Cache-Control", "no-store")
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


http.server.ThreadingHTTPServer(("127.0.0.1", int(sys.argv[1])), Handler).serve_forever()
