// Word documents as we write them, read back by three other programs: LibreOffice,
// pandoc and python-docx. Each document of the table is saved through the page's own
// encoder; every program must open every file and find its paragraph texts in order.
import { expect, test, type Page } from '@playwright/test';
import { execFile } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import type { PageSetup } from '../model/page';
import { loadGeneratedDocument } from '../test-support/generated-document';
import { openEditor } from './editor-page';
import { missingInOrder } from './read-back';

const run = promisify(execFile);

interface Doc {
  html: string;
  page?: Partial<PageSetup>;
  /** Blocks of the generated long document instead of `html`. */
  generated?: number;
}

const INLINE = '<b>bold</b> <i>italic</i> <u>under</u> <s>struck</s> H<sub>2</sub>O x<sup>2</sup> <code>code()</code> '
  + '<span style="color: #c00000">red</span> <span style="background-color: #ffff00">marked</span> '
  + '<span style="font-family: Georgia">Georgia</span> <span style="font-size: 18pt">large</span> '
  + '<a href="https://example.com/a?b=1&amp;c=2">a link</a> and <a href="#top">an anchor</a>';

const DOCS: Record<string, Doc> = {
  'every block and inline property': {
    html: '<p class="title">The Title</p><p class="subtitle">A subtitle</p><h1>Heading one</h1><h2>Heading two</h2>'
      + '<h3>Heading three</h3><h4>Heading four</h4><p>Plain words with ' + INLINE + '.</p>'
      + '<p style="text-align: center; margin-left: 48px; line-height: 1.5">Centred and indented</p>'
      + '<blockquote>A quotation</blockquote><pre>first code line<br>second code line\nthird code line</pre>'
      + '<p>Before the rule</p><hr><p>After the rule</p><hr class="pb"><p>On a new page</p>'
      + '<p>Tab\tseparated and <br>a line break</p><p>Accents é ü ñ, Greek αβγ, CJK 漢字, emoji 😀, quotes “ ” &amp; &lt;tags&gt;</p>',
  },
  'lists three deep with restarts and start numbers': {
    html: '<ol start="3"><li>three<ul><li>bullet under three<ol style="list-style-type: lower-roman"><li>roman one</li><li>roman two</li></ol></li></ul></li><li>four</li></ol>'
      + '<p>Between the lists</p><ol><li>restarted one</li><li>restarted two</li></ol>'
      + '<ul style="list-style-type: square"><li>square item<ol><li>numbered under a bullet</li></ol></li></ul>',
  },
  'a table with a header row, spans and shading': {
    html: '<p>Before the table</p><table><thead><tr><th>Name</th><th>Region</th><th>Sales</th></tr></thead><tbody>'
      + '<tr><td rowspan="2">North team</td><td>East</td><td style="background-color: #dbe5f1">120</td></tr>'
      + '<tr><td>West</td><td>80</td></tr><tr><td colspan="2">Total</td><td>200</td></tr>'
      + '<tr><td>Short row</td></tr></tbody></table><p>After the table</p>',
  },
  'pictures': { html: '<p>A PNG picture:</p><p><img src="PNG" alt="green square" width="120"></p><p>A JPEG picture:</p><p><img src="JPEG"></p><p>The end</p>' },
  'header and footer with page fields': {
    html: '<p>First page text</p><hr class="pb"><p>Second page text</p>',
    page: { header: 'Quarterly report', footer: 'Page {page} of {pages}', pageNumbers: 'top-right' },
  },
  'Letter landscape with custom margins': {
    html: '<p>A wide page</p>',
    page: { size: 'Letter', width: 816, height: 1056, landscape: true, mt: 40, mr: 120, mb: 60, ml: 150 },
  },
  'an empty document': { html: '<p><br></p>' },
  'a 300-page document': { html: '', generated: 6000 },
};

const TOOLS = ['LibreOffice', 'pandoc', 'python-docx'] as const;
type Tool = typeof TOOLS[number];

const folder = mkdtempSync(join(tmpdir(), 'wendra-docx-'));
const fileOf = (name: string) => join(folder, `${name.replace(/[^a-z0-9]+/gi, '-')}.docx`);
const expected = new Map<string, string[]>();
const read = new Map<string, string>();
const failures = new Map<string, string>();
const key = (tool: Tool, name: string) => `${tool}: ${name}`;

/** The paragraph texts of the document in the editor, in order, as a reader lists them. */
function paragraphTexts(): string[] {
  const squash = (s: string) => s.replace(/\s+/g, ' ').trim();
  const ownText = (el: Element) => {
    const copy = el.cloneNode(true) as Element;
    copy.querySelectorAll('ul, ol').forEach((l) => l.remove());
    return copy.textContent ?? '';
  };
  const out: string[] = [];
  for (const block of Array.from(window.wendra.ed.wholeRoot().children)) {
    if (block.tagName === 'HR') continue;
    if (block.tagName === 'PRE') out.push(...(block as HTMLElement).innerText.split('\n'));
    else if (block.tagName === 'UL' || block.tagName === 'OL') out.push(...Array.from(block.querySelectorAll('li'), ownText));
    else if (block.tagName === 'TABLE') out.push(...Array.from(block.querySelectorAll('th, td'), ownText));
    else out.push(...(block as HTMLElement).innerText.split('\n'));
  }
  return out.map(squash).filter(Boolean);
}

async function writeDocument(page: Page, name: string, doc: Doc): Promise<void> {
  if (doc.generated) {
    await page.evaluate(loadGeneratedDocument, { seed: 7, blocks: doc.generated });
  } else {
    await page.evaluate(({ html, changes }) => {
      const picture = (type: string) => {
        const canvas = document.createElement('canvas');
        canvas.width = 40;
        canvas.height = 30;
        const g = canvas.getContext('2d') as CanvasRenderingContext2D;
        g.fillStyle = '#3a6';
        g.fillRect(0, 0, 40, 30);
        return canvas.toDataURL(type);
      };
      const ed = window.wendra.ed;
      ed.setPage({ ...ed.page, ...changes });
      ed.setHtml(html.replace('"PNG"', `"${picture('image/png')}"`).replace('"JPEG"', `"${picture('image/jpeg')}"`));
    }, { html: doc.html, changes: doc.page ?? {} });
  }
  expected.set(name, await page.evaluate(paragraphTexts));
  const base64 = await page.evaluate(() => {
    const bytes = window.wendra.encode('docx');
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(text);
  });
  writeFileSync(fileOf(name), Buffer.from(base64, 'base64'));
}

/** One LibreOffice start converts every file to UTF-8 text. */
async function readWithLibreOffice(names: string[]): Promise<void> {
  const out = join(folder, 'lo');
  try {
    await run('soffice', [`-env:UserInstallation=file://${join(folder, 'lo-profile')}`, '--headless', '--convert-to', 'txt:Text (encoded):UTF8',
      '--outdir', out, ...names.map(fileOf)], { timeout: 300_000 });
  } catch (e) {
    for (const name of names) failures.set(key('LibreOffice', name), String(e));
    return;
  }
  const made = new Set(readdirSync(out));
  for (const name of names) {
    const file = fileOf(name).replace(/^.*\//, '').replace(/\.docx$/, '.txt');
    if (made.has(file)) read.set(key('LibreOffice', name), readFileSync(join(out, file), 'utf8'));
    else failures.set(key('LibreOffice', name), 'LibreOffice did not convert the file');
  }
}

// pandoc reads the Title and Subtitle paragraphs into the document's metadata:
// a template puts them back in front of the body.
const PANDOC_TEMPLATE = join(folder, 'plain.template');
writeFileSync(PANDOC_TEMPLATE, '$title$\n$subtitle$\n$body$\n');
const SUBSCRIPTS = '₀₁₂₃₄₅₆₇₈₉';
const SUPERSCRIPTS = '⁰¹²³⁴⁵⁶⁷⁸⁹';

/** pandoc's plain text marks strike-through with tildes and writes small digits as their own characters. */
const pandocPlain = (text: string) => text.replace(/~~/g, '')
  .replace(/[₀-₉⁰¹²³⁴-⁹]/g, (c) => String(Math.max(SUBSCRIPTS.indexOf(c), SUPERSCRIPTS.indexOf(c))));

async function readWithPandoc(name: string): Promise<void> {
  try {
    const { stdout } = await run('pandoc', ['-f', 'docx', '-t', 'plain', '--wrap=none', '--standalone', '--template', PANDOC_TEMPLATE, fileOf(name)],
      { timeout: 120_000, maxBuffer: 64 << 20 });
    read.set(key('pandoc', name), pandocPlain(stdout));
  } catch (e) {
    failures.set(key('pandoc', name), String(e));
  }
}

// Paragraphs of the body in order, the paragraphs of table cells in place of each
// table. The text is every run's, links included: python-docx's own paragraph text
// leaves out the runs inside a link.
const PYTHON_DOCX = `
import sys, json, docx
from docx.oxml.ns import qn
from docx.table import Table
SEPARATORS = {qn('w:tab'): '\\t', qn('w:br'): '\\n'}
def text(p):
    return ''.join((e.text or '') if e.tag == qn('w:t') else SEPARATORS.get(e.tag, '') for e in p.iter())
out = {}
for path in sys.argv[1:]:
    try:
        d = docx.Document(path)
        texts = []
        for el in d.element.body.iterchildren():
            if el.tag == qn('w:p'):
                texts.append(text(el))
            elif el.tag == qn('w:tbl'):
                for row in Table(el, d).rows:
                    for cell in row.cells:
                        texts.extend(text(p._p) for p in cell.paragraphs)
        out[path] = {'text': '\\n'.join(texts)}
    except Exception as e:
        out[path] = {'error': repr(e)}
print(json.dumps(out))
`;

async function readWithPythonDocx(names: string[]): Promise<void> {
  // Debian's own Python, which the python3-docx package installs into.
  const { stdout } = await run('/usr/bin/python3', ['-c', PYTHON_DOCX, ...names.map(fileOf)], { timeout: 300_000, maxBuffer: 64 << 20 });
  const answers = JSON.parse(stdout) as Record<string, { text?: string; error?: string }>;
  for (const name of names) {
    const a = answers[fileOf(name)];
    if (a?.text !== undefined) read.set(key('python-docx', name), a.text);
    else failures.set(key('python-docx', name), a?.error ?? 'no answer');
  }
}

test.beforeAll(async ({ browser }) => {
  test.setTimeout(600_000);
  const page = await browser.newPage();
  await openEditor(page);
  const names = Object.keys(DOCS);
  for (const name of names) await writeDocument(page, name, DOCS[name]);
  await page.close();
  await Promise.all([readWithLibreOffice(names), readWithPythonDocx(names), ...names.map(readWithPandoc)]);
});

test.afterAll(() => {
  if (!process.env.KEEP_DOCX) rmSync(folder, { recursive: true, force: true });
});

for (const name of Object.keys(DOCS)) {
  for (const tool of TOOLS) {
    test(`${tool} reads "${name}"`, () => {
      const k = key(tool, name);
      expect(failures.get(k), 'the program could not read the file').toBeUndefined();
      const paragraphs = expected.get(name) ?? [];
      expect(missingInOrder(read.get(k) ?? '', paragraphs)).toEqual([]);
    });
  }
}
