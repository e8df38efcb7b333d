// The program's window, page, security policy and life cycle.
import { test, expect } from '@playwright/test';
import { createServer } from 'node:http';
import { join } from 'node:path';
import { reports, shareDesktop, waitFor } from './harness.mjs';

let desktop;
let session;
shareDesktop((d) => { desktop = d; });
test.beforeEach(async () => {
  session = await desktop.launch();
});
test.afterEach(async () => {
  await session?.end();
});

// A strip marked as a drag region along the top of the page, holding a button.
async function addDragStrip() {
  await session.execute(`
    const strip = document.createElement('div');
    strip.id = 'test-strip';
    strip.setAttribute('data-drag-region', '');
    strip.style.cssText = 'position:fixed;left:0;top:0;width:600px;height:40px;z-index:99999;background:#345';
    const button = document.createElement('button');
    button.id = 'test-button';
    button.textContent = 'B';
    button.style.cssText = 'position:absolute;left:300px;top:5px;width:60px;height:30px';
    button.onmousedown = () => { window.buttonPressed = (window.buttonPressed || 0) + 1; };
    strip.appendChild(button);
    document.body.appendChild(strip);`);
}

// Presses at a point of the window, moves through points given relative to
// where the window was at the press, and releases. The page asks for a move or
// resize only when the pointer first moves, so the first movement is followed
// by a pause long enough for that request to reach the window manager.
async function pointerPress(at, moves = []) {
  const origin = await session.geometry();
  const to = (p) => desktop.x('xdotool', 'mousemove', String(origin.x + p.x), String(origin.y + p.y));
  await to(at);
  await desktop.x('xdotool', 'mousedown', '1');
  for (const [i, m] of moves.entries()) {
    await to(m);
    await new Promise((r) => setTimeout(r, i === 0 ? 1000 : 200));
  }
  await desktop.x('xdotool', 'mouseup', '1');
}

test('opens one undecorated 1280 x 820 window, centred, titled Document1 - Wendra', async () => {
  expect(await session.title()).toBe('Document1 - Wendra');
  const g = await session.geometry();
  expect({ width: g.width, height: g.height }).toEqual({ width: 1280, height: 820 });
  expect({ x: g.x, y: g.y }).toEqual({ x: (1920 - 1280) / 2, y: (1080 - 820) / 2 });
  // No system frame: the window manager draws no decorations around it.
  const hints = await desktop.x('xprop', '-id', await session.window(), '_MOTIF_WM_HINTS', '_NET_FRAME_EXTENTS');
  expect(hints).toMatch(/_MOTIF_WM_HINTS\(_MOTIF_WM_HINTS\) = 0x[23], 0x[0-9a-f]+, 0x0,/);
  expect(hints).toMatch(/_NET_FRAME_EXTENTS\(CARDINAL\) = 0, 0, 0, 0/);
  expect(await session.invoke('window.is_decorated')).toEqual({ value: false });
  // For a person to look at: the page as the web view draws it, and the screen.
  await session.screenshot(join(reports, 'host-page.png'));
  await desktop.x('import', '-window', 'root', join(reports, 'host-screen.png'));
});

test('a close request reaches the page, and a cancelled close keeps the program running', async () => {
  // Unsaved changes make the page ask before it closes; answering Cancel keeps it open.
  await session.evaluate(`
    window.wendra.ed.focus();
    document.execCommand('insertText', false, 'unsaved');
    window.closeRequests = 0;
    await window.__WENDRA_IPC__.listen('close-requested', () => { window.closeRequests += 1; });`);
  const cancelQuestion = async () => {
    await waitFor(() => session.execute(`return !!document.querySelector('.dlg')`), 'the unsaved-changes question');
    await session.execute(`[...document.querySelectorAll('.dlg .btn')].find((b) => b.textContent === 'Cancel').click(); return true`);
  };
  // The page's own close button, then the window manager's Alt+F4.
  await session.invoke('window.close');
  await waitFor(async () => (await session.execute('return window.closeRequests')) === 1, 'the first close request');
  await cancelQuestion();
  await desktop.x('xdotool', 'windowactivate', '--sync', await session.window());
  await desktop.x('xdotool', 'key', 'alt+F4');
  await waitFor(async () => (await session.execute('return window.closeRequests')) === 2, 'the Alt+F4 close request');
  await cancelQuestion();
  expect(await session.title()).toBe('Document1 • - Wendra');
  expect(await session.invoke('window.is_visible')).toEqual({ value: true });
});

test('the process exits with status 0 after the page destroys the window', async () => {
  // Sent after this script has returned: the view goes with the window, so
  // WebDriver would get no answer from a script still running.
  await session.execute('setTimeout(() => window.__WENDRA_IPC__.invoke("window.destroy"), 200)');
  expect(await session.exitStatus()).toBe(0);
});

test('the security policy blocks pictures from another origin and allows data URLs', async () => {
  let requests = 0;
  const server = createServer((_, res) => {
    requests += 1;
    res.writeHead(200, { 'Content-Type': 'image/gif' });
    res.end(Buffer.from('R0lGODlhAQABAAAAACw=', 'base64'));
  });
  await new Promise((r) => server.listen(0, '127.0.0.1', r));
  try {
    const url = `http://127.0.0.1:${server.address().port}/picture.gif`;
    const result = await session.evaluate(
      `const load = (src) => new Promise((done) => {
         const img = new Image();
         img.onload = () => done('loaded ' + img.naturalWidth);
         img.onerror = () => done('blocked');
         img.src = src;
       });
       const violations = [];
       document.addEventListener('securitypolicyviolation', (e) => violations.push(e.violatedDirective));
       const foreign = await load(args[0]);
       const dataUrl = await load('data:image/gif;base64,R0lGODlhAQABAIAAAP///wAAACH5BAEAAAAALAAAAAABAAEAAAICRAEAOw==');
       let fetched;
       try { await fetch(args[0]); fetched = 'fetched'; } catch { fetched = 'refused'; }
       await new Promise((r) => setTimeout(r, 100));
       return { foreign, dataUrl, fetched, violations };`,
      url,
    );
    expect(result).toEqual({ foreign: 'blocked', dataUrl: 'loaded 1', fetched: 'refused', violations: ['img-src', 'connect-src'] });
    expect(requests).toBe(0);
  } finally {
    server.close();
  }
});

test('calls outside the permissions are refused and the page cannot leave or open windows', async () => {
  for (const command of ['window.set_size', 'window.set_position', 'window.create', 'window.set_decorations']) {
    expect(await session.invoke(command, { width: 10, height: 10, x: 0, y: 0 })).toEqual({
      error: `command ${command} is not allowed`,
    });
  }
  expect(await session.invoke('read_file', { path: 7 })).toEqual({
    error: 'invalid args for command read_file: key path must be a string',
  });
  expect(await session.execute('return window.open("wendra://localhost/index.html") === null')).toBe(true);
  await session.execute('location.href = "http://127.0.0.1:9/elsewhere"');
  await new Promise((r) => setTimeout(r, 500));
  expect(await session.execute('return location.href')).toBe('wendra://localhost/index.html');
  expect((await session.geometry()).width).toBe(1280);
});

test('maximize, restore, minimize and the resized event', async () => {
  await session.evaluate(`
    window.resizes = [];
    await window.__WENDRA_IPC__.listen('resized', (e) => window.resizes.push(e.payload));`);
  await session.invoke('window.toggle_maximize');
  await waitFor(async () => (await session.invoke('window.is_maximized')).value === true, 'maximized');
  await waitFor(async () => (await session.geometry()).width === 1920, 'the maximized size');
  await waitFor(async () => (await session.execute('return window.resizes.some((s) => s.width === 1920)')), 'a resized event');
  await session.invoke('window.toggle_maximize');
  await waitFor(async () => (await session.invoke('window.is_maximized')).value === false, 'restored');
  await waitFor(async () => (await session.geometry()).width === 1280, 'the restored size');
  await session.invoke('window.minimize');
  await waitFor(async () => (await session.invoke('window.is_minimized')).value === true, 'minimized');
});

test('dragging a drag region moves the window; a double click maximizes; a button in it does not move', async () => {
  await addDragStrip();
  const before = await session.geometry();
  // On a busy machine the window manager may take the move only after the button is
  // up, and then the press moved nothing; such a press is tried again.
  let moved = null;
  for (let attempt = 0; attempt < 3 && !moved; attempt++) {
    await pointerPress({ x: 100, y: 20 }, [{ x: 110, y: 25 }, { x: 150, y: 40 }, { x: 200, y: 70 }]);
    moved = await waitFor(async () => {
      const g = await session.geometry();
      return g.x !== before.x || g.y !== before.y ? g : null;
    }, 'the window to move', 5000).catch(() => null);
  }
  expect(moved).not.toBeNull();
  expect({ dx: moved.x - before.x, dy: moved.y - before.y }).toEqual({ dx: 100, dy: 50 });

  await pointerPress({ x: 320, y: 20 }, [{ x: 420, y: 80 }]);
  await new Promise((r) => setTimeout(r, 300));
  expect(await session.geometry()).toEqual(moved);
  expect(await session.execute('return window.buttonPressed')).toBe(1);

  // On a busy machine the two clicks may arrive too far apart to make a double click:
  // such a pair is tried again.
  let maximized = false;
  for (let attempt = 0; attempt < 3 && !maximized; attempt++) {
    await desktop.x('xdotool', 'mousemove', '--window', await session.window(), '100', '20');
    await desktop.x('xdotool', 'click', '--repeat', '2', '--delay', '80', '1');
    maximized = await waitFor(async () => (await session.invoke('window.is_maximized')).value === true, 'maximized by double click', 5000)
      .catch(() => false);
  }
  expect(maximized).toBe(true);
});

test('the frameless edges resize the window, never below 720 x 420', async () => {
  const before = await session.geometry();
  // The bottom-right corner, dragged far inwards.
  await pointerPress({ x: before.width - 2, y: before.height - 2 }, [
    { x: before.width - 10, y: before.height - 10 },
    { x: before.width - 200, y: before.height - 200 },
    { x: 100, y: 100 },
  ]);
  const g = await waitFor(async () => {
    const now = await session.geometry();
    return now.width !== before.width ? now : null;
  }, 'the resize');
  expect({ width: g.width, height: g.height }).toEqual({ width: 720, height: 420 });
});
