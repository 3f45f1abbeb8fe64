// The page around the game: starts it with the options of the address, keeps the canvas the
// size of the screen at the device's pixel ratio, persists the saved data (IndexedDB), unpacks
// the menu music, and does what only a page can do on the first touch or key: sound, full
// screen, landscape. Version @BG_VERSION@.
"use strict";
(function () {
  const canvas = document.getElementById("canvas");
  const turn = document.getElementById("turn");
  const status = document.getElementById("status");
  const query = new URLSearchParams(location.search);
  const DATA = "/data";

  // ---- The canvas: the whole viewport in landscape; in portrait the widest landscape board
  // that fits, with a line asking to turn the device. SDL reads the canvas's CSS size and gives
  // it devicePixelRatio times as many pixels.
  function layout() {
    const w = window.innerWidth, h = window.innerHeight;
    const portrait = h > w;
    let cw = w, ch = h;
    if (portrait) ch = Math.round((w * 9) / 16);
    canvas.style.width = cw + "px";
    canvas.style.height = ch + "px";
    canvas.style.top = portrait ? Math.round((h - ch) / 2) + "px" : "0px";
    turn.hidden = !portrait;
    return [Math.max(64, cw), Math.max(64, ch)];
  }
  window.addEventListener("resize", layout);
  const size = layout();

  // ---- The command line from the address: ?autoplay=N&seed=S&mode=ai|multi&fast=1&feed=URL
  // &scene=N&verbose=1, and ?prefs=1 to print the saved preferences. Values go through the
  // game's own command-line checks.
  function commandLine() {
    if (query.get("prefs") === "1") return ["prefs", "--data-dir", DATA];
    const args = ["--data-dir", DATA, "--window", size[0] + "x" + size[1]];
    const pass = { autoplay: "--autoplay", seed: "--seed", mode: "--mode", feed: "--feed", scene: "--scene",
                   step: "--step", player: "--player", opponent: "--opponent", screenshot: "--screenshot" };
    for (const [key, option] of Object.entries(pass)) {
      if (query.has(key)) args.push(option, query.get(key));
    }
    if (query.get("fast") === "1") args.push("--fast");
    if (query.get("verbose") === "1") args.push("--verbose");
    return args;
  }

  // ---- The menu music, compressed for the download (web/adpcm.py): unpacked into the WAV the
  // game reads, where the desktop keeps it.
  const STEPS = [7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 21, 23, 25, 28, 31, 34, 37, 41, 45, 50, 55, 60, 66, 73,
    80, 88, 97, 107, 118, 130, 143, 157, 173, 190, 209, 230, 253, 279, 307, 337, 371, 408, 449, 494, 544, 598, 658,
    724, 796, 876, 963, 1060, 1166, 1282, 1411, 1552, 1707, 1878, 2066, 2272, 2499, 2749, 3024, 3327, 3660, 4026,
    4428, 4871, 5358, 5894, 6484, 7132, 7845, 8630, 9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350,
    22385, 24623, 27086, 29794, 32767];
  const INDEX = [-1, -1, -1, -1, 2, 4, 6, 8];
  function unpackMusic(FS) {
    const packed = "/share/backgammon/menu-music.adpcm";
    let d;
    try { d = FS.readFile(packed); } catch (e) { return; }
    const magic = "BGIMA1\0\0";
    for (let i = 0; i < 8; ++i) if (d[i] !== magic.charCodeAt(i)) return;
    const v = new DataView(d.buffer, d.byteOffset, d.byteLength);
    const rate = v.getUint32(8, true), count = v.getUint32(12, true), block = v.getUint32(16, true);
    const wav = new Uint8Array(44 + count * 2);
    const w = new DataView(wav.buffer);
    const tag = (at, s) => { for (let i = 0; i < 4; ++i) wav[at + i] = s.charCodeAt(i); };
    tag(0, "RIFF"); w.setUint32(4, 36 + count * 2, true); tag(8, "WAVE"); tag(12, "fmt ");
    w.setUint32(16, 16, true); w.setUint16(20, 1, true); w.setUint16(22, 1, true); w.setUint32(24, rate, true);
    w.setUint32(28, rate * 2, true); w.setUint16(32, 2, true); w.setUint16(34, 16, true); tag(36, "data");
    w.setUint32(40, count * 2, true);
    let at = 20, n = 0, out = 44;
    while (n < count && at + 4 <= d.length) {
      const len = Math.min(block, count - n);
      let pred = v.getInt16(at, true), index = d[at + 2];
      at += 4;
      w.setInt16(out, pred, true); out += 2;
      for (let i = 0; i < len - 1; ++i) {
        const byte = d[at + (i >> 1)];
        const code = i & 1 ? byte >> 4 : byte & 15;
        const step = STEPS[index];
        let diff = step >> 3;
        if (code & 1) diff += step >> 2;
        if (code & 2) diff += step >> 1;
        if (code & 4) diff += step;
        pred = code & 8 ? Math.max(-32768, pred - diff) : Math.min(32767, pred + diff);
        index = Math.max(0, Math.min(88, index + INDEX[code & 7]));
        w.setInt16(out, pred, true); out += 2;
      }
      at += len >> 1;
      n += len;
    }
    FS.writeFile("/share/backgammon/menu-music.wav", wav);
    FS.unlink(packed);
  }

  // ---- The first touch or key: the browser allows sound, full screen and the orientation lock
  // only from there, and only in the events that carry the user's activation: a key, a mouse
  // button going down, a finger or pen lifting (a finger landing does not count, so a request made
  // in its pointerdown is refused). The first of those does it; earlier ones are passed over.
  let touched = false;
  function activated(e) {
    if (navigator.userActivation) return navigator.userActivation.isActive;
    return e.type !== "pointerdown" || e.pointerType === "mouse";
  }
  function firstGesture(e) {
    if (!activated(e)) return;
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === "suspended") audio.resume().catch(function () {});
    if (touched) return;
    touched = true;
    if (e.pointerType === "touch" || e.type === "touchend") enterFullScreen();
  }
  // Full screen, then the landscape lock, which browsers grant only in full screen and only on a
  // phone or tablet: refused elsewhere, the page stays as it is (the layout handles portrait).
  // In full screen a browser takes Escape for itself (it leaves full screen) and the game would
  // never see its back key; where the browser can leave Escape to the page (the keyboard lock), it
  // does, and a long press of Escape still leaves full screen.
  function enterFullScreen() {
    const root = document.documentElement;
    if (!root.requestFullscreen || document.fullscreenElement || query.get("fullscreen") === "0") return;
    root.requestFullscreen({ navigationUI: "hide" })
      .then(function () {
        if (navigator.keyboard && navigator.keyboard.lock) navigator.keyboard.lock(["Escape"]).catch(function () {});
        if (screen.orientation && screen.orientation.lock) return screen.orientation.lock("landscape");
      })
      .catch(function (e) {
        console.info("backgammon: " + (document.fullscreenElement ? "no landscape lock" : "no full screen") +
                     " (" + (e && e.name ? e.name : e) + ")");
      });
  }
  for (const type of ["pointerdown", "pointerup", "touchend", "keydown"]) {
    window.addEventListener(type, firstGesture, true);
  }

  function say(text) {
    status.textContent = text;
    status.hidden = !text;
  }

  // Everything the game printed, for the browser tests (and a look from the developer tools).
  const lines = (window.bgLines = []);
  window.addEventListener("error", function (e) {
    lines.push("uncaught: " + (e.error && e.error.stack ? e.error.stack : e.message));
  });
  // Where a press on a named control of the game lands, in the page's CSS pixels (null when it
  // is not shown).
  window.bgNodePoint = function (name) {
    if (!Module._bg_web_node_x) return null;
    const n = lengthBytesUTF8(name) + 1, p = Module._malloc(n);
    Module.stringToUTF8(name, p, n);
    const x = Module._bg_web_node_x(p), y = Module._bg_web_node_y(p);
    Module._free(p);
    if (Number.isNaN(x) || Number.isNaN(y)) return null;
    const r = canvas.getBoundingClientRect();
    return { x: r.left + (x * r.width) / canvas.width, y: r.top + (y * r.height) / canvas.height };
  };
  function lengthBytesUTF8(s) { return Module.lengthBytesUTF8(s); }

  const Module = (window.Module = {
    canvas: canvas,
    arguments: [],
    print: function (text) { lines.push(text); console.log(text); },
    printErr: function (text) { lines.push(text); console.warn(text); },
    setStatus: function (text) { say(text ? "Loading…" : ""); },
    onRunEnded: function () {
      if (query.has("autoplay") || query.has("prefs")) return;
      say("The game has closed. Tap to start it again.");
      status.onclick = function () { location.reload(); };
    },
    preRun: [function () {
      // The GPU renderer: the page's WebGL, never the desktop's question about the display.
      Module.ENV.SDL_RENDER_DRIVER = "opengles2";
      // The page's canvas is the display (the game asks for one before it opens its window).
      Module.ENV.SDL_VIDEODRIVER = "emscripten";
    }],
    onRuntimeInitialized: function () {
      const FS = Module.FS;
      unpackMusic(FS);
      FS.mkdir(DATA);
      FS.mount(FS.filesystems.IDBFS, {}, DATA);
      // The saved data first, then the game: it reads its preferences as it starts.
      FS.syncfs(true, function (err) {
        if (err) console.warn("backgammon: the saved data could not be read from the browser's storage", err);
        say("");
        const status = Module.callMain(commandLine());
        // The game's run stays on the stack where it was built (web_frame_loop.cpp); a run that
        // ended at once (a command-line error, ?prefs=1) says so as the game does at its end.
        if (Module.bgKeepStack) Module.bgKeepStack();
        else Module.print('{"run_ended":' + (typeof status === "number" ? status : 1) + "}");
      });
    },
  });

  // ---- Offline start: the service worker keeps every file of the site.
  if ("serviceWorker" in navigator && query.get("sw") !== "0") {
    navigator.serviceWorker.register("sw.js").catch(function (e) {
      console.warn("backgammon: no offline copy (" + (e && e.message ? e.message : e) + ")");
    });
  }
})();
