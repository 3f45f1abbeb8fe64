#!/usr/bin/python3
"""The web build's figures (bench/web/run.sh builds what it needs and starts this).

    bench.py SITE BARE_SITE RUNS
"""
import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "web"))
import browser_test as bt  # noqa: E402

FRAME_HOOKS = """
  window.bgFrameMs = [];
  Module.preMainLoop = function () { window.bgFrameStart = performance.now(); };
  Module.postMainLoop = function () { window.bgFrameMs.push(performance.now() - window.bgFrameStart); };
"""


def first_frame_ms(server, tmp, runs):
    """Navigation start to the first drawn frame, each run in a fresh profile (a cold cache)."""
    got = []
    for _ in range(runs):
        b = bt.Browser("phone", tmp())
        try:
            b.driver.execute_cdp_cmd("Network.enable", {})
            b.driver.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
            b.get(server.url + "?sw=0")
            b.wait("the first frame", lambda: b.js("return window.Module && Module.bgFirstDrawn || 0"), 60, every=0.02)
            got.append(b.js("return Module.bgFirstDrawn"))
        finally:
            b.close()
    return statistics.median(got)


def over(ms, limit):
    """How many of the frames took longer than `limit` milliseconds."""
    return sum(1 for m in ms if m > limit)


def frame_p99_ms(server, tmp, query, seconds):
    b = bt.Browser("phone", tmp())
    try:
        b.get(server.url + query)
        b.wait("frames", lambda: b.js("return window.Module && Module.bgFrames || 0") > 10, 60)
        b.js(FRAME_HOOKS)
        time.sleep(seconds)
        ms = sorted(b.js("return window.bgFrameMs"))
        return ms[min(len(ms) - 1, int(len(ms) * 0.99))], len(ms), ms[-1], over(ms, 50)
    finally:
        b.close()


# The same hooks, set on the page's Module as the page makes it, before any of its scripts run.
FRAME_HOOKS_FROM_THE_START = """
  window.bgFrameMs = [];
  Object.defineProperty(window, "Module", { configurable: true, get() { return this.bgModule; }, set(m) {
    m.preMainLoop = function () { window.bgFrameStart = performance.now(); };
    m.postMainLoop = function () { window.bgFrameMs.push(performance.now() - window.bgFrameStart); };
    this.bgModule = m;
  } });
"""


def longest_frame_in_menus_ms(server, tmp, seconds):
    """Every animation frame from the first (the splash) to the main menu with the first start's
    consent prompt grown in: the frames that build the first scenes and first show their art."""
    b = bt.Browser("phone", tmp())
    try:
        b.driver.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": FRAME_HOOKS_FROM_THE_START})
        b.get(server.url + "?sw=0")
        time.sleep(seconds)
        ms = b.js("return window.bgFrameMs")
        # Every frame the game counted was measured.
        missed = b.js("return Module.bgFrames") - len(ms)
        return max(ms), len(ms), over(ms, 50), missed
    finally:
        b.close()


def longest_frame_with_feed_ms(server, tmp, seconds):
    """The longest animation frame while the demo feed's pictures arrive and are decoded, and a
    game is played to its end (the full-screen promotion): the pictures are decoded a slice a frame."""
    import subprocess
    make_feed = os.path.join(os.path.dirname(server.folder), "..", "build", "make_feed")
    if not os.access(make_feed, os.X_OK):
        return None
    import tempfile
    feed_dir = tempfile.mkdtemp(dir=tmp())
    feed = bt.Server(feed_dir, cors=True)
    subprocess.run([make_feed, feed_dir, feed.url.rstrip("/")], check=True, stdout=subprocess.DEVNULL)
    feed.start()
    b = bt.Browser("phone", tmp())
    try:
        b.get(server.url + "?sw=0&autoplay=1&seed=2&mode=ai&screenshot=/tmp/last.png&feed=" + feed.url + "main.plist")
        b.js(FRAME_HOOKS)
        end = time.time() + seconds
        while time.time() < end and not any("run_ended" in l for l in b.lines()):
            time.sleep(0.5)
        ms = b.js("return window.bgFrameMs")
        slices = b.js("return [Module.bgSlices || 0, Module.bgSliceMaxMs || 0]")
        return max(ms), len(ms), max(ms[30:] or [0]), slices, over(ms, 50)
    finally:
        b.close()
        feed.stop()


def cpu_share(server, tmp, query, settle, seconds):
    """The page's main thread busy time over wall time (DevTools' TaskDuration)."""
    b = bt.Browser("phone", tmp())
    try:
        b.get(server.url + query)
        b.wait("frames", lambda: b.js("return window.Module && Module.bgFrames || 0") > 10, 60)
        time.sleep(settle)
        b.driver.execute_cdp_cmd("Performance.enable", {})

        def task():
            m = b.driver.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]
            return {x["name"]: x["value"] for x in m}["TaskDuration"]

        t0, w0 = task(), time.time()
        time.sleep(seconds)
        return (task() - t0) / (time.time() - w0)
    finally:
        b.close()


def main():
    site, bare, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    import tempfile
    import shutil
    root = tempfile.mkdtemp(prefix="bg-web-bench.")
    tmp = lambda: tempfile.mkdtemp(dir=root)  # noqa: E731
    game, plain = bt.Server(site).start(), bt.Server(bare).start()
    try:
        ff_game, ff_bare = first_frame_ms(game, tmp, runs), first_frame_ms(plain, tmp, runs)
        p99_game, n_game, max_game, over_game = frame_p99_ms(
            game, tmp, "?sw=0&autoplay=3&seed=1&mode=ai&screenshot=/tmp/last.png", 20)
        p99_bare, n_bare, max_bare, _ = frame_p99_ms(plain, tmp, "", 10)
        menus = longest_frame_in_menus_ms(game, tmp, 9)
        longest = longest_frame_with_feed_ms(game, tmp, 120)
        cpu_game = cpu_share(game, tmp, "?sw=0&scene=3&mode=ai", 3, 10)
        cpu_bare = cpu_share(plain, tmp, "", 3, 10)
    finally:
        game.stop()
        plain.stop()
        shutil.rmtree(root, ignore_errors=True)

    def line(what, value, unit, bare_value, target, fmt="%.1f"):
        ok = "meets" if value <= target else "MISSES"
        ratio = value / bare_value if bare_value > 0 else float("inf")
        print(("%-44s " + fmt + " %s  (bare SDL2 page " + fmt + " %s, ratio %.2f; target %s %s: %s)") %
              (what, value, unit, bare_value, unit, ratio, fmt % target, unit, ok))

    print("web benchmark, headless Chromium, phone metrics (2340x1080 at 3), %d cold starts each" % runs)
    line("navigation to the first drawn frame, median", ff_game, "ms", ff_bare, 1500, "%.0f")
    line("work in one animation frame in a game, p99", p99_game, "ms", p99_bare, 8.0, "%.2f")
    print("%-44s %d and %d frames measured" % ("", n_game, n_bare))
    print("%-44s %.1f ms, %d frames over 50 ms (bare SDL2 page %.1f ms; target 50 ms: %s)" % (
        "longest frame in that game", max_game, over_game, max_bare, "meets" if max_game <= 50 else "MISSES"))
    print("%-44s %.1f ms over %d frames, %d over 50 ms%s (target 50 ms: %s)" % (
        "longest frame, splash to the consent prompt", menus[0], menus[1], menus[2],
        ", %d frames not measured" % menus[3] if menus[3] > 0 else "", "meets" if menus[0] <= 50 else "MISSES"))
    if longest:
        print("%-44s %.1f ms over %d frames, %d over 50 ms, %.1f ms after the first 30 (target 50 ms: %s)" % (
            "longest frame, demo feed and a whole game", longest[0], longest[1], longest[4], longest[2],
            "meets" if longest[0] <= 50 else "MISSES"))
        print("%-44s %.1f ms, longest of %d slices (target 50 ms: %s)" % (
            "picture decoding in one frame", longest[3][1], longest[3][0], "meets" if longest[3][1] <= 50 else "MISSES"))
    else:
        print("longest frame with the demo feed: not measured (build/make_feed missing)")
    line("main thread CPU waiting for a roll", cpu_game, "cores", cpu_bare, 0.1, "%.3f")


if __name__ == "__main__":
    main()
