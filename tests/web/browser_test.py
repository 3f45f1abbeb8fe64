#!/usr/bin/python3
"""The browser build in a real browser: Debian's headless Chromium driven through WebDriver
(python3-selenium, chromium-driver), the site served from 127.0.0.1.

    tests/web/browser_test.py SITE_DIR OUT_DIR [--only NAME ...]

Each test is one named case; every case runs, and the exit status is 1 when any failed. The
screenshots of both devices land in OUT_DIR (kept as test output), with each case's console.

The devices: a phone held in landscape, 2340x1080 pixels at a pixel ratio of 3 with touch, and
a tablet, 2048x1536 at 2 with touch (Chromium's mobile emulation).
"""
import argparse
import json
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import time
import traceback

from selenium import webdriver
from selenium.webdriver.chrome.options import Options
from selenium.webdriver.chrome.service import Service

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
DEVICES = {
    "phone": {"width": 780, "height": 360, "pixelRatio": 3.0, "touch": True},
    "tablet": {"width": 1024, "height": 768, "pixelRatio": 2.0, "touch": True},
    "phone-upright": {"width": 360, "height": 780, "pixelRatio": 3.0, "touch": True},
}
PHONE_AGENT = ("Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) "
               "Chrome/120.0 Mobile Safari/537.36")


# Installed before the page's own scripts (Browser.watch): records every wake lock the page is
# granted or refused, and every orientation lock it asks for with what became of it, from the
# browser's own objects rather than the page's idea of them.
WATCH_PAGE = """
window.bgSeen = {locks: [], lockRefusals: [], orientation: []};
if (window.WakeLock) {
  const request = WakeLock.prototype.request;
  WakeLock.prototype.request = function (type) {
    const p = request.call(this, type);
    p.then(function (l) { bgSeen.locks.push(l); }, function (e) { bgSeen.lockRefusals.push(e.name); });
    return p;
  };
}
if (window.ScreenOrientation) {
  const lock = ScreenOrientation.prototype.lock;
  ScreenOrientation.prototype.lock = function (o) {
    const asked = {orientation: o, inFullScreen: !!document.fullscreenElement};
    bgSeen.orientation.push(asked);
    const p = lock.call(this, o);
    p.then(function () { asked.granted = true; }, function (e) { asked.refused = e.name; });
    return p;
  };
}
"""


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Server:
    """A static server of a folder on 127.0.0.1, started and stopped by the test."""

    def __init__(self, folder, port=None, cors=False):
        self.folder, self.port, self.cors, self.proc = folder, port or free_port(), cors, None

    def start(self):
        cmd = [sys.executable, os.path.join(REPO, "web", "serve.py"), "--port", str(self.port), self.folder]
        if self.cors:
            cmd.insert(2, "--cors")
        self.proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for _ in range(100):
            try:
                socket.create_connection(("127.0.0.1", self.port), timeout=0.2).close()
                return self
            except OSError:
                time.sleep(0.05)
        raise RuntimeError("the server on port %d did not start" % self.port)

    def stop(self):
        if self.proc:
            self.proc.terminate()
            self.proc.wait(timeout=10)
            self.proc = None

    @property
    def url(self):
        return "http://127.0.0.1:%d/" % self.port


class Browser:
    """One headless Chromium with its own profile folder (kept across restarts when given)."""

    def __init__(self, device, profile):
        self.device = device
        opts = Options()
        opts.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
        opts.add_argument("--headless=new")
        # Chromium refuses to run as root inside its sandbox; only then is it switched off.
        if os.geteuid() == 0:
            opts.add_argument("--no-sandbox")
        opts.add_argument("--use-angle=swiftshader")
        opts.add_argument("--use-gl=angle")
        opts.add_argument("--enable-unsafe-swiftshader")
        opts.add_argument("--user-data-dir=" + profile)
        opts.add_argument("--disable-background-timer-throttling")
        opts.add_argument("--disable-renderer-backgrounding")
        opts.add_argument("--no-first-run")
        # Headless Chromium's screen is 800x600 unless told, and a page in full screen is as big as
        # the screen: the tablet's viewport would hang over its edge, where touches reach the page
        # as if it were scrolling (their touchstart cannot be cancelled). A screen that holds every
        # device, as a real device's screen holds its own page.
        opts.add_argument("--screen-info={%dx%d}" % (max(d["width"] for d in DEVICES.values()),
                                                     max(d["height"] for d in DEVICES.values())))
        opts.add_experimental_option("mobileEmulation",
                                     {"deviceMetrics": DEVICES[device], "userAgent": PHONE_AGENT})
        opts.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        driver_path = shutil.which("chromedriver") or "/usr/bin/chromedriver"
        self.service = Service(driver_path)
        self.driver = webdriver.Chrome(service=self.service, options=opts)
        self.driver.set_page_load_timeout(60)
        self.console = []

    def get(self, url):
        self.driver.get(url)

    def watch(self):
        """Records the page's wake locks and orientation locks (WATCH_PAGE) from the next load on."""
        self.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH_PAGE})

    def wake_locks_held(self):
        return self.js("return bgSeen.locks.filter(function (l) { return !l.released; }).length")

    def set_hidden(self, hidden):
        """The tab out of sight (its window minimised, as when the phone's user switches apps) or
        back. A window in full screen cannot be minimised: it leaves full screen first."""
        if hidden:
            self.js("if (document.fullscreenElement) return document.exitFullscreen()")
        w = self.driver.execute_cdp_cmd("Browser.getWindowForTarget", {})
        self.driver.execute_cdp_cmd("Browser.setWindowBounds", {
            "windowId": w["windowId"], "bounds": {"windowState": "minimized" if hidden else "normal"}})
        self.wait("the page %s" % ("hidden" if hidden else "shown"),
                  lambda: self.js("return document.visibilityState") == ("hidden" if hidden else "visible"), 10)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def lines(self):
        return self.js("return window.bgLines ? window.bgLines.slice() : []") or []

    def collect_console(self):
        for entry in self.driver.get_log("browser"):
            self.console.append(entry)
        return self.console

    def console_errors(self):
        return [e for e in self.collect_console() if e.get("level") == "SEVERE"]

    def wait(self, what, check, timeout=60, every=0.1):
        end = time.time() + timeout
        while time.time() < end:
            value = check()
            if value:
                return value
            time.sleep(every)
        raise AssertionError("timed out after %ds waiting for %s" % (timeout, what))

    def wait_frames(self, n=3, timeout=60):
        self.wait("%d drawn frames" % n,
                  lambda: self.js("return (window.Module && Module.bgFirstDrawn && Module.bgFrames) || 0") >= n, timeout)

    def tap(self, x, y):
        """A real touch (touchstart/touchend) at CSS pixel (x, y) through DevTools."""
        point = [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
        time.sleep(0.08)
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})

    def swipe(self, x0, x1, y, steps=8):
        """One finger dragged from (x0, y) to (x1, y) in about a fifth of a second, then lifted."""
        def touch(kind, x):
            pts = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1, "radiusX": 4, "radiusY": 4, "force": 1}]
            self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": pts})
        touch("touchStart", x0)
        for i in range(1, steps + 1):
            time.sleep(0.025)
            touch("touchMove", x0 + (x1 - x0) * i / steps)
        touch("touchEnd", x1)

    def tap_node(self, name, timeout=30):
        # Controls grow in and the page may still be settling its size (full screen): the control
        # is pressed once it has stood still for a few frames, as a person would, not where it
        # was on its way.
        seen = []

        def settled():
            p = self.js("return window.bgNodePoint(arguments[0])", name)
            seen.append(p)
            del seen[:-3]
            return p if p and len(seen) == 3 and seen[0] == seen[1] == seen[2] else None

        p = self.wait("the control %s on screen and still" % name, settled, timeout)
        self.tap(p["x"], p["y"])
        return p

    def node(self, name):
        return self.js("return window.bgNodePoint(arguments[0])", name)

    def json_lines(self):
        out = []
        for line in self.lines():
            line = line.strip()
            if line.startswith("{"):
                try:
                    out.append(json.loads(line))
                except ValueError:
                    pass
        return out

    def screenshot(self, path):
        self.driver.save_screenshot(path)

    def close(self):
        try:
            self.driver.quit()
        except Exception:
            pass

    def kill(self):
        """Kills the browser itself (SIGKILL, no chance to save anything), then its driver."""
        driver_pid = self.service.process.pid
        for pid in children_of(driver_pid):
            for sub in [pid] + descendants_of(pid):
                try:
                    os.kill(sub, signal.SIGKILL)
                except ProcessLookupError:
                    pass
        try:
            self.service.process.kill()
            self.service.process.wait(timeout=10)
        except Exception:
            pass


def parent_of(pid):
    try:
        with open("/proc/%d/stat" % pid) as f:
            return int(f.read().rsplit(")", 1)[1].split()[1])
    except (OSError, ValueError, IndexError):
        return -1


def children_of(pid):
    return [int(p) for p in os.listdir("/proc") if p.isdigit() and parent_of(int(p)) == pid]


def descendants_of(pid):
    out = []
    for c in children_of(pid):
        out += [c] + descendants_of(c)
    return out


def counters_of(prefs):
    return {k: v for k, v in prefs.items() if isinstance(v, int) and k.endswith(("PW", "KC", "DW", "DR"))}


class Context:
    def __init__(self, site, out):
        self.site, self.out = site, out
        self.server = Server(site).start()
        self.profiles = tempfile.mkdtemp(prefix="bg-web-profiles.")
        self.browsers = []

    def browser(self, device="phone", profile=None):
        profile = profile or tempfile.mkdtemp(dir=self.profiles)
        b = Browser(device, profile)
        b.profile = profile
        self.browsers.append(b)
        return b

    def done_with(self, b, name):
        with open(os.path.join(self.out, name + ".console.txt"), "w") as f:
            try:
                b.collect_console()
            except Exception:
                pass
            for e in b.console:
                f.write("%s %s\n" % (e.get("level"), e.get("message")))
            try:
                f.write("\n".join(b.lines()))
            except Exception:
                pass
        b.close()

    def close(self):
        for b in self.browsers:
            b.close()
        self.server.stop()
        shutil.rmtree(self.profiles, ignore_errors=True)


def read_prefs(ctx, b):
    b.get(ctx.server.url + "?prefs=1")
    got = b.wait("the preferences printed", lambda: [j for j in b.json_lines() if "run_ended" not in j], 60)
    return got[0]


# ---- The cases ----

def the_page_loads_with_no_console_error_and_goes_through_splash_consent_and_menus(ctx, device):
    b = ctx.browser(device)
    try:
        b.watch()
        b.get(ctx.server.url)
        b.wait_frames(5)
        assert not b.js("return document.fullscreenElement"), "full screen before any touch"
        audio = "return Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'"
        # Browsers hold sound back until the first touch or key.
        assert b.js(audio) == "suspended", b.js(audio)
        # The consent prompt of a first start: its switch, then its accept button.
        b.tap_node("ConsentToggle", 60)
        b.wait("sound after the first touch", lambda: b.js(audio) == "running", 10)
        # The first touch takes the page to full screen, and from there asks for landscape; off a
        # phone (here) the browser refuses the lock, which the page takes in its stride (no
        # console error, checked below).
        b.wait("full screen after the first touch", lambda: b.js("return !!document.fullscreenElement"), 10)
        asked = b.wait("the landscape lock asked for and answered", lambda: [
            o for o in b.js("return bgSeen.orientation") if "granted" in o or "refused" in o], 10)
        assert asked == [dict(asked[0], orientation="landscape", inFullScreen=True)], asked
        print("  (%s: landscape lock %s)" % (device, "granted" if asked[0].get("granted") else
                                             "refused: " + asked[0]["refused"]))
        # Full screen may change the page's size: the prompt is left to settle before its button is
        # read and pressed.
        time.sleep(1.0)
        b.tap_node("AcceptButton")
        b.wait("the consent prompt to close", lambda: b.node("AcceptButton") is None, 20)
        # The main menu's buttons come in after its title: the picture is of the whole menu.
        b.wait("the main menu's Play", lambda: b.node("PlayButton") is not None, 20)
        time.sleep(1.0)
        b.screenshot(os.path.join(ctx.out, "%s-main-menu.png" % device))
        entries = b.js("return history.length")
        b.tap_node("PlayButton")
        b.tap_node("VsAIBtn", 20)
        time.sleep(0.5)
        # Menus let the screen dim as it would.
        assert b.wake_locks_held() == 0 and b.js("return bgSeen.locks.length") == 0, "a wake lock on the menus"
        b.screenshot(os.path.join(ctx.out, "%s-mode-selection.png" % device))
        # A swipe to the left turns to the options page, one to the right back to the modes.
        width, row = b.js("return innerWidth"), b.node("VsAIBtn")["y"]
        for direction, page in ((-1, "OptionsPage"), (1, "ModesPage")):
            b.swipe(width * (0.5 - 0.25 * direction), width * (0.5 + 0.25 * direction), row)
            b.wait("the %s in the middle after a swipe" % page,
                   lambda: abs(b.node(page)["x"] - width / 2) < width * 0.05, 10)
        # The mode selection's own Play starts the game.
        b.wait("the game's board", lambda: (b.tap_node("PlayButton"), time.sleep(1.0),
                                            b.node("BearOff_Player1") is not None)[2], 30, every=0.5)
        time.sleep(2.5)
        b.screenshot(os.path.join(ctx.out, "%s-game.png" % device))
        # The game asks for the screen to stay awake; the page holds the wake lock for it.
        assert b.js("return !!(Module.bgPage && Module.bgPage.awake)"), "no wake lock asked for in a game"
        # ... and the browser granted it: one lock, held.
        b.wait("the wake lock held in a game", lambda: b.wake_locks_held() == 1, 10)
        assert b.js("return bgSeen.locks.length") == 1, b.js("return bgSeen.locks.length")
        # The canvas has the device's pixels: CSS size times the pixel ratio.
        size = b.js("const c = document.getElementById('canvas');"
                    "return [c.width, c.height, c.clientWidth, c.clientHeight, devicePixelRatio]")
        ratio = DEVICES[device]["pixelRatio"]
        assert abs(size[0] - size[2] * ratio) <= ratio and abs(size[1] - size[3] * ratio) <= ratio, size
        # The browser's back button is the back key: out of the game to the mode selection.
        b.js("history.back()")
        b.wait("the mode selection after back", lambda: b.node("VsAIBtn") is not None, 20)
        b.wait("the wake lock let go of outside the game", lambda: b.wake_locks_held() == 0, 10)
        # Escape is the back key too: into the game again, and out with Escape.
        b.wait("the game's board again", lambda: (b.tap_node("PlayButton"), time.sleep(1.0),
                                                  b.node("BearOff_Player1") is not None)[2], 30, every=0.5)
        # In full screen Escape is still the game's back key (the page keeps it from the browser,
        # which would take it to leave full screen), and the page stays in full screen.
        assert b.js("return !!document.fullscreenElement"), "full screen lost before Escape"
        for kind in ("keyDown", "keyUp"):
            b.driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": kind, "key": "Escape", "code": "Escape",
                                                                "windowsVirtualKeyCode": 27, "nativeVirtualKeyCode": 27})
        b.wait("the mode selection after Escape", lambda: b.node("VsAIBtn") is not None, 20)
        assert b.js("return !!document.fullscreenElement"), "Escape left full screen instead of going back"
        assert b.js("return bgSeen.locks.length") == 2, "no new wake lock in the second game"
        b.wait("the second game's wake lock let go of", lambda: b.wake_locks_held() == 0, 10)
        # On a menu the browser's back is the back key too: from the mode selection to the main
        # menu. Each scene was one history entry however often it was entered: the main menu's,
        # the mode selection's and the game's, no more.
        b.js("history.back()")
        b.wait("the main menu after back", lambda: b.node("VsAIBtn") is None and b.node("PlayButton") is not None, 20)
        assert b.js("return history.length") == entries + 2, (entries, b.js("return history.length"))
        assert b.js("return location.href") == ctx.server.url, b.js("return location.href")
        errors = b.console_errors()
        assert not errors, "console errors: %s" % errors
    finally:
        ctx.done_with(b, "menus-" + device)


def the_wake_lock_comes_back_when_the_page_is_seen_again_and_a_refusal_is_no_error(ctx, device):
    b = ctx.browser(device)
    try:
        b.watch()
        # Granted outright, as a phone's browser does for a page in view (not left to the
        # headless browser's default).
        def allow(setting):
            b.driver.execute_cdp_cmd("Browser.setPermission", {
                "permission": {"name": "screen-wake-lock"}, "setting": setting, "origin": ctx.server.url.rstrip("/")})
        allow("granted")
        b.get(ctx.server.url + "?scene=3&mode=ai")
        b.wait_frames(5)
        b.wait("the wake lock held in a game", lambda: b.wake_locks_held() == 1, 20)
        # Out of sight the browser drops the lock; back in view the page asks for it again. Hidden
        # and shown in quick turns, it still holds one lock, not one per turn.
        for turns, wait in ((1, True), (3, False)):
            for _ in range(turns):
                b.set_hidden(True)
                if wait:
                    b.wait("the lock dropped while hidden", lambda: b.wake_locks_held() == 0, 10)
                b.set_hidden(False)
            b.wait("the wake lock held again in view", lambda: b.wake_locks_held() == 1, 10)
            time.sleep(0.5)
            assert b.wake_locks_held() == 1, b.js("return bgSeen.locks.map(function (l) { return l.released; })")
        # Refused (a power saver, a denied permission), the page does without it: the game plays
        # on and nothing is reported as an error.
        allow("denied")
        b.set_hidden(True)
        b.set_hidden(False)
        b.wait("the wake lock refused", lambda: b.js("return bgSeen.lockRefusals.length") > 0, 10)
        frames = b.js("return Module.bgFrames")
        b.wait("frames drawn after the refusal", lambda: b.js("return Module.bgFrames") > frames + 5, 10)
        assert b.wake_locks_held() == 0, b.wake_locks_held()
        errors = b.console_errors()
        assert not errors, "console errors: %s" % errors
    finally:
        ctx.done_with(b, "wake-lock-" + device)


def the_page_is_installable_as_a_full_screen_landscape_app_with_the_games_icons(ctx, device):
    b = ctx.browser(device)
    try:
        b.get(ctx.server.url)
        b.wait_frames(5)
        # Chromium's own verdict, the one behind its install prompt.
        errors = b.driver.execute_cdp_cmd("Page.getInstallabilityErrors", {})["installabilityErrors"]
        assert errors == [], errors
        got = b.driver.execute_cdp_cmd("Page.getAppManifest", {})
        assert got["url"] == ctx.server.url + "manifest.webmanifest" and not got["errors"], got
        m = got["manifest"]
        theme = b.js("return document.querySelector('meta[name=theme-color]').content")
        rgb = "rgba(%d,%d,%d,1)" % tuple(int(theme[i:i + 2], 16) for i in (1, 3, 5))
        want = {"name": "Backgammon", "display": "kFullscreen", "orientation": "LANDSCAPE",
                "startUrl": ctx.server.url, "scope": ctx.server.url, "id": ctx.server.url,
                "themeColor": rgb, "backgroundColor": rgb}
        assert {k: m.get(k) for k in want} == want, m
        # The sizes a phone's launcher and splash screen take (192 and 512), and one for launchers
        # that cut their own shape; each a PNG that really is the size it claims. (The parsed
        # manifest leaves out what each icon is for: that comes from the file as served.)
        purpose = {ctx.server.url + i["src"]: i.get("purpose", "any") for i in json.loads(got["data"])["icons"]}
        icons = {(i["sizes"], purpose.get(i["url"])): i for i in m["icons"]}
        assert {("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")} <= set(icons), m["icons"]
        for (sizes, use), icon in sorted(icons.items()):
            assert icon["type"] == "image/png", icon
            drawn = b.driver.execute_async_script(
                "const done = arguments[arguments.length - 1], i = new Image();"
                "i.onload = function () {"
                "  const c = document.createElement('canvas'); c.width = i.naturalWidth; c.height = i.naturalHeight;"
                "  const g = c.getContext('2d'); g.drawImage(i, 0, 0);"
                "  const d = g.getImageData(0, 0, c.width, c.height).data;"
                "  let clear = 0; for (let k = 3; k < d.length; k += 4) if (d[k] < 255) ++clear;"
                "  done({size: [c.width, c.height], clear: clear, corner: Array.from(d.slice(0, 4))});"
                "};"
                "i.onerror = function () { done(null); }; i.src = arguments[0];", icon["url"])
            assert drawn and drawn["size"] == [int(v) for v in sizes.split("x")], (icon, drawn)
            # A launcher's mask may keep any of the square: the maskable one has no see-through
            # pixel, and its ground is the app's background colour.
            if use == "maskable":
                ground = [int(theme[i:i + 2], 16) for i in (1, 3, 5)] + [255]
                assert drawn["clear"] == 0 and drawn["corner"] == ground, (icon, drawn, ground)
        # The service worker controls the page, from the site's root, and keeps what an installed
        # app starts from.
        b.wait("the service worker to control the page",
               lambda: b.js("return navigator.serviceWorker.controller ? 1 : 0"), 30)
        worker = b.driver.execute_async_script(
            "const done = arguments[arguments.length - 1];"
            "navigator.serviceWorker.ready.then(function (r) { done([r.scope, r.active.scriptURL]); });")
        assert worker == [ctx.server.url, ctx.server.url + "sw.js"], worker
        kept = b.wait("the offline copy", lambda: b.js(
            "return caches.keys().then(k => Promise.all(k.map(n => caches.open(n).then(c => c.keys()))))"
            ".then(l => l.flat().map(r => r.url))"), 30)
        for name in ("", "manifest.webmanifest", "icon-192.png", "icon-512.png", "icon-maskable-512.png"):
            assert ctx.server.url + name in kept, (name, kept)
    finally:
        ctx.done_with(b, "install-" + device)


def a_whole_game_against_the_computer_is_autoplayed_and_the_statistics_survive_a_reload(ctx, device):
    b = ctx.browser(device)
    try:
        b.get(ctx.server.url + "?autoplay=1&seed=7&mode=ai&fast=1")
        ended = b.wait("the autoplayed game", lambda: [j for j in b.json_lines() if "run_ended" in j], 240, every=0.5)
        games = [j for j in b.json_lines() if "game" in j]
        assert ended[0]["run_ended"] == 0, b.lines()[-5:]
        assert len(games) == 1 and games[0]["winner"] in ("PLAYER_1", "AI"), games
        summary = [j for j in b.json_lines() if "games" in j]
        assert summary and summary[0]["games"] == 1, summary
        before = counters_of(games[0]["counters"])
        assert sum(before.values()) > 0, before
        after = counters_of(read_prefs(ctx, b))
        assert after == before, (before, after)
        errors = b.console_errors()
        assert not errors, "console errors: %s" % errors
    finally:
        ctx.done_with(b, "autoplay-" + device)


def the_same_seed_plays_the_same_game_as_the_desktop(ctx, device):
    desktop = os.path.join(REPO, "build", "backgammon")
    if not os.access(desktop, os.X_OK):
        print("  (no desktop build in build/: skipped)")
        return
    with tempfile.TemporaryDirectory() as d:
        out = subprocess.run([desktop, "--headless", "--fast", "--autoplay", "1", "--seed", "7", "--mode", "ai",
                              "--data-dir", d], capture_output=True, text=True, timeout=300).stdout
    want = [json.loads(l) for l in out.splitlines() if l.startswith('{"game"')]
    b = ctx.browser(device)
    try:
        b.get(ctx.server.url + "?autoplay=1&seed=7&mode=ai&fast=1")
        b.wait("the autoplayed game", lambda: [j for j in b.json_lines() if "run_ended" in j], 240, every=0.5)
        got = [j for j in b.json_lines() if "game" in j]
        for g in want + got:
            g.pop("seconds", None)
        assert got == want, (got, want)
    finally:
        ctx.done_with(b, "same-game-" + device)


def killed_during_autoplay_the_store_is_intact_and_no_counter_went_back(ctx, device):
    profile = tempfile.mkdtemp(dir=ctx.profiles)
    b = ctx.browser(device, profile)
    try:
        b.get(ctx.server.url + "?autoplay=20&seed=3&mode=multi&fast=1")
        b.wait("two finished games", lambda: len([j for j in b.json_lines() if "game" in j]) >= 2, 240, every=0.2)
        # A game's counters were committed in the frame it ended and written back right after:
        # what was printed a moment before the kill must all be there afterwards.
        time.sleep(0.5)
        printed = [j for j in b.json_lines() if "game" in j]
        time.sleep(0.3)
    finally:
        b.kill()
    seen = counters_of(printed[-1]["counters"])
    b2 = ctx.browser(device, profile)
    try:
        after = counters_of(read_prefs(ctx, b2))
        went_back = {k: (v, after.get(k, 0)) for k, v in seen.items() if after.get(k, 0) < v}
        assert not went_back, "counters went back: %s" % went_back
        # The store still opens as a store, and the game plays on from it.
        b2.get(ctx.server.url + "?autoplay=1&seed=4&mode=multi&fast=1")
        b2.wait("a game after the kill", lambda: [j for j in b2.json_lines() if "run_ended" in j], 240, every=0.5)
        games = [j for j in b2.json_lines() if "game" in j]
        assert games, b2.lines()[-10:]
        later = counters_of(games[0]["counters"])
        assert all(later.get(k, 0) >= v for k, v in after.items()), (after, later)
        damaged = [l for l in b2.lines() if "damaged" in l or "corrupt" in l.lower()]
        assert not damaged, damaged
    finally:
        ctx.done_with(b2, "kill-" + device)


def with_the_demo_feed_on_loopback_the_banner_appears(ctx, device):
    make_feed = os.path.join(REPO, "build", "make_feed")
    assert os.access(make_feed, os.X_OK), "the demo feed's generator is built with the desktop game (build/make_feed)"
    feed_dir = tempfile.mkdtemp(prefix="bg-feed.")
    # The feed on its own origin (another port), as a publisher's would be: it needs CORS.
    feed = Server(feed_dir, cors=True)
    try:
        subprocess.run([make_feed, feed_dir, feed.url.rstrip("/")], check=True, stdout=subprocess.DEVNULL)
        feed.start()
        b = ctx.browser(device)
        try:
            b.get(ctx.server.url + "?feed=" + feed.url + "main.plist")
            b.wait_frames(5)
            b.wait("the banner", lambda: b.node("CustomBanner") is not None, 60, every=0.5)
            time.sleep(1.5)
            b.screenshot(os.path.join(ctx.out, "%s-banner.png" % device))
            errors = b.console_errors()
            assert not errors, "console errors: %s" % errors
        finally:
            ctx.done_with(b, "feed-" + device)
    finally:
        feed.stop()
        shutil.rmtree(feed_dir, ignore_errors=True)


def offline_the_game_starts_from_the_service_worker(ctx, device):
    server = Server(ctx.site).start()
    profile = tempfile.mkdtemp(dir=ctx.profiles)
    b = ctx.browser(device, profile)
    try:
        b.get(server.url)
        b.wait_frames(5)
        b.wait("the service worker to control the page",
               lambda: b.js("return navigator.serviceWorker && navigator.serviceWorker.controller ? 1 : 0"), 30)
        b.wait("the offline copy", lambda: b.js(
            "return caches.keys().then(k => Promise.all(k.map(n => caches.open(n).then(c => c.keys()))))"
            ".then(l => l.flat().length)") >= 9, 30)
        server.stop()
        b.get(server.url + "?autoplay=1&seed=5&mode=ai&fast=1")
        b.wait("an offline game", lambda: [j for j in b.json_lines() if "run_ended" in j], 240, every=0.5)
        assert [j for j in b.json_lines() if "game" in j], b.lines()[-10:]
    finally:
        server.stop()
        ctx.done_with(b, "offline-" + device)


def the_whole_download_compressed_is_at_most_5_mib(ctx, device):
    # What a server sends: every file of the site, gzip-compressed as servers do.
    import gzip
    total, sizes = 0, {}
    for name in sorted(os.listdir(ctx.site)):
        path = os.path.join(ctx.site, name)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                sizes[name] = len(gzip.compress(f.read(), 9))
            total += sizes[name]
    print("  download: %.2f MiB compressed (%s)" % (total / 2**20, ", ".join("%s %d KiB" % (n, v // 1024)
                                                                          for n, v in sizes.items())))
    assert total <= 5 * 2**20, "the site is %.2f MiB compressed" % (total / 2**20)


def two_fingers_on_the_screen_are_two_touches_for_the_game(ctx, device):
    b = ctx.browser(device)
    try:
        b.get(ctx.server.url + "?scene=3&mode=multi")
        b.wait_frames(5)
        fingers = [{"x": 200, "y": 150, "id": 1}, {"x": 500, "y": 200, "id": 2}]
        b.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": fingers[:1]})
        b.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": fingers})
        try:
            b.wait("two touches in the game's input", lambda: b.js("return Module._bg_web_touch_count()") == 2, 10)
        finally:
            b.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})
        b.wait("no touches after the fingers lift", lambda: b.js("return Module._bg_web_touch_count()") == 0, 10)
    finally:
        ctx.done_with(b, "fingers-" + device)


def held_upright_the_board_fits_whole_and_a_line_asks_to_turn_the_device(ctx, device):
    b = ctx.browser(device)
    try:
        # The phone held upright: 1080x2340.
        b.get(ctx.server.url + "?scene=3&mode=ai")
        b.wait_frames(5)
        time.sleep(2)
        b.screenshot(os.path.join(ctx.out, "%s-portrait.png" % device))
        shown = b.js("const t = document.getElementById('turn'), c = document.getElementById('canvas');"
                     "const r = c.getBoundingClientRect();"
                     "return [!t.hidden && t.offsetHeight > 0, r.width, r.height, r.top, innerHeight, c.width]")
        assert shown[0], "no line asks to turn the device: %s" % shown
        assert shown[1] > shown[2] and shown[3] >= 0 and shown[3] + shown[2] <= shown[4], shown
        assert shown[5] == round(shown[1] * 3), shown
        # Turned back, the canvas fills the screen again and the line goes.
        b.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 780, "height": 360, "deviceScaleFactor": 3, "mobile": True,
            "screenOrientation": {"type": "landscapePrimary", "angle": 90}})
        b.wait("the landscape canvas", lambda: b.js(
            "const c = document.getElementById('canvas'); return c.width === 2340 && c.height === 1080 &&"
            " document.getElementById('turn').hidden"), 10)
    finally:
        ctx.done_with(b, "portrait-" + device)


CASES = [
    ("TheWholeDownloadCompressedIsAtMost5MiB", the_whole_download_compressed_is_at_most_5_mib, ["any"]),
    ("ThePageLoadsWithNoConsoleErrorAndGoesThroughSplashConsentAndMenus",
     the_page_loads_with_no_console_error_and_goes_through_splash_consent_and_menus, ["phone", "tablet"]),
    ("TheWakeLockComesBackWhenThePageIsSeenAgainAndARefusalIsNoError",
     the_wake_lock_comes_back_when_the_page_is_seen_again_and_a_refusal_is_no_error, ["phone"]),
    ("ThePageIsInstallableAsAFullScreenLandscapeAppWithTheGamesIcons",
     the_page_is_installable_as_a_full_screen_landscape_app_with_the_games_icons, ["phone"]),
    ("AWholeGameAgainstTheComputerIsAutoplayedAndTheStatisticsSurviveAReload",
     a_whole_game_against_the_computer_is_autoplayed_and_the_statistics_survive_a_reload, ["phone"]),
    ("TheSameSeedPlaysTheSameGameAsTheDesktop", the_same_seed_plays_the_same_game_as_the_desktop, ["phone"]),
    ("KilledDuringAutoplayTheStoreIsIntactAndNoCounterWentBack",
     killed_during_autoplay_the_store_is_intact_and_no_counter_went_back, ["phone"]),
    ("WithTheDemoFeedOnLoopbackTheBannerAppears", with_the_demo_feed_on_loopback_the_banner_appears, ["phone"]),
    ("TwoFingersOnTheScreenAreTwoTouchesForTheGame", two_fingers_on_the_screen_are_two_touches_for_the_game,
     ["tablet"]),
    ("HeldUprightTheBoardFitsWholeAndALineAsksToTurnTheDevice",
     held_upright_the_board_fits_whole_and_a_line_asks_to_turn_the_device, ["phone-upright"]),
    ("OfflineTheGameStartsFromTheServiceWorker", offline_the_game_starts_from_the_service_worker, ["tablet"]),
]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("out")
    ap.add_argument("--only", action="append", default=[])
    a = ap.parse_args()
    os.makedirs(a.out, exist_ok=True)
    ctx = Context(os.path.abspath(a.site), os.path.abspath(a.out))
    failed = []
    try:
        for name, fn, devices in CASES:
            for device in devices:
                full = "web.%s/%s" % (name, device)
                if a.only and not any(o in full for o in a.only):
                    continue
                start = time.time()
                try:
                    fn(ctx, device)
                    print("PASS %s (%.1f s)" % (full, time.time() - start), flush=True)
                except Exception:
                    failed.append(full)
                    print("FAIL %s (%.1f s)" % (full, time.time() - start), flush=True)
                    traceback.print_exc()
    finally:
        ctx.close()
    print("browser tests: %s; screenshots and consoles in %s" % ("all passed" if not failed else
                                                                 "FAILED: " + ", ".join(failed), a.out))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
