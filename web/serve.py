"""Serves the browser build (build-web/): python3 serve.py FOLDER [PORT] [--lan].

On 127.0.0.1 only, unless --lan asks for every network the machine is on (0.0.0.0), so
that a phone on the same network can open it: then anyone on that network can, and it
says so. Port 0 takes a free one. The first line printed is "Serving http://HOST:PORT/".
"""
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    # Browsers compile WebAssembly as it streams in only when it comes as application/wasm.
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
        ".webmanifest": "application/manifest+json",
        ".png": "image/png",
    }

    def end_headers(self):
        # A rebuilt game is seen at the next reload.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        pass


def main():
    args = sys.argv[1:]
    lan = "--lan" in args
    args = [a for a in args if a != "--lan"]
    folder = args[0]
    port = int(args[1]) if len(args) > 1 else 8080
    handler = functools.partial(Handler, directory=folder)
    host = "0.0.0.0" if lan else "127.0.0.1"
    with http.server.ThreadingHTTPServer((host, port), handler) as server:
        port = server.server_address[1]
        print(f"Serving http://{host}:{port}/", flush=True)
        if lan:
            print(f"Warning: every machine on this network can open it now, at http://THIS-MACHINE'S-ADDRESS:{port}/"
                  " (plain http: no install to the home screen and no offline play there). Ctrl-C ends it.",
                  file=sys.stderr, flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
