// Core typing in the desktop program's own web view, typed as real key events of the
// X server: its editing engine is not Chromium's, and it applies its own bold, italic
// and underline on Ctrl+B/I/U unless the page takes those keys over.
import { test, expect } from '@playwright/test';
import { shareMarkedProgram } from './harness.mjs';

let desktop;
let session;
shareMarkedProgram((d, s) => {
  desktop = d;
  session = s;
});

const read = () => session.readMarked();

/** Types a key script on the window: text as typed, "{Return}" or "{ctrl+b}" as one key press. */
async function send(script) {
  for (const part of script.split(/(\{[^}]+\})/)) {
    if (part.startsWith('{')) await desktop.x('xdotool', 'key', '--delay', '60', part.slice(1, -1));
    else if (part) await desktop.x('xdotool', 'type', '--delay', '60', '--', part);
  }
}

const cases = [
  ['Enter splits a paragraph', '<p>ab|cd</p>', '{Return}x', '<p>ab</p><p>x|cd</p>'],
  ['Enter at the end of a heading starts a plain paragraph', '<h2>Intro|</h2>', '{Return}x', '<h2>Intro</h2><p>x|</p>'],
  ['Enter in an empty item ends the list', '<ul><li>a</li><li>|<br></li></ul>', '{Return}', '<ul><li>a</li></ul><p>|<br></p>'],
  ['Shift+Enter breaks the line with a BR', '<p>ab|</p>', '{shift+Return}x', '<p>ab<br>x|</p>'],
  ['Backspace deletes a character', '<p>abc|</p>', '{BackSpace}', '<p>ab|</p>'],
  ['Backspace joins two paragraphs', '<p>ab</p><p>|cd</p>', '{BackSpace}', '<p>ab|cd</p>'],
  ['Backspace joins a paragraph into a heading, which keeps its style', '<h2>ab</h2><p>|cd</p>', '{BackSpace}', '<h2>ab|cd</h2>'],
  ['"- " starts a bulleted list', '<p>|<br></p>', '- milk', '<ul><li>milk|</li></ul>'],
  ['"1. " starts a numbered list and Enter twice ends it', '<p>|<br></p>', '1. a{Return}{Return}b', '<ol><li>a</li></ol><p>b|</p>'],
  ['"## " makes a heading', '<p>|<br></p>', '## Title', '<h2>Title|</h2>'],
  ['two hyphens and a space make a dash', '<p>|<br></p>', 'a-- b', '<p>a\u2014 b|</p>'],
  ['Ctrl+B bolds the selection once', '<p>a[bc]d</p>', '{ctrl+b}', '<p>a[<b>bc]</b>d</p>'],
  ['Ctrl+B twice takes the bold away again', '<p>a[bc]d</p>', '{ctrl+b}{ctrl+b}{shift+Left}{ctrl+b}', '<p>a[<b>b]</b>cd</p>'],
  ['Ctrl+B at the caret bolds what is typed next', '<p>a|</p>', '{ctrl+b}xy{ctrl+b}z', '<p>a<b>xy</b>z|</p>'],
  ['Ctrl+I italicises once', '<p>[ab]</p>', '{ctrl+i}', '<p>[<i>ab]</i></p>'],
  ['Ctrl+U underlines once', '<p>[ab]</p>', '{ctrl+u}', '<p>[<u>ab]</u></p>'],
  ['Tab nests a list item', '<ul><li>a</li><li>b|</li></ul>', '{Tab}', '<ul><li>a<ul><li>b|</li></ul></li></ul>'],
  ['Ctrl+Z takes back a typed word in one step', '<p>a|</p>', 'bcd{ctrl+z}e', '<p>ae|</p>'],
];

for (const [name, before, keys, after] of cases) {
  test(name, async () => {
    await session.loadMarked(before);
    await send(keys);
    // Key events reach the page a little after xdotool returns.
    await expect.poll(read, { timeout: 10_000 }).toBe(after);
  });
}
