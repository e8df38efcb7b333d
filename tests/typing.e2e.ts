// Typing and insertion through real key events: the keys the editor takes over,
// autoformat of typed prefixes, and the undo steps they make.
import type { Page } from '@playwright/test';
import { TABLE, keyCaseGroups, shareEditorPage, type KeyCase } from './editor-page';

let page: Page;
shareEditorPage((p) => { page = p; });

const groups: Record<string, KeyCase[]> = {
  'typed prefixes become lists, headings and quotes': [
    ['- ', '<p>|<br></p>', '<ul><li>|<br></li></ul>'],
    ['* ', '<p>|<br></p>', '<ul><li>|<br></li></ul>'],
    ['• ', '<p>|<br></p>', '<ul><li>|<br></li></ul>'],
    ['- milk', '<p>|<br></p>', '<ul><li>milk|</li></ul>'],
    ['1. ', '<p>|<br></p>', '<ol><li>|<br></li></ol>'],
    ['1) ', '<p>|<br></p>', '<ol><li>|<br></li></ol>'],
    ['12. ', '<p>|<br></p>', '<ol start="12"><li>|<br></li></ol>'],
    ['# ', '<p>|<br></p>', '<h1>|<br></h1>'],
    ['## ', '<p>|<br></p>', '<h2>|<br></h2>'],
    ['#### ', '<p>|<br></p>', '<h4>|<br></h4>'],
    ['> ', '<p>|<br></p>', '<blockquote>|<br></blockquote>'],
    // The prefix goes, the text after the caret stays in the new block.
    ['## ', '<p>|Results</p>', '<h2>|Results</h2>'],
    ['- ', '<p>a</p><p>|<br></p><p>b</p>', '<p>a</p><ul><li>|<br></li></ul><p>b</p>'],
  ],
  'prefixes that stay text': [
    ['##### ', '<p>|<br></p>', '<p>##### |</p>'],
    ['a - ', '<p>|<br></p>', '<p>a - |</p>'],
    ['12345. ', '<p>|<br></p>', '<p>12345. |</p>'],
    ['- ', '<h2>|<br></h2>', '<h2>- |</h2>'],
    ['# ', '<ul><li>|<br></li></ul>', '<ul><li># |</li></ul>'],
    ['1. ', TABLE('<tr><td>|<br></td></tr>'), TABLE('<tr><td>1. |</td></tr>')],
    ['- ', '<p class="title">|<br></p>', '<p class="title">- |</p>'],
    ['> ', '<p class="subtitle">|<br></p>', '<p class="subtitle">&gt; |</p>'],
    ['> ', '<p style="text-align: center">|<br></p>', '<blockquote style="text-align: center">|<br></blockquote>'],
  ],
  'two hyphens and a space become an em dash anywhere': [
    ['a-- b', '<p>|<br></p>', '<p>a— b|</p>'],
    ['-- ', '<p>|<br></p>', '<p>— |</p>'],
    ['-- ', '<h2>Title|</h2>', '<h2>Title— |</h2>'],
    ['-- ', '<ul><li>item|</li></ul>', '<ul><li>item— |</li></ul>'],
    ['-- ', TABLE('<tr><td>cell|</td></tr>'), TABLE('<tr><td>cell— |</td></tr>')],
    ['- - ', '<p>x|</p>', '<p>x- - |</p>'],
  ],
  'one undo takes an autoformat back to the typed prefix': [
    ['- {Control+z}', '<p>|<br></p>', '<p>- |</p>'],
    ['## {Control+z}', '<p>|<br></p>', '<p>## |</p>'],
    ['3. ab{Control+z}', '<p>|<br></p>', '<p>3. |</p>'],
    ['a-- {Control+z}', '<p>|<br></p>', '<p>|<br></p>'],
  ],
  'Enter after headings, quotes, titles and in lists': [
    ['{Enter}', '<h2>Intro|</h2>', '<h2>Intro</h2><p>|<br></p>'],
    ['{Enter}x', '<blockquote>Said|</blockquote>', '<blockquote>Said</blockquote><p>x|</p>'],
    ['{Enter}', '<p class="title">Report|</p>', '<p class="title">Report</p><p>|<br></p>'],
    ['{Enter}', '<p class="subtitle">Draft|</p><p>z</p>', '<p class="subtitle">Draft</p><p>|<br></p><p>z</p>'],
    ['{Enter}', '<h2>In|tro</h2>', '<h2>In</h2><h2>|tro</h2>'],
  ],
  'Shift+Enter breaks the line with a BR, in code blocks with a newline': [
    ['{Shift+Enter}', '<h2>Intro|</h2>', '<h2>Intro<br>|<br></h2>'],
    ['{Shift+Enter}x', '<p>a|b</p>', '<p>a<br>x|b</p>'],
    ['{Shift+Enter}', '<p><b>a|</b>b</p>', '<p><b>a<br>|</b>b</p>'],
    ['{Shift+Enter}', '<p>a[b</p><p>c]d</p>', '<p>a<br>|d</p>'],
    ['{Shift+Enter}', '<ul><li>a|</li></ul>', '<ul><li>a<br>|<br></li></ul>'],
    ['{Shift+Enter}', '<pre>a|b</pre>', '<pre>a\n|b</pre>'],
    ['{Enter}', '<pre>a|b</pre>', '<pre>a\n|b</pre>'],
    ['{Enter}x', '<pre>ab|</pre>', '<pre>ab\nx|</pre>'],
    ['{Enter}{Enter}x', '<pre>ab|</pre>', '<pre>ab</pre><p>x|</p>'],
    ['{Enter}{Shift+Enter}x', '<pre>ab|</pre>', '<pre>ab\n\nx|</pre>'],
    ['{Enter}{Enter}', '<pre>|<br></pre>', '<pre><br></pre><p>|<br></p>'],
    ['{Enter}', '<ul><li>a</li><li>|<br></li><li>c</li></ul>', '<ul><li>a</li></ul><p>|<br></p><ul><li>c</li></ul>'],
    ['{Enter}', '<ol><li>a</li><li>b</li><li>|<br></li><li>d</li></ol>', '<ol><li>a</li><li>b</li></ol><p>|<br></p><ol start="3"><li>d</li></ol>'],
    ['{Enter}', '<ul><li>a</li><li>|<br></li></ul>', '<ul><li>a</li></ul><p>|<br></p>'],
    ['- a{Enter}{Enter}b', '<p>|<br></p>', '<ul><li>a</li></ul><p>b|</p>'],
    ['{Enter}', '<ul><li>a<ul><li>|<br></li></ul></li></ul>', '<ul><li>a</li><li>|<br></li></ul>'],
    ['{Enter}', '<ul><li>a|</li></ul>', '<ul><li>a</li><li>|<br></li></ul>'],
  ],
  'Backspace and Delete join blocks': [
    ['{Backspace}', '<p>ab</p><p>|cd</p>', '<p>ab|cd</p>'],
    ['{Delete}', '<p>ab|</p><p>cd</p>', '<p>ab|cd</p>'],
    ['{Backspace}', '<h2>ab</h2><p>|cd</p>', '<h2>ab|cd</h2>'],
    ['{Backspace}', '<p>ab</p><h2>|cd</h2>', '<p>ab|cd</p>'],
    ['{Backspace}', '<p>a[b</p><p>c]d</p>', '<p>a|d</p>'],
    ['x', '<p>a[b</p><h2>c]d</h2>', '<p>ax|d</p>'],
    ['{Backspace}', '<ul><li>a</li><li>|b</li></ul>', '<ul><li>a|b</li></ul>'],
    ['{Backspace}', '<p>a</p><ul><li>|b</li></ul>', '<p>a|b</p>'],
  ],
  'Tab and Shift+Tab': [
    ['{Tab}', '<p>a|b</p>', '<p>a\t|b</p>'],
    ['{Shift+Tab}', '<p>a|b</p>', '<p>a|b</p>'],
    ['{Tab}', '<ul><li>a</li><li>b|</li></ul>', '<ul><li>a<ul><li>b|</li></ul></li></ul>'],
    ['{Shift+Tab}', '<ul><li>a<ul><li>b|</li></ul></li></ul>', '<ul><li>a</li><li>b|</li></ul>'],
    ['{Shift+Tab}', '<ol><li>a</li><li>b|</li><li>c</li></ol>', '<ol><li>a</li></ol><p>b|</p><ol start="2"><li>c</li></ol>'],
  ],
  'keys in table cells': [
    ['{Enter}', TABLE('<tr><td>a|b</td></tr>'), TABLE('<tr><td>a<br>|b</td></tr>')],
    ['{Shift+Enter}', TABLE('<tr><td>a|b</td></tr>'), TABLE('<tr><td>a<br>|b</td></tr>')],
    ['{Enter}', TABLE('<tr><td>a|</td></tr>'), TABLE('<tr><td>a<br>|<br></td></tr>')],
    ['{Enter}x', TABLE('<tr><td>|<br></td></tr>'), TABLE('<tr><td><br>x|</td></tr>')],
    ['{Tab}', TABLE('<tr><td>a|</td><td>b</td></tr>'), TABLE('<tr><td>a</td><td>[b]</td></tr>')],
    ['{Tab}', TABLE('<tr><td>a</td><td>b|</td></tr><tr><td>c</td><td>d</td></tr>'), TABLE('<tr><td>a</td><td>b</td></tr><tr><td>[c]</td><td>d</td></tr>')],
    ['{Shift+Tab}', TABLE('<tr><td>a</td><td>b|</td></tr>'), TABLE('<tr><td>[a]</td><td>b</td></tr>')],
    ['{Shift+Tab}', TABLE('<tr><td>a|</td><td>b</td></tr>'), TABLE('<tr><td>a|</td><td>b</td></tr>')],
    ['{Tab}z', TABLE('<tr><td>a</td><td>b|</td></tr>'), TABLE('<tr><td>a</td><td>b</td></tr><tr><td>z|</td><td><br></td></tr>')],
    ['{Tab}z', TABLE('<tr><td>a|</td><td>b</td></tr>'), TABLE('<tr><td>a</td><td>z|</td></tr>')],
  ],
  'Ctrl+Enter puts a page break at the caret': [
    ['{Control+Enter}', '<p>ab|cd</p>', '<p>ab</p><hr class="pb"><p>|cd</p>'],
    ['{Control+Enter}', '<p>|<br></p>', '<p><br></p><hr class="pb"><p>|<br></p>'],
    ['{Control+Enter}x', '<h2>Head|</h2>', '<h2>Head</h2><hr class="pb"><h2>x|</h2>'],
    ['{Control+Enter}', '<p>a[bc]d</p>', '<p>a</p><hr class="pb"><p>|d</p>'],
  ],
};

keyCaseGroups(groups, () => page);
