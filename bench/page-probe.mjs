// The page side of the editing and opening benches: plain functions that an engine
// runs in the page by their source, so each refers to nothing outside itself but
// the page's globals and the probe that installProbe leaves in window.benchProbe.

/** Watches the editor's change and layout notifications and key events for the other functions here. */
export function installProbe() {
  const ed = window.wendra.ed;
  const probe = { lastChange: performance.now(), lastLayout: performance.now(), onKey: null, onChange: null, onLayout: null };
  // The first moment after the next rendering update: an animation frame callback
  // runs just before it, a message posted from there is handled after it.
  probe.afterFrame = () => new Promise((done) => requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => done(performance.now());
    channel.port2.postMessage(0);
  }));
  // Nothing changed or laid out for a while: no pass is pending, since the pass
  // follows a change after a short delay.
  probe.quiet = async () => {
    while (performance.now() - Math.max(probe.lastChange, probe.lastLayout) < 400) {
      await new Promise((done) => setTimeout(done, 50));
    }
  };
  // A key is timed from the moment its keydown reaches the page, taken by the first
  // listener: WebKitGTK stamps event.timeStamp on another clock than performance.now().
  // Time the key spent queued behind other work before that is not seen here; the
  // heartbeat of armEdit sees it.
  window.addEventListener('keydown', () => probe.onKey?.(performance.now()), true);
  const change = ed.onChange;
  ed.onChange = () => {
    probe.lastChange = performance.now();
    probe.onChange?.(probe.lastChange);
    change();
  };
  const layout = ed.onLayout;
  ed.onLayout = () => {
    probe.lastLayout = performance.now();
    probe.onLayout?.(probe.lastLayout);
    layout();
  };
  // A field of the page given a text as typing leaves it.
  probe.setField = (id, text) => {
    const field = document.getElementById(id);
    field.value = text;
    field.dispatchEvent(new Event('input'));
  };
  window.benchProbe = probe;
}

/** Loads a document and times the pagination pass over all of it. */
export async function loadDocument(html) {
  const { ed } = window.wendra;
  ed.setHtml(html);
  ed.clearHistory();
  const t0 = performance.now();
  ed.layout();
  const pass = performance.now() - t0;
  await window.benchProbe.quiet();
  return { pass, pages: ed.pageCount };
}

/** Makes the whole document bold and takes that back, `runs` times; the times of each. */
export async function boldWholeDocument(runs) {
  const { ed } = window.wendra;
  const out = { bold: [], undo: [] };
  for (let i = 0; i < runs; i++) {
    const range = document.createRange();
    range.selectNodeContents(ed.root);
    document.getSelection().removeAllRanges();
    document.getSelection().addRange(range);
    let t0 = performance.now();
    ed.exec('bold');
    out.bold.push(performance.now() - t0);
    t0 = performance.now();
    ed.undo();
    out.undo.push(performance.now() - t0);
  }
  ed.clearHistory();
  await window.benchProbe.quiet();
  return out;
}

/**
 * Puts the caret at the end of the last paragraph and times each key typed from
 * then on: to the change notification it raises and to the next frame.
 */
export async function startTyping() {
  const { ed } = window.wendra;
  const probe = window.benchProbe;
  const paragraphs = ed.root.querySelectorAll(':scope > p');
  const last = paragraphs[paragraphs.length - 1];
  ed.focus();
  ed.caretIn(last, false);
  last.scrollIntoView({ block: 'center' });
  await probe.quiet();
  probe.typedInto = last;
  probe.keys = [];
  let open = null;
  probe.onKey = (t0) => {
    const key = { change: null, frame: null };
    probe.keys.push(key);
    open = { key, t0 };
    probe.afterFrame().then((t) => { key.frame = t - t0; });
  };
  probe.onChange = (t) => {
    if (open) open.key.change = t - open.t0;
    open = null;
  };
}

/**
 * Ends the timing of startTyping once `count` keys came, or none came for a while,
 * and the last pass is done: each key's times, and the end of the text where they
 * went. A page that was busy for long can look quiet while keys still wait for it
 * in the engine's queue.
 */
export async function stopTyping(count) {
  const probe = window.benchProbe;
  let seen = probe.keys.length;
  let since = performance.now();
  while (probe.keys.length < count && performance.now() - since < 5000) {
    if (probe.keys.length > seen) {
      seen = probe.keys.length;
      since = performance.now();
    }
    await new Promise((done) => setTimeout(done, 50));
  }
  await probe.quiet();
  probe.onKey = null;
  probe.onChange = null;
  return { keys: probe.keys, text: probe.typedInto.textContent.slice(-count).replace(/\u00a0/g, ' ') };
}

/**
 * Puts the caret at the start (`atStart`) or end of the `nth` paragraph, from the
 * middle on, that follows another paragraph, and gets ready to time the next edit:
 * the page's longest stretch without answering its 5 ms heartbeat, from the edit's
 * key (or `beginEdit`) until the pages are laid out again (the first pass after it,
 * plus a frame). The result is the promise window.benchProbe.edit.
 */
export async function armEdit(nth, atStart) {
  const { ed } = window.wendra;
  const probe = window.benchProbe;
  await probe.quiet();
  const blocks = ed.root.children;
  let i = Math.floor(blocks.length / 2) + nth * 50;
  while (!(blocks[i].tagName === 'P' && blocks[i - 1].tagName === 'P')) i++;
  ed.focus();
  ed.caretIn(blocks[i], atStart);
  blocks[i].scrollIntoView({ block: 'center' });
  await probe.afterFrame();
  const before = blocks.length;
  let start = null;
  let last = performance.now();
  let worst = 0;
  // A gap that began before the edit counts from the edit.
  const gap = (now) => (start === null ? 0 : now - Math.max(last, start));
  const beat = setInterval(() => {
    const now = performance.now();
    worst = Math.max(worst, gap(now));
    last = now;
  }, 5);
  probe.edit = new Promise((done) => {
    probe.beginEdit = (t0) => { start ??= t0; };
    probe.onKey = probe.beginEdit;
    probe.onLayout = async () => {
      if (start === null) return;
      probe.onLayout = null;
      probe.onKey = null;
      const end = await probe.afterFrame();
      clearInterval(beat);
      worst = Math.max(worst, gap(end));
      done({ stall: worst, laidOut: end - start, blocks: blocks.length - before });
    };
  });
}

/** Pastes HTML at the caret as the clipboard would hand it over; whether the editor took it. */
export function paste(html) {
  const { ed } = window.wendra;
  const data = new DataTransfer();
  data.setData('text/html', html);
  const event = new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true });
  window.benchProbe.beginEdit(performance.now());
  ed.root.dispatchEvent(event);
  return event.defaultPrevented;
}

/** The result of the edit that armEdit got ready for. */
export function editDone() {
  return window.benchProbe.edit;
}

/** The document as a .wendra file, made by the page's own serializer. */
export function wendraFile(html) {
  window.wendra.ed.setHtml(html);
  return new TextDecoder().decode(window.wendra.encode('wendra'));
}

/** Keeps a file's bytes in the page, so that handing them over is not timed. */
export function holdFile(text) {
  window.benchProbe.file = new TextEncoder().encode(text);
}

/**
 * Opens the held file as browser mode does; the time to the next frame (the first
 * pages shown) and until the whole document is in and laid out.
 */
export async function openHeldFile(name) {
  const app = window.wendra;
  const probe = window.benchProbe;
  await probe.quiet();
  const laidOut = new Promise((done) => {
    probe.onLayout = () => {
      if (app.ed.loading) return;
      probe.onLayout = null;
      done(probe.afterFrame());
    };
  });
  const t0 = performance.now();
  await app.openBytes(name, null, probe.file);
  const frame = (await probe.afterFrame()) - t0;
  return { frame, laidOut: (await laidOut) - t0, pages: app.ed.pageCount };
}

/** The marks that the page sets while it opens a file, by name, from navigation start. */
export function openMarks() {
  return Object.fromEntries(performance.getEntriesByType('mark')
    .filter((m) => m.name.startsWith('wendra.open.'))
    .map((m) => [m.name.slice('wendra.open.'.length), m.startTime]));
}

/** The times of `runs` refreshes of the ribbon with the caret at the end of the document. */
export function ribbonRefreshes(runs) {
  const app = window.wendra;
  app.ed.focus();
  app.ed.caretIn(app.ed.root.lastElementChild, false);
  const times = [];
  for (let i = 0; i < runs; i++) {
    const t0 = performance.now();
    app.updateUi();
    times.push(performance.now() - t0);
  }
  return times;
}

/**
 * Selects the last word of the document and gets ready to time a click on a control:
 * from the click's mouse-down to the change notification. Answers the control's
 * centre in page coordinates; the result is the promise window.benchProbe.click.
 */
export async function armClick(title) {
  const { ed } = window.wendra;
  const probe = window.benchProbe;
  await probe.quiet();
  const walker = document.createTreeWalker(ed.root, NodeFilter.SHOW_TEXT);
  let text = null;
  for (let n = walker.nextNode(); n; n = walker.nextNode()) if (n.textContent.trim()) text = n;
  const end = text.textContent.length;
  const range = document.createRange();
  range.setStart(text, Math.max(0, end - 5));
  range.setEnd(text, end);
  ed.focus();
  getSelection().removeAllRanges();
  getSelection().addRange(range);
  await probe.afterFrame();
  probe.click = new Promise((done) => {
    let down = null;
    window.addEventListener('mousedown', () => { down = performance.now(); }, { capture: true, once: true });
    probe.onChange = (t) => {
      probe.onChange = null;
      done(t - down);
    };
  });
  const r = document.querySelector(`#ribbon [title="${title}"]`).getBoundingClientRect();
  return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
}

export function clickDone() {
  return window.benchProbe.click;
}

/** A document of one table of `rows` × `cols` cells, the caret in the first cell. */
export async function loadTable(rows, cols) {
  const { ed } = window.wendra;
  const row = `<tr>${'<td>cell text</td>'.repeat(cols)}</tr>`;
  ed.setHtml(`<p>Before</p><table><tbody>${row.repeat(rows)}</tbody></table><p>After</p>`);
  ed.clearHistory();
  await window.benchProbe.quiet();
  ed.focus();
  ed.caretIn(ed.root.querySelector('td'), true);
}

/**
 * Times each Tab from its keydown: to the end of the key's handling (the window sees
 * the keydown last) and to the next frame. Stop with tabsDone.
 */
export function startTabs() {
  const probe = window.benchProbe;
  probe.tabs = [];
  probe.onKey = (t0) => {
    const key = { handled: null, frame: null };
    probe.tabs.push(key);
    window.addEventListener('keydown', () => { key.handled = performance.now() - t0; }, { once: true });
    probe.afterFrame().then((t) => { key.frame = t - t0; });
  };
}

export async function tabsDone(count) {
  const probe = window.benchProbe;
  while (probe.tabs.length < count || probe.tabs.some((k) => k.frame === null)) await new Promise((done) => setTimeout(done, 50));
  probe.onKey = null;
  const at = window.getSelection().anchorNode;
  const cell = (at instanceof Element ? at : at?.parentElement)?.closest('td');
  const rows = Array.from(window.wendra.ed.root.querySelectorAll('tr'));
  return { tabs: probe.tabs, row: rows.findIndex((r) => r.contains(cell ?? null)) };
}

/** Inserts a row below the middle row of the table, `runs` times: to the change and to the next frame. */
export async function insertRows(runs) {
  const { ed } = window.wendra;
  const probe = window.benchProbe;
  const out = { change: [], frame: [] };
  for (let i = 0; i < runs; i++) {
    await probe.quiet();
    const rows = ed.root.querySelectorAll('tr');
    ed.focus();
    ed.caretIn(rows[Math.floor(rows.length / 2)].cells[0], false);
    await probe.afterFrame();
    const t0 = performance.now();
    ed.tableOp('rowBelow');
    out.change.push(probe.lastChange - t0);
    out.frame.push((await probe.afterFrame()) - t0);
  }
  return out;
}

/** Times `runs` searches of the whole document for `word`: every occurrence found and painted. */
export function finds(word, runs) {
  const { ed } = window.wendra;
  const out = { times: [], count: 0 };
  for (let i = 0; i < runs; i++) {
    // A search of a new text, not one brought up to date after an edit.
    ed.clearFind();
    const t0 = performance.now();
    out.count = ed.find(word, { matchCase: false, wholeWord: false }).length;
    out.times.push(performance.now() - t0);
  }
  ed.clearFind();
  return out;
}

/**
 * Times the count of the whole document's words, characters and paragraphs: the
 * first after loading, then `runs` counts each after a character added to a paragraph
 * (which the word count in the status bar does after every pause in typing).
 */
export function statsTimes(runs) {
  const { ed } = window.wendra;
  // The same document again, as new elements: nothing of it counted yet.
  ed.setHtml(ed.getHtml(), false);
  ed.clearHistory();
  let t0 = performance.now();
  ed.stats();
  const out = { first: performance.now() - t0, afterEdit: [] };
  const paragraphs = ed.root.querySelectorAll(':scope > p');
  for (let i = 0; i < runs; i++) {
    paragraphs[Math.floor((i + 0.5) * paragraphs.length / runs)].append('x');
    t0 = performance.now();
    ed.stats();
    out.afterEdit.push(performance.now() - t0);
  }
  return out;
}

/**
 * Replace All of `word` with `replacement` through the replace bar, then undo, `runs`
 * times: the command to its end (the edit, its undo step and the search after it)
 * and to the next frame, and the undo.
 */
export async function replaceAlls(word, replacement, runs) {
  const app = window.wendra;
  const probe = window.benchProbe;
  const out = { replace: [], frame: [], undo: [], count: 0 };
  app.openFind(true);
  probe.setField('find-r', replacement);
  for (let i = 0; i < runs; i++) {
    probe.setField('find-q', word);
    await probe.quiet();
    out.count = Number(/of (\d+)/.exec(document.querySelector('.find-count').textContent)?.[1] ?? 0);
    let t0 = performance.now();
    app.findBar.replaceAll();
    out.replace.push(performance.now() - t0);
    out.frame.push((await probe.afterFrame()) - t0);
    await probe.quiet();
    t0 = performance.now();
    app.ed.undo();
    out.undo.push(performance.now() - t0);
  }
  app.closeFind();
  app.ed.clearHistory();
  await probe.quiet();
  return out;
}

/**
 * Shows the navigation pane, opens the find bar on `query` when given, and records
 * from now on every call of the work the status bar, the pane and the bar do after a
 * change or a layout pass, with each key's keydown, for paneTimes.
 */
export function watchPanes(query) {
  const app = window.wendra;
  const probe = window.benchProbe;
  if (app.el.side.hidden) app.toggleOutline();
  if (query) {
    app.openFind(false);
    probe.setField('find-q', query);
  } else if (app.findOpen()) {
    app.closeFind();
  }
  probe.panes = { keys: [], calls: [], renders: [], counts: [], searches: [] };
  if (!probe.panesWrapped) {
    probe.panesWrapped = true;
    const wrap = (obj, name, list) => {
      const f = obj[name].bind(obj);
      obj[name] = (...args) => {
        const t0 = performance.now();
        const result = f(...args);
        window.benchProbe.panes?.[list].push([t0, performance.now() - t0]);
        return result;
      };
    };
    for (const [obj, name] of [[app.status, 'update'], [app.status, 'refreshFields'], [app.status, 'showSaved'], [app.outline, 'schedule'], [app.outline, 'laidOut'], [app.findBar, 'documentChanged']]) {
      wrap(obj, name, 'calls');
    }
    wrap(app.outline, 'render', 'renders');
    wrap(app.ed, 'stats', 'counts');
    wrap(app.findBar, 'run', 'searches');
    window.addEventListener('keydown', () => window.benchProbe.panes?.keys.push(performance.now()), true);
  }
}

/** What watchPanes recorded: per key, the time the per-change work took; and the deferred work's times. */
export function paneTimes() {
  const { keys, calls, renders, counts, searches } = window.benchProbe.panes;
  const perKey = keys.map((t, i) => calls
    .filter(([at]) => at >= t && at < (keys[i + 1] ?? Infinity))
    .reduce((sum, [, took]) => sum + took, 0));
  const took = (list) => list.map(([, d]) => d);
  const app = window.wendra;
  if (app.findOpen()) app.closeFind();
  window.benchProbe.panes = null;
  return { perKey, renders: took(renders), counts: took(counts), searches: took(searches) };
}

/**
 * One autosave of the document, `runs` times, each after a character added to a
 * paragraph and the layout that follows it: the time the call holds the page, and
 * the longest the page then leaves a 2 ms heartbeat waiting (the write's own work on
 * the page's thread that follows the call, in whatever tasks, included), next to the
 * longest wait of the same stretch without an autosave. The program's own
 * three-second tick is stopped, so that it takes no change before the bench does.
 * The first autosave after loading writes everything anew.
 */
export async function autosaves(runs) {
  const app = window.wendra;
  const out = { call: [], busy: [], idle: [] };
  const paragraphs = app.ed.root.querySelectorAll(':scope > p');
  app.stopAutosave();
  for (let i = 0; i < runs; i++) {
    paragraphs[Math.floor((i + 0.5) * paragraphs.length / runs)].append('x');
    await window.benchProbe.quiet();
    // The longest wait of a 2 ms heartbeat over 300 ms, with `work` done at the start.
    const longestWait = async (work) => {
      let last = performance.now();
      let longest = 0;
      const beat = setInterval(() => {
        const now = performance.now();
        longest = Math.max(longest, now - last);
        last = now;
      }, 2);
      const took = work();
      await new Promise((done) => setTimeout(done, 300));
      clearInterval(beat);
      return Math.max(took, longest);
    };
    // The same stretch without an autosave: frames the page draws meanwhile are in both.
    out.idle.push(await longestWait(() => 0));
    app.markDirty();
    let call = 0;
    out.busy.push(await longestWait(() => {
      const t0 = performance.now();
      app.autosave.run();
      return call = performance.now() - t0;
    }));
    out.call.push(call);
  }
  return out;
}

/** Inserts the table of contents at the start of the document and takes it back, `runs` times: the command's time. */
export async function contentsTimes(runs) {
  const { ed } = window.wendra;
  const times = [];
  for (let i = 0; i < runs; i++) {
    await window.benchProbe.quiet();
    ed.focus();
    ed.caretIn(ed.root.firstElementChild, true);
    const t0 = performance.now();
    window.wendra.insertToc();
    times.push(performance.now() - t0);
    ed.undo();
  }
  ed.clearHistory();
  return times;
}

/**
 * Preparing the desktop program's print: the clean copy, laid out and cut into sheets
 * with their headers and footers. The host's print is stubbed to answer at once, so
 * the time is the page's alone. Returns each run's time and the sheet count.
 */
export async function printTimes(runs) {
  const app = window.wendra;
  const area = document.getElementById('print-area');
  let sheets = 0;
  const host = app.hostWindow;
  app.hostWindow = { print: async () => { sheets = area.childElementCount; return true; } };
  const times = [];
  for (let i = 0; i < runs; i++) {
    await window.benchProbe.quiet();
    const t0 = performance.now();
    await app.print();
    times.push(performance.now() - t0);
  }
  app.hostWindow = host;
  return { times, sheets };
}

/**
 * Switching the look between light and dark: the time to apply it and recalculate
 * the style (forced by reading computed styles), and the time until the next frame
 * has been produced after the switch.
 */
export async function lookTimes(runs) {
  const app = window.wendra;
  const out = { style: [], frame: { light: [], dark: [] }, floor: { light: [], dark: [] } };
  const nextFrame = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
  for (let i = 0; i < runs; i++) {
    await window.benchProbe.quiet();
    const t0 = performance.now();
    app.setDark(!app.isDark());
    getComputedStyle(document.getElementById('ribbon')).backgroundColor;
    getComputedStyle(app.ed.root).color;
    out.style.push(performance.now() - t0);
    await nextFrame();
    out.frame[app.isDark() ? 'dark' : 'light'].push(performance.now() - t0);
  }
  // The engine's own floor in each mode: a frame after repainting the whole window
  // with nothing restyled but one background.
  const area = document.getElementById('workspace');
  for (const mode of ['light', 'dark']) {
    if (app.isDark() !== (mode === 'dark')) app.setDark(mode === 'dark');
    for (let i = 0; i < runs; i++) {
      await window.benchProbe.quiet();
      const t0 = performance.now();
      area.style.background = i % 2 ? '#e9ebee' : '#1b1b1b';
      await nextFrame();
      out.floor[mode].push(performance.now() - t0);
    }
    area.style.background = '';
  }
  return out;
}

/**
 * Runs an animated scene over a gradient at a quality, without pausing when the window
 * is not focused, and gets ready for sceneFrames: each drawn frame's main-thread time
 * is recorded from then on. With `scene` "none" the gradient stays only when `wallpaper` is set.
 */
export async function runScene(scene, quality, wallpaper = scene !== 'none') {
  const app = window.wendra;
  const look = JSON.parse(JSON.stringify(app.looks.look));
  Object.assign(look.wall, { mode: wallpaper ? 'gradient' : 'none', a: '#14052b', b: '#3a0a4f' });
  Object.assign(look.anim, { id: scene, quality, pauseUnfocused: false, speed: 100, amount: 100 });
  Object.assign(look, { id: 'custom', sheetAlpha: 70, uiAlpha: 80 });
  app.setLook(look);
  const engine = app.wallpaper;
  const probe = window.benchProbe;
  probe.frames = [];
  const draw = engine.draw;
  if (draw) {
    engine.draw = (ctx, t, dt) => {
      const t0 = performance.now();
      draw(ctx, t, dt);
      probe.frames.push(performance.now() - t0);
    };
  }
  await new Promise((done) => setTimeout(done, 500));
  probe.frames = [];
  return { running: engine.running, width: engine.cv.width, height: engine.cv.height };
}

/** The main-thread times of the frames drawn since runScene or the last call, and starts afresh. */
export function sceneFrames() {
  const probe = window.benchProbe;
  const frames = probe.frames;
  probe.frames = [];
  return frames;
}

/**
 * The engine's floor for any animation: a 20-pixel square in a corner changing colour
 * `fps` times a second, with the wallpaper gone; stopped by the next call with 0.
 */
export function runFloor(fps) {
  const probe = window.benchProbe;
  cancelAnimationFrame(probe.floorFrame ?? 0);
  probe.floorSquare?.remove();
  if (!fps) return;
  const square = document.createElement('div');
  square.style.cssText = 'position: fixed; left: 0; bottom: 0; width: 20px; height: 20px; z-index: 5';
  document.body.append(square);
  probe.floorSquare = square;
  probe.frames = [];
  let last = 0;
  const tick = (now) => {
    probe.floorFrame = requestAnimationFrame(tick);
    if (now - last < 1000 / fps - 2) return;
    last = now;
    const t0 = performance.now();
    square.style.background = probe.frames.length % 2 ? '#d04020' : '#2040d0';
    probe.frames.push(performance.now() - t0);
  };
  probe.floorFrame = requestAnimationFrame(tick);
}
