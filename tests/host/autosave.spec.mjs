// Autosave and recovery in the desktop program: typed work survives the program
// being killed, and the next start offers it back.
import { test, expect } from '@playwright/test';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { program, shareDesktop, waitFor } from './harness.mjs';

let desktop;
let session;
shareDesktop((d) => { desktop = d; });
test.afterEach(async () => {
  await session?.end();
  session = undefined;
});

const record = () => join(desktop.env.XDG_DATA_HOME, 'org.wendra.Wendra', 'recovery.json');
const dialogText = () => session.execute('return document.querySelector(".dlg .msg")?.textContent ?? null');
const answer = (label) => session.execute(`[...document.querySelectorAll('.dlg .btn')].find((b) => b.textContent === arguments[0]).click(); return true`, label);

/** Ends the program as a crash would: SIGKILL, no chance to clean up. */
async function kill() {
  execFileSync('pkill', ['-KILL', '-f', `^${program} --automation`]);
  await waitFor(async () => session.statusFile && existsSync(session.statusFile), 'the program to end');
  await session.end();
  session = undefined;
}

/** Types in the document, changes the margins, and waits for the copy to be written. */
async function typeAndWait() {
  session = await desktop.launch();
  await desktop.x('xdotool', 'windowactivate', '--sync', await session.window());
  await session.execute('window.wendra.ed.focus(); return true');
  await desktop.x('xdotool', 'type', '--delay', '40', 'Kept after a crash');
  await session.execute('window.wendra.ed.setPage({ ...window.wendra.ed.page, ml: 48, mr: 48 }); window.wendra.markDirty(); return true');
  await new Promise((done) => setTimeout(done, 4000));
  expect(existsSync(record())).toBe(true);
}

test('killed after a change: the next start offers the document, and "Recover" brings it back unsaved', async () => {
  await typeAndWait();
  const written = JSON.parse(readFileSync(record(), 'utf8'));
  await kill();
  session = await desktop.launch();
  await expect.poll(dialogText).toBe(
    `Wendra closed before \u201cDocument1\u201d was saved (last change ${await session.execute('return new Date(arguments[0]).toLocaleString()', written.time)}). Do you want to recover it?`);
  await answer('Recover');
  await expect.poll(() => session.execute('return window.wendra.ed.root.textContent')).toBe('Kept after a crash');
  expect(await session.execute('const a = window.wendra; return [a.doc.dirty, a.doc.name, a.ed.page.ml, a.ed.canUndo()]')).toEqual([true, 'Document1', 48, false]);
  expect(await session.title()).toBe('Document1 \u2022 - Wendra');
});

for (const how of ['Discard', 'Escape']) {
  test(`${how} at the offer deletes the copy: the start after asks nothing`, async () => {
    await typeAndWait();
    await kill();
    session = await desktop.launch();
    await expect.poll(dialogText).toContain('Do you want to recover it?');
    if (how === 'Discard') await answer('Discard');
    else {
      await desktop.x('xdotool', 'windowactivate', '--sync', await session.window());
      await desktop.x('xdotool', 'key', 'Escape');
    }
    await expect.poll(() => existsSync(record())).toBe(false);
    await session.end();
    session = await desktop.launch();
    await new Promise((done) => setTimeout(done, 1000));
    expect(await dialogText()).toBeNull();
  });
}

test('a saved document leaves no copy behind', async () => {
  await typeAndWait();
  const folder = join(desktop.home, 'docs');
  mkdirSync(folder, { recursive: true });
  await session.evaluate('await window.wendra.writeTo(args[0], "wendra");', join(folder, 'saved.wendra'));
  await expect.poll(() => existsSync(record())).toBe(false);
  await new Promise((done) => setTimeout(done, 3500));
  expect(existsSync(record())).toBe(false);
  await kill();
  session = await desktop.launch();
  await new Promise((done) => setTimeout(done, 1000));
  expect(await dialogText()).toBeNull();
});
