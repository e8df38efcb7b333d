// The file commands in the real program: native dialogs driven with real keys, the
// unsaved-changes question, failures, and the command-line document.
import { test, expect } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { chmodSync, existsSync, mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { deflateRawSync } from 'node:zlib';
import { reports, shareDesktop, waitFor } from './harness.mjs';
import { rawZip } from '../../formats/docx-read.testkit.ts';

let desktop;
let session;
shareDesktop((d) => { desktop = d; });
test.afterEach(async () => {
  await session?.end();
  session = undefined;
});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const title = () => session.title();
const html = () => session.execute('return window.wendra.ed.getHtml()');
const run = (command) => session.execute(`void window.wendra.${command}; return true`);
const windowNamed = async (pattern) => {
  const ids = (await desktop.x('xdotool', 'search', '--onlyvisible', '--name', pattern)).trim();
  return ids ? ids.split('\n')[0] : '';
};

/** Answers the native file dialog by typing a full path into it, as a person would. */
async function answerDialog(pattern, path) {
  const id = await waitFor(() => windowNamed(pattern), `the ${pattern} dialog`);
  await desktop.x('xdotool', 'windowactivate', '--sync', id);
  await sleep(300);
  await desktop.x('xdotool', 'key', '--clearmodifiers', 'ctrl+a');
  await desktop.x('xdotool', 'type', '--delay', '15', path);
  await sleep(200);
  await desktop.x('xdotool', 'key', 'Return');
  await waitFor(async () => !(await windowNamed(pattern)), `the ${pattern} dialog to close`);
}

/** The page's message box: its text, then a click on one of its buttons. */
async function messageBox() {
  return waitFor(() => session.execute(`const d = document.querySelector('.dlg'); return d && d.querySelector('.msg')?.textContent`), 'a message box');
}
async function answerMessage(label) {
  await session.execute(`const d = document.querySelector('.dlg'); d.dataset.answered = '1';
    [...d.querySelectorAll('.btn')].find((b) => b.textContent === arguments[0]).click(); return true`, label);
  await waitFor(async () => !(await session.execute(`return !!document.querySelector('.dlg[data-answered]')`)), 'the message box to close');
}

/** Types at the end of the document. */
async function type(text) {
  await session.evaluate(`const ed = window.wendra.ed; ed.focus(); ed.caretIn(ed.root.lastElementChild, false);
    document.execCommand('insertText', false, args[0]);`, text);
}

test('save as, start anew, open it again; save writes without a dialog', async () => {
  session = await desktop.launch();
  const folder = join(desktop.home, 'docs');
  mkdirSync(folder, { recursive: true });
  const path = join(folder, 'Quarterly report.wendra');
  await type('Kept across files');
  await session.evaluate(`const ed = window.wendra.ed; ed.checkpoint();
    ed.setPage({ ...ed.page, size: 'Legal', width: 816, height: 1344, footer: 'Page {page}' }); window.wendra.markDirty();`);
  expect(await title()).toBe('Document1 • - Wendra');

  await run('saveAs()');
  await answerDialog('Save', path);
  await waitFor(async () => (await title()) === 'Quarterly report - Wendra', 'the saved title');
  const saved = JSON.parse(readFileSync(path, 'utf8'));
  expect(saved).toMatchObject({ app: 'wendra', html: '<p>Kept across files</p>', page: { size: 'Legal', footer: 'Page {page}' } });
  expect(existsSync(`${path}.wendra-tmp`)).toBe(false);

  await run('newDoc()');
  await waitFor(async () => (await title()) === 'Document2 - Wendra', 'a new document');
  expect(await html()).toBe('<p><br></p>');

  await run('open()');
  await answerDialog('Open', path);
  await waitFor(async () => (await title()) === 'Quarterly report - Wendra', 'the opened document');
  expect(await html()).toBe('<p>Kept across files</p>');
  expect(await session.execute('return window.wendra.ed.page')).toMatchObject({ size: 'Legal', width: 816, height: 1344, footer: 'Page {page}' });
  expect(await session.execute('return window.wendra.doc')).toEqual({ name: 'Quarterly report', path, format: 'wendra', dirty: false });
  expect(await session.execute('return window.wendraHost.readRecent()[0].path')).toBe(path);

  await type(' and more');
  expect(await title()).toBe('Quarterly report • - Wendra');
  const before = statSync(path).mtimeMs;
  expect(await session.evaluate('return await window.wendra.save()')).toBe(true);
  expect(await windowNamed('Save')).toBe('');
  expect(await title()).toBe('Quarterly report - Wendra');
  expect(statSync(path).mtimeMs).toBeGreaterThanOrEqual(before);
  expect(JSON.parse(readFileSync(path, 'utf8')).html).toBe('<p>Kept across files and more</p>');
});

test('save as a Word document: LibreOffice reads it, the title follows, save again asks nothing', async () => {
  session = await desktop.launch();
  const folder = join(desktop.home, 'word');
  mkdirSync(folder, { recursive: true });
  const path = join(folder, 'report.docx');
  await type('Written for Word');
  await run('saveAs()');
  await answerDialog('Save', path);
  await waitFor(async () => (await title()) === 'report - Wendra', 'the saved title');
  expect(await session.execute('return window.wendra.doc')).toMatchObject({ name: 'report', path, format: 'docx', dirty: false });
  // LibreOffice reads the package back to the same text.
  const text = () => {
    const out = join(folder, 'txt');
    execFileSync('soffice', [`-env:UserInstallation=file://${join(desktop.home, 'lo-profile')}`, '--headless',
      '--convert-to', 'txt:Text (encoded):UTF8', '--outdir', out, path], { stdio: 'ignore', timeout: 180_000 });
    return readFileSync(join(out, 'report.txt'), 'utf8').trim();
  };
  expect(text()).toBe('Written for Word');

  await type(' and saved again');
  await waitFor(async () => (await title()) === 'report • - Wendra', 'the changed title');
  expect(await session.evaluate('return await window.wendra.save()')).toBe(true);
  expect(await windowNamed('Save')).toBe('');
  expect(await title()).toBe('report - Wendra');
  expect(text()).toBe('Written for Word and saved again');
});

test('the unsaved-changes question on New, Open and close', async () => {
  session = await desktop.launch();
  await type('unsaved');
  const ask = 'Do you want to save the changes to \u201cDocument1\u201d?';

  await run('newDoc()');
  expect(await messageBox()).toBe(ask);
  await answerMessage('Cancel');
  expect(await html()).toBe('<p>unsaved</p>');
  expect(await title()).toBe('Document1 • - Wendra');

  // Don't Save, then cancel the file dialog: nothing was replaced.
  await run('open()');
  expect(await messageBox()).toBe(ask);
  await answerMessage("Don't Save");
  const id = await waitFor(() => windowNamed('Open'), 'the open dialog');
  await desktop.x('xdotool', 'windowactivate', '--sync', id);
  await desktop.x('xdotool', 'key', 'Escape');
  await waitFor(async () => !(await windowNamed('Open')), 'the open dialog to close');
  expect(await html()).toBe('<p>unsaved</p>');

  // Closing the window asks too; Cancel keeps the program running.
  await session.execute('document.getElementById("win-close").click(); return true');
  expect(await messageBox()).toBe(ask);
  await answerMessage('Cancel');
  await sleep(500);
  expect(await title()).toBe('Document1 • - Wendra');
  expect(await session.invoke('window.is_visible')).toEqual({ value: true });

  // The window manager's close (Alt+F4) asks the same, and Don't Save ends the program.
  await desktop.x('xdotool', 'windowactivate', '--sync', await session.window());
  await desktop.x('xdotool', 'key', 'alt+F4');
  expect(await messageBox()).toBe(ask);
  await session.execute(`setTimeout(() => [...document.querySelectorAll('.dlg .btn')].find((b) => b.textContent === "Don't Save").click(), 100); return true`);
  expect(await session.exitStatus()).toBe(0);
});

test.describe('failures leave the open document as it was', () => {
  const cases = [
    ['a corrupt native file', 'broken.wendra', '{"app":"wendra","html":', 'This file is not a valid Wendra document.'],
    ['a file that is not UTF-8', 'wide.wendra', Buffer.from('\ufeff{"app":"wendra","html":"<p>x</p>"}', 'utf16le'), 'This file is not a valid Wendra document.'],
    ['a missing file', 'missing.wendra', null, 'No such file or directory (os error 2)'],
  ];
  for (const [label, name, content, reason] of cases) {
    test(label, async () => {
      session = await desktop.launch();
      const path = join(desktop.home, name);
      if (content !== null) writeFileSync(path, content);
      await type('mine');
      await session.evaluate('window.wendraHost.addRecent(args[0]);', path);
      await run(`openPath(${JSON.stringify(path)}, false)`);
      expect(await messageBox()).toBe(ask());
      await answerMessage("Don't Save");
      expect(await messageBox()).toBe(`Could not open \u201c${name}\u201d.\n\n${reason}`);
      await answerMessage('OK');
      expect(await html()).toBe('<p>mine</p>');
      expect(await title()).toBe('Document1 • - Wendra');
      expect(await session.execute('return window.wendraHost.readRecent().map((e) => e.path)')).not.toContain(path);
    });
  }
  const ask = () => 'Do you want to save the changes to \u201cDocument1\u201d?';

  test('a save the system refuses reports its message and keeps the document dirty', async () => {
    session = await desktop.launch();
    // Root may write anywhere a mode allows; the kernel's own folders refuse it.
    let folder = '/sys';
    if (process.getuid?.() !== 0) {
      folder = join(desktop.home, 'locked');
      mkdirSync(folder, { recursive: true });
      chmodSync(folder, 0o555);
    }
    const path = join(folder, 'refused.wendra');
    await type('not lost');
    await session.evaluate('window.wendra.doc.path = args[0];', path);
    await run('save()');
    const text = await messageBox();
    expect(text).toMatch(/^Could not save \u201crefused\.wendra\u201d\.\n\n.+ \(os error \d+\)$/);
    await answerMessage('OK');
    expect(await title()).toBe('Document1 • - Wendra');
    expect(await html()).toBe('<p>not lost</p>');
    expect(existsSync(path)).toBe(false);
  });
});

test('a document named on the command line opens at start', async () => {
  const path = join(desktop.home, 'From the command line.wendra');
  writeFileSync(path, '{"app":"wendra","version":1,"page":{"size":"A5","width":559.4,"height":793.7},"html":"<h1>Opened</h1>"}');
  session = await desktop.launch(['--ignored', path]);
  await waitFor(async () => (await title()) === 'From the command line - Wendra', 'the command-line document');
  expect(await html()).toBe('<h1>Opened</h1>');
  expect(await session.execute('return window.wendra.ed.page.size')).toBe('A5');
  expect(await session.execute('return window.wendraHost.readRecent()[0].path')).toBe(path);
});

test('no frame shows the empty document before the command line\'s document', async () => {
  // A field the format passes over makes the file long, and its reading slow enough to watch.
  const path = join(desktop.home, 'Long.wendra');
  writeFileSync(path, JSON.stringify({ app: 'wendra', version: 1, page: {}, html: '<p>Opened at start.</p>', padding: 'x'.repeat(40 << 20) }));
  session = await desktop.launch([path]);
  // Each frame from the App's start on, until the document is in and shown.
  const frames = await session.evaluate(`const frames = [];
    await new Promise((done) => {
      const look = () => {
        const frame = { shown: getComputedStyle(document.getElementById('canvas')).opacity !== '0', empty: !document.getElementById('doc').textContent };
        frames.push(frame);
        if (frame.shown && !frame.empty) done();
        else requestAnimationFrame(look);
      };
      look();
    });
    return frames;`);
  // The document was still on its way when the frames began.
  expect(frames[0].empty).toBe(true);
  expect(frames.filter((f) => f.shown && f.empty)).toEqual([]);
  expect(await session.execute('return document.querySelector("#doc p").textContent')).toBe('Opened at start.');
});

test('a Word document opens from the command line and through the open dialog, and joins the recent list', async () => {
  const fixture = new URL('../fixtures/docx/python-docx.docx', import.meta.url);
  const path = join(desktop.home, 'Written by python-docx.docx');
  writeFileSync(path, readFileSync(fixture));
  session = await desktop.launch([path]);
  await waitFor(async () => (await title()) === 'Written by python-docx - Wendra', 'the command-line document');
  expect(await session.execute('return document.querySelector("#doc h1").textContent')).toBe('Report title');
  expect(await session.execute('return window.wendra.ed.page')).toMatchObject({ size: 'Letter', landscape: true, header: 'Fixture header' });
  expect(await session.execute('return window.wendraHost.readRecent()[0].path')).toBe(path);

  const other = join(desktop.home, 'From LibreOffice.docx');
  writeFileSync(other, readFileSync(new URL('../fixtures/docx/libreoffice.docx', import.meta.url)));
  await run('open()');
  await answerDialog('Open', other);
  await waitFor(async () => (await title()) === 'From LibreOffice - Wendra', 'the opened document');
  expect(await session.execute('return document.querySelector("#doc h1").textContent')).toBe('LibreOffice document');
  expect(await session.execute('return document.querySelectorAll("#doc table td").length')).toBe(7);
  expect(await session.execute('return window.wendraHost.readRecent().map((r) => r.path)')).toEqual([other, path]);
});

// The engine's own decompressor unpacks the main part: damage in it must fail the
// open as it does in the browser, never open part of a document.
test('a Word document whose main part is damaged is refused and changes nothing', async () => {
  const xml = Buffer.from('<w:document xmlns:w="http://schemas.openxmlformats.org/wordprocessingml/2006/main"><w:body>'
    + '<w:p><w:r><w:t>read</w:t></w:r></w:p></w:body></w:document>');
  const deflated = deflateRawSync(xml);
  const mainPart = (data, size = xml.length) => Buffer.from(rawZip([{ name: 'word/document.xml', data, method: 8, size }]));
  session = await desktop.launch();
  await type('mine');
  const open = (bytes) => session.evaluate(`const bytes = Uint8Array.from(atob(args[0]), (c) => c.charCodeAt(0));
    try { await window.wendra.openBytes('damaged.docx', null, bytes); return window.wendra.ed.getHtml(); } catch (e) { return e.message; }`,
  bytes.toString('base64'));
  const NOT_VALID = 'This file is not a valid Word document (.docx).';
  for (const [what, bytes] of [
    ['cut short', mainPart(deflated.subarray(0, deflated.length - 4))],
    ['not DEFLATE data', mainPart(Buffer.from([0xff, 0xff, 0xff]))],
    ['more than its directory declares', mainPart(deflateRawSync(Buffer.alloc(64 << 20)), 200)],
    ['followed by other bytes', mainPart(Buffer.concat([deflated, Buffer.from([1, 2, 3])]))],
  ]) {
    expect(await open(bytes), what).toBe(NOT_VALID);
    expect(await html(), what).toBe('<p>mine</p>');
  }
  expect(await open(mainPart(deflated))).toBe('<p>read</p>');
});

test('Markdown and plain text open from the command line; Export writes Markdown and a web page that read back', async () => {
  const md = join(desktop.home, 'notes.md');
  writeFileSync(md, '# Notes\n\nSome *emphasis* and a [link](https://example.com/).\n\n- one\n- two\n');
  session = await desktop.launch([md]);
  await waitFor(async () => (await title()) === 'notes - Wendra', 'the Markdown document');
  expect(await html()).toBe('<h1>Notes</h1><p>Some <i>emphasis</i> and a <a href="https://example.com/">link</a>.</p><ul><li>one</li><li>two</li></ul>');

  const exported = join(desktop.home, 'exported.md');
  await run("exportAs('md')");
  await answerDialog('Save', exported);
  await waitFor(() => existsSync(exported), 'the exported Markdown');
  const page = join(desktop.home, 'exported.html');
  await run("exportAs('html')");
  await answerDialog('Save', page);
  await waitFor(() => existsSync(page), 'the exported web page');
  const web = readFileSync(page, 'utf8');
  expect(web).toContain('<h1>Notes</h1>');
  expect(web).not.toMatch(/<script/i);
  await session.end();

  const txt = join(desktop.home, 'plain.txt');
  writeFileSync(txt, 'first line\r\nsecond line');
  session = await desktop.launch([txt]);
  await waitFor(async () => (await title()) === 'plain - Wendra', 'the text document');
  expect(await html()).toBe('<p>first line</p><p>second line</p>');
  await session.evaluate('await window.wendra.openPath(args[0], true);', exported);
  await waitFor(async () => (await title()) === 'exported - Wendra', 'the exported Markdown opened again');
  expect(await html()).toBe('<h1>Notes</h1><p>Some <i>emphasis</i> and a <a href="https://example.com/">link</a>.</p><ul><li>one</li><li>two</li></ul>');
});

test('the File view: a recent document opens from it, and every export goes through the native dialog', async () => {
  session = await desktop.launch();
  const folder = join(desktop.home, 'view');
  mkdirSync(folder, { recursive: true });
  const path = join(folder, 'Minutes.wendra');
  writeFileSync(path, JSON.stringify({ app: 'wendra', version: 1, page: {}, html: '<h1>Minutes</h1><p>Agreed on <b>everything</b>.</p>' }));
  await session.execute('window.wendraHost.addRecent(arguments[0]); return true', path);
  const shown = () => session.execute('return !document.getElementById("backstage").hidden');

  await session.click('#tabs .tab.file');
  await waitFor(shown, 'the File view');
  await session.screenshot(join(reports, 'backstage', 'info-real.png'));
  await session.click('#backstage .bs-doc');
  await waitFor(async () => (await title()) === 'Minutes - Wendra', 'the recent document');
  expect(await html()).toBe('<h1>Minutes</h1><p>Agreed on <b>everything</b>.</p>');
  expect(await shown()).toBe(false);

  for (const [index, ext, check] of [
    [2, 'docx', (bytes) => bytes.subarray(0, 2).toString() === 'PK'],
    [3, 'html', (bytes) => bytes.toString().includes('<h1>Minutes</h1>')],
    [4, 'md', (bytes) => bytes.toString().startsWith('# Minutes')],
    [5, 'txt', (bytes) => bytes.toString().startsWith('Minutes')],
  ]) {
    const out = join(folder, `Minutes.${ext}`);
    await session.click('#tabs .tab.file');
    await waitFor(shown, 'the File view');
    await session.click('#backstage .bs-item[data-page="export"]');
    await session.click(`#backstage .bs-export:nth-child(${index})`);
    await answerDialog('Save', out);
    await waitFor(() => existsSync(out) && check(readFileSync(out)), `the ${ext} export`);
    await waitFor(async () => !(await shown()), 'the File view to close');
  }
  expect(await title()).toBe('Minutes - Wendra');
});
