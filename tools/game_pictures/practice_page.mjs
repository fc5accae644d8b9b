// A browser just large enough for practice.js, for the node tests of the practice page:
// openPage(SOURCE_ROOT, HASH) loads index.html#HASH's scripts into a vm context with stand-ins
// for the canvas, the pictures and the clock, and gives the mouse and keys as the assistant
// sends them. The page starts once the pictures and scripts have "loaded", a moment later:
// wait for a setTimeout before driving it.

import { readFileSync } from "node:fs";
import vm from "node:vm";

export function openPage(root, hash) {
  const noop = () => {};
  const context2d = new Proxy({}, { get: (t, k) => (k in t ? t[k] : noop), set: (t, k, v) => ((t[k] = v), true) });
  const listeners = {};
  const intervals = [];
  const page = {
    console, Promise, Set, Map, Math, String, Number, Array, Object, JSON, Error,
    clock: 0,
    performance: { now: () => page.clock },
    location: { hash },
    document: {
      title: "",
      getElementById: () => ({ width: 848, height: 600, getContext: () => context2d,
                               addEventListener: (name, f) => (listeners[name] = f),
                               getBoundingClientRect: () => ({ left: 0, top: 0 }) }),
      createElement: (tag) => (tag === "canvas" ? { getContext: () => context2d } : {}),
      head: {
        appendChild: (script) => {
          vm.runInContext(readFileSync(`${root}/practice/${script.src}`, "utf8"), page);
          setTimeout(script.onload, 0);
        },
      },
    },
    Image: class {
      set src(path) {
        const id = /templates\/(\d+)\.png$/.exec(path);
        if (id) {
          const png = readFileSync(`${root}/resources/templates/${id[1]}.png`);
          this.width = png.readUInt32BE(16);
          this.height = png.readUInt32BE(20);
        }
        setTimeout(() => this.onload(), 0);
      }
    },
    requestAnimationFrame: noop,
    setInterval: (f) => intervals.push(f),
    setTimeout,
    addEventListener: (name, f) => (listeners[name] = f),
  };
  page.window = page;
  vm.createContext(page);
  for (const file of ["pictures/layout.js", "scripts/default.js", "rules.js", "opponent.js", "practice.js"])
    vm.runInContext(readFileSync(`${root}/practice/${file}`, "utf8"), page);

  const event = (x, y, extra) => ({ button: 0, clientX: x, clientY: y, preventDefault: noop, ...extra });
  const down = (x, y) => listeners.mousedown(event(x, y));
  const move = (x, y) => listeners.mousemove(event(x, y));
  const up = (x, y) => listeners.mouseup(event(x, y));
  return {
    title: () => page.document.title,
    down, move, up,
    key: (k) => listeners.keydown({ key: k, preventDefault: noop }),
    // Time passes in the page's own 100 ms steps.
    wait: (seconds) => {
      for (let t = 0; t < seconds; t += 0.1) {
        page.clock += 100;
        intervals.forEach((f) => f());
      }
    },
    drag: ([x0, y0], [x1, y1]) => {
      move(x0, y0); down(x0, y0); move((x0 + x1) >> 1, (y0 + y1) >> 1); move(x1 + 1, y1 - 1); move(x1, y1); up(x1, y1);
    },
    // Press and slide: down on the button, up 15 pixels to its right.
    slide: (x, y) => {
      move(x, y); down(x, y); move(x + 5, y); move(x + 10, y); move(x + 15, y); up(x + 15, y);
    },
  };
}

export const slot = (k) => [236 + 59 * k, 536];  // the middle of rack slot k
export const cell = (r, c) => [845 - 651 + 30 * c - Math.floor(c / 4) + 13, 595 - 564 + 30 * r - Math.floor(r / 4) + 11];
export const PLAY = [679, 549], RECALL = [156, 547], PASS = [34, 548];
