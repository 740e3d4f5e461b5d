"""The local site of the compressed week (bench/longrun.py): two pages per deployment that link
to each other, each with a textarea and the unread count of its deployment in its title, and
a server that can be stopped and started again (the network cut) while the run goes on.

Each page, served at /a?id=K and /b?id=K:
- polls /count?id=K every half second and writes "(N) Site K" into its title (the count the
  program shows over its tray icon and its launcher, for a deployment with "counter=1");
- reports /painted once loaded and painted (two animation frames after onload), /shown on its
  first frame after it is shown again, and /state every second, each with the text of its
  textarea, so that the run sees what the engine put back after the renderer came back.
"""
import http.server
import threading
import time
import urllib.parse

PAGE = """<!DOCTYPE html><html><head><meta charset="utf-8"><title>Site</title><style>
body{margin:0;font-family:sans-serif} textarea{position:absolute;left:20px;top:20px;width:360px;
height:100px} a{position:absolute;left:0;top:150px;width:100%%;bottom:0;display:block;
background:%s}</style></head><body><textarea id=t></textarea><a href="/%s?id=%s">go to %s</a>
<script>
const id = %s, t = document.getElementById('t');
const say = (what) => fetch('/' + what + '?id=' + id + '&text=' + encodeURIComponent(t.value),
  {cache: 'no-store'}).catch(() => {});
onload = () => requestAnimationFrame(() => requestAnimationFrame(() => say('painted')));
document.addEventListener('visibilitychange', () => {
  if (!document.hidden) requestAnimationFrame(() => requestAnimationFrame(() => say('shown')));
});
setInterval(() => fetch('/count?id=' + id, {cache: 'no-store'}).then((r) => r.text())
  .then((n) => { document.title = '(' + n + ') Site ' + id; }).catch(() => {}), 500);
setInterval(() => say('state'), 1000);
</script></body></html>"""


class Site:
    """The pages, the counts the server announces, and what the pages reported."""

    def __init__(self, port):
        self.port = port
        self.lock = threading.Lock()
        self.counts = {}  # deployment → the count the server announces
        self.events = []  # (time, kind, deployment, text)
        self.server = None
        self.thread = None

    def announce(self, deployment, count):
        with self.lock:
            self.counts[deployment] = count

    def since(self, index, kind, deployment):
        """The reports of that kind from that deployment after the first `index` events."""
        with self.lock:
            return [e for e in self.events[index:] if e[1] == kind and e[2] == deployment]

    def mark(self):
        with self.lock:
            return len(self.events)

    def start(self):
        site = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def do_GET(self):
                url = urllib.parse.urlsplit(self.path)
                query = urllib.parse.parse_qs(url.query)
                deployment = int(query.get("id", ["0"])[0])
                path = url.path.strip("/")
                kind = "text/plain"
                if path in ("painted", "shown", "state"):
                    with site.lock:
                        site.events.append(
                            (time.monotonic(), path, deployment, query.get("text", [""])[0]))
                    body = b""
                elif path == "count":
                    with site.lock:
                        body = str(site.counts.get(deployment, 0)).encode()
                else:
                    name, other = ("b", "a") if path == "b" else ("a", "b")
                    colour = "#cde" if name == "a" else "#edc"
                    body = (PAGE % (colour, other, deployment, other, deployment)).encode()
                    kind = "text/html; charset=utf-8"
                try:
                    self.send_response(200)
                    self.send_header("Content-Type", kind)
                    self.send_header("Cache-Control", "no-store")
                    self.send_header("Content-Length", str(len(body)))
                    self.end_headers()
                    self.wfile.write(body)
                except OSError:
                    pass  # a page that went away (a reload, a killed renderer) before the answer

            def log_message(self, *args):
                pass

        class Server(http.server.ThreadingHTTPServer):
            allow_reuse_address = True
            daemon_threads = True

        self.server = Server(("127.0.0.1", self.port), Handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        """The network cut: nothing listens on the port until start()."""
        self.server.shutdown()
        self.server.server_close()
        self.thread.join()
