// The page's host bridge inside the real program: files, the command-line
// document, the data store and the recent list.
import { test, expect } from '@playwright/test';
import { mkdirSync, readFileSync, readdirSync, writeFileSync, existsSync } from 'node:fs';
import { join } from 'node:path';
import { shareDesktop, waitFor } from './harness.mjs';

let desktop;
let session;
shareDesktop((d) => { desktop = d; }, { windowManager: false });
test.afterEach(async () => {
  await session?.end();
});

test('writes and reads back a file whose name has spaces and non-ASCII letters, and lists it first', async () => {
  session = await desktop.launch();
  const folder = join(desktop.home, 'Zoë’s docs');
  mkdirSync(folder);
  const path = join(folder, 'Mon fichier €.docx');
  const result = await session.evaluate(
    `const host = window.wendraHost;
     const bytes = new Uint8Array(70000).map((_, i) => (i * 7919) % 256);
     await host.writeFile(args[0], bytes);
     const back = await host.readFile(args[0]);
     host.addRecent(args[0]);
     return {
       present: host.hostPresent,
       same: back.length === bytes.length && back.every((b, i) => b === bytes[i]),
       recent: host.readRecent()[0],
     };`,
    path,
  );
  expect(result.present).toBe(true);
  expect(result.same).toBe(true);
  expect(result.recent).toMatchObject({ path, name: 'Mon fichier €.docx' });
  const onDisk = readFileSync(path);
  expect(onDisk.length).toBe(70000);
  expect(onDisk[1]).toBe(7919 % 256);
  expect(readdirSync(folder)).toEqual(['Mon fichier €.docx']);
});

test('host failures reach the caller as Errors with the host message', async () => {
  session = await desktop.launch();
  const missing = join(desktop.home, 'nowhere', 'x.docx');
  const result = await session.evaluate(
    `const out = {};
     for (const [name, run] of [
       ['read', () => window.wendraHost.readFile(args[0])],
       ['write', () => window.wendraHost.writeFile(args[0], new Uint8Array([1]))],
     ]) {
       try { await run(); out[name] = 'no failure'; } catch (e) { out[name] = e instanceof Error ? e.message : 'not an Error: ' + e; }
     }
     return out;`,
    missing,
  );
  expect(result).toEqual({
    read: 'No such file or directory (os error 2)',
    write: 'No such file or directory (os error 2)',
  });
});

test('the data store round-trips through the host data folder', async () => {
  session = await desktop.launch();
  const result = await session.evaluate(`
    // The start-up's own look at the store comes first.
    await window.wendra.started;
    const host = window.wendraHost;
    const before = await host.dataRead('recovery.json');
    await host.dataWrite('recovery.json', '{"html":"<p>Zoë</p>"}');
    const read = await host.dataRead('recovery.json');
    let bad;
    try { await host.dataWrite('../escape', 'x'); bad = 'written'; } catch (e) { bad = e instanceof Error ? e.message : 'not an Error: ' + e; }
    return { before, read, bad };`);
  expect(result).toEqual({ before: null, read: '{"html":"<p>Zoë</p>"}', bad: 'bad name' });
  const entry = join(desktop.env.XDG_DATA_HOME, 'org.wendra.Wendra', 'recovery.json');
  expect(readFileSync(entry, 'utf8')).toBe('{"html":"<p>Zoë</p>"}');
  // A byte-order mark written by another program is dropped on reading.
  writeFileSync(entry, Buffer.concat([Buffer.from([0xef, 0xbb, 0xbf]), Buffer.from('{"a":1}')]));
  expect(await session.evaluate(`return window.wendraHost.dataRead('recovery.json')`)).toBe('{"a":1}');
  await session.evaluate(`await window.wendraHost.dataDelete('recovery.json')`);
  expect(existsSync(entry)).toBe(false);
  expect(await session.evaluate(`return window.wendraHost.dataRead('recovery.json')`)).toBeNull();
});

test('the command-line document is the first argument with a document extension', async () => {
  session = await desktop.launch(['--flag', '/docs/Zoë Letter.DOCX', 'notes.md']);
  expect(await session.evaluate(`return window.wendraHost.cliFile()`)).toBe('/docs/Zoë Letter.DOCX');
  await session.end();
  session = await desktop.launch(['/pictures/image.png']);
  expect(await session.evaluate(`return window.wendraHost.cliFile()`)).toBeNull();
});

test('the window module and the native save dialog load on demand; a cancelled dialog answers null', async () => {
  session = await desktop.launch();
  expect(await session.evaluate(`return (await window.wendraHost.loadWindow()).isMaximized()`)).toBe(false);
  await session.execute(`
    window.saveAnswer = 'pending';
    window.wendraHost.pickSavePath('Report.docx', [{ name: 'Word Document', extensions: ['docx'] }])
      .then((path) => { window.saveAnswer = path; }, (e) => { window.saveAnswer = 'failed: ' + e; });`);
  const dialog = await waitFor(async () => (await desktop.x('xdotool', 'search', '--onlyvisible', '--name', '^Save As$')).trim(), 'the save dialog');
  expect(await session.execute('return window.saveAnswer')).toBe('pending');
  await desktop.x('xdotool', 'windowfocus', '--sync', dialog.split('\n')[0]);
  await desktop.x('xdotool', 'key', 'Escape');
  await waitFor(async () => (await session.execute('return window.saveAnswer')) !== 'pending', 'the dialog to close');
  expect(await session.execute('return window.saveAnswer')).toBeNull();
});
