#!/usr/bin/env python3
"""Writes one file of the site with its placeholders filled in.

    fill.py TEMPLATE OUT VERSION GAME_JS

@BG_VERSION@ is the game's version; @BG_FILES@ the list of the site's files (the service
worker's offline copy), @BG_BUILD_ID@ a digest of the game's files, so that a new build gets a
new offline copy even under the same version.
"""
import hashlib
import os
import sys


def main():
    template, out, version, game_js = sys.argv[1:5]
    site = os.path.dirname(os.path.abspath(game_js))
    files = ["./", "index.html", "page.js", "backgammon.js", "backgammon.wasm", "backgammon.data",
             "manifest.webmanifest", "icon-192.png", "icon-512.png", "icon-maskable-512.png",
             "privacy.html"]
    digest = hashlib.sha256()
    for name in ("backgammon.js", "backgammon.wasm", "backgammon.data"):
        path = os.path.join(site, name)
        if os.path.exists(path):
            digest.update(open(path, "rb").read())
    text = open(template, encoding="utf-8").read()
    text = text.replace("@BG_VERSION@", version)
    text = text.replace("@BG_BUILD_ID@", digest.hexdigest()[:12])
    # The page asks for its two scripts with ?v=VERSION; the offline copy holds them that way.
    listed = [f if f not in ("page.js", "backgammon.js") else f + "?v=" + version for f in files]
    text = text.replace("@BG_FILES@", ", ".join('"%s"' % f for f in listed))
    tmp = out + ".tmp"
    open(tmp, "w", encoding="utf-8").write(text)
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
