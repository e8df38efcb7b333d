// The content sanitizer: reduces any HTML (opened files, pastes, drops, converter
// output) to the document's content model. The input is parsed into an inert
// document and copied element by element into a second detached document, so no
// script of the input runs and nothing it names is fetched.
import {
  BLOCK_TAGS, INLINE_TAGS, LIST_SELECTOR, PARAGRAPH_TAGS, STRUCTURE_TAGS, TEXT_HOLDER_SELECTOR, cleanFontFamily, isBlock,
  isList, keepDeclaration, safeHref, safeImageSrc, selectorOf, styleDeclarations,
} from './content';
import { appendAll, isWhiteText, replaceWithNodes, tagOf, unwrap, wrapIn } from './dom';

const TAG_REMAP: ReadonlyMap<string, string> = new Map([
  ['STRIKE', 'S'], ['DEL', 'S'], ['INS', 'U'], ['H5', 'H4'], ['H6', 'H4'],
  ['FONT', 'SPAN'], ['MARK', 'SPAN'], ['TT', 'CODE'], ['KBD', 'CODE'], ['SMALL', 'SPAN'],
  ['BIG', 'SPAN'], ['CITE', 'I'], ['DFN', 'I'], ['VAR', 'I'], ['ADDRESS', 'P'],
  ['CENTER', 'P'], ['FIGCAPTION', 'P'], ['CAPTION', 'P'], ['DT', 'P'], ['DD', 'P'],
]);

/** Elements that go while their children stay in their place. */
export const UNWRAP_TAGS: ReadonlySet<string> = new Set([
  'DIV', 'SECTION', 'ARTICLE', 'MAIN', 'HEADER', 'FOOTER', 'NAV', 'ASIDE', 'FIGURE', 'BODY',
  'HTML', 'DL', 'CENTER', 'LABEL', 'ABBR', 'ACRONYM', 'Q', 'TIME', 'DETAILS', 'SUMMARY', 'O:P',
  'FORM', 'FIELDSET',
]);

/** Elements that go with everything inside them. */
export const DROP_TAGS: ReadonlySet<string> = new Set([
  'SCRIPT', 'STYLE', 'HEAD', 'TITLE', 'META', 'LINK', 'IFRAME', 'OBJECT', 'EMBED', 'NOSCRIPT',
  'TEMPLATE', 'SVG', 'MATH', 'CANVAS', 'VIDEO', 'AUDIO', 'SELECT', 'TEXTAREA', 'BUTTON', 'INPUT',
  'XML', 'COLGROUP', 'COL',
]);

/** Below this many levels the copy keeps only text, which bounds the walk's recursion. */
const MAX_DEPTH = 60;

const FONT_SIZES_PT = [8, 10, 12, 14, 18, 24, 36];
const OL_TYPES: ReadonlyMap<string, string> = new Map([
  ['a', 'lower-alpha'], ['A', 'upper-alpha'], ['i', 'lower-roman'], ['I', 'upper-roman'],
]);
const HEADINGS = /^H[1-6]$/;
const EMPTY_TAGS: ReadonlySet<string> = new Set(['IMG', 'BR', 'HR']);
const PARAGRAPH_SELECTOR = selectorOf(PARAGRAPH_TAGS);
const SPLIT_SELECTOR = `${PARAGRAPH_SELECTOR}, a, b, strong, i, em, u, s, sub, sup, span, code`;
const INLINE_CLEANUP_SELECTOR = 'span, b, strong, i, em, u, s, sub, sup, a, code';
const EMPTY_BLOCK_SELECTOR = TEXT_HOLDER_SELECTOR;

/** Whether an element has children that are (or will be) blocks, judged by their own tags. */
function holdsBlocks(el: Element): boolean {
  for (const c of el.children) {
    const t = c.tagName.toUpperCase();
    if (BLOCK_TAGS.has(t) || UNWRAP_TAGS.has(t) || t === 'LI' || HEADINGS.test(t)) return true;
  }
  return false;
}

// ---- the copying walk ----

function copyChildren(src: Node, target: Element, depth: number): void {
  if (depth > MAX_DEPTH) {
    const text = src.textContent;
    if (text) target.appendChild(target.ownerDocument.createTextNode(text));
    return;
  }
  for (let child = src.firstChild; child; child = child.nextSibling) copyNode(child, target, depth);
}

function copyNode(node: Node, target: Element, depth: number): void {
  const out = target.ownerDocument;
  if (node.nodeType === Node.TEXT_NODE) {
    target.appendChild(out.createTextNode((node as Text).data));
    return;
  }
  if (node.nodeType !== Node.ELEMENT_NODE) return;
  const el = node as Element;
  const source = el.tagName.toUpperCase();
  if (DROP_TAGS.has(source)) return;
  const key = (el.getAttribute('style') ?? '').replace(/\s+/g, '').toLowerCase();
  if (key.includes('display:none') || key.includes('mso-list:ignore')) return;

  let tag = source === 'DIV' && !holdsBlocks(el) ? 'P' : source;
  tag = TAG_REMAP.get(tag) ?? tag;
  // Only the font-weight property itself: office suites put "mso-bidi-font-weight:normal" on bold text.
  if ((tag === 'B' || tag === 'STRONG') && /(?:^|;)font-weight:(?:normal|[1-5]00)/.test(key)) tag = 'SPAN';
  if (tag === 'P' && /mso-list:l\d/.test(key)) {
    copyWordListItem(el, key, target, depth);
    return;
  }
  if (UNWRAP_TAGS.has(tag) || !(BLOCK_TAGS.has(tag) || INLINE_TAGS.has(tag) || STRUCTURE_TAGS.has(tag))) {
    copyChildren(el, target, depth + 1);
    return;
  }

  const made = out.createElement(tag === 'TFOOT' ? 'tbody' : tag.toLowerCase());
  if (!copyAttributes(el, source, tag, made)) {
    // A link with an unsafe target keeps its text; an image without a usable source goes.
    if (tag === 'A') copyChildren(el, target, depth + 1);
    return;
  }
  const decls = styleOf(el, source, tag);
  if (decls.length) made.setAttribute('style', decls.join('; '));
  if (!EMPTY_TAGS.has(tag)) copyChildren(el, made, depth + 1);
  target.appendChild(made);
}

/** The style declarations of the copy, including those the presentational tags imply. */
function styleOf(el: Element, source: string, tag: string): string[] {
  if (source === 'CENTER') return ['text-align: center'];
  const decls = styleDeclarations(el, tag);
  if (source === 'FONT') decls.push(...fontDeclarations(el, tag));
  if (source === 'MARK') decls.push('background-color: #ffff00');
  const align = el.getAttribute('align');
  if (align && /^(?:left|right|center|justify)$/i.test(align) && BLOCK_TAGS.has(tag) && !hasDeclaration(decls, 'text-align')) {
    decls.push(`text-align: ${align.toLowerCase()}`);
  }
  if (tag === 'OL') {
    const type = OL_TYPES.get(el.getAttribute('type') ?? '');
    if (type && !hasDeclaration(decls, 'list-style-type')) decls.push(`list-style-type: ${type}`);
  }
  return decls;
}

const hasDeclaration = (decls: readonly string[], prop: string): boolean => decls.some((d) => d.startsWith(`${prop}:`));

// The colour, face and size attributes of FONT pass the same value filter as a
// style attribute, so an attribute cannot smuggle in what a declaration may not hold.
function fontDeclarations(el: Element, tag: string): string[] {
  const out: string[] = [];
  const color = el.getAttribute('color');
  if (color && /^#?[a-z0-9]+$/i.test(color)) out.push(keepDeclaration('color', color, tag));
  const face = cleanFontFamily(el.getAttribute('face') ?? '').trim();
  if (face) out.push(keepDeclaration('font-family', face, tag));
  const size = (el.getAttribute('size') ?? '').trim();
  if (/^\d+$/.test(size) && Number(size) >= 1 && Number(size) <= 7) out.push(`font-size: ${FONT_SIZES_PT[Number(size) - 1]}pt`);
  return out.filter(Boolean);
}

/** A number attribute inside the open range (min, max), or null. */
function numberIn(value: string | null, min: number, max: number, integer: boolean): number | null {
  if (value === null || !value.trim()) return null;
  const n = Number(value);
  if (!Number.isFinite(n) || n <= min || n >= max || (integer && !Number.isInteger(n))) return null;
  return n;
}

/** Copies the attributes the model keeps; false when the element itself is not kept. */
function copyAttributes(el: Element, source: string, tag: string, made: Element): boolean {
  switch (tag) {
    case 'A': {
      const href = safeHref(el.getAttribute('href') ?? '');
      if (href === null) return false;
      made.setAttribute('href', href);
      return true;
    }
    case 'IMG': {
      const src = safeImageSrc(el.getAttribute('src') ?? '');
      if (src === null) return false;
      made.setAttribute('src', src);
      // Judged after rounding, so that a width of 0.4 does not become an invisible 0.
      for (const name of ['width', 'height']) {
        const px = Math.round(numberIn(el.getAttribute(name), 0, 10000, false) ?? 0);
        if (px > 0 && px < 10000) made.setAttribute(name, String(px));
      }
      const alt = el.getAttribute('alt');
      if (alt) made.setAttribute('alt', alt.slice(0, 300));
      return true;
    }
    case 'TD':
    case 'TH':
      for (const name of ['colspan', 'rowspan']) {
        const n = numberIn(el.getAttribute(name), 1, 1000, true);
        if (n !== null) made.setAttribute(name, String(n));
      }
      return true;
    case 'OL': {
      const start = el.getAttribute('start');
      const n = start === null || !start.trim() ? 1 : numberIn(start, -1_000_000, 1_000_000, true);
      if (n !== null && n !== 1) made.setAttribute('start', String(n));
      return true;
    }
    case 'HR':
      if (el.classList.contains('pb')) made.className = 'pb';
      return true;
    case 'P':
      if (source === 'P') {
        if (el.classList.contains('title')) made.className = 'title';
        else if (el.classList.contains('subtitle')) made.className = 'subtitle';
      }
      return true;
    default:
      return true;
  }
}

/**
 * A paragraph of an office suite's list becomes an item carrying its level and
 * kind; the items are grouped into nested lists after the walk.
 */
function copyWordListItem(el: Element, key: string, target: Element, depth: number): void {
  const at = key.indexOf('level');
  const digits = at < 0 ? null : /^\d+/.exec(key.slice(at + 5, at + 25));
  const level = Math.min(9, Math.max(1, digits ? Number(digits[0]) : 1));
  const marker = (el.querySelector('[style*="mso-list" i]')?.textContent ?? '').replace(/\u00a0/g, ' ').trim();
  const kind = /^[([]?[\p{L}\p{N}]{1,4}[.)\]]$/u.test(marker) ? 'ol' : 'ul';
  const li = target.ownerDocument.createElement('li');
  li.setAttribute('data-mso', `${level}:${kind}`);
  copyChildren(el, li, depth + 1);
  target.appendChild(li);
}

// ---- structural repair ----

const liftable = (node: Node): boolean => isBlock(node) || tagOf(node) === 'LI';

/**
 * Paragraphs and inline elements holding blocks (or stray list items) are split
 * around them. Innermost first, so a block inside several nested inline elements
 * reaches the top in one pass.
 */
function splitBlockHolders(root: Element): void {
  const holders = [...root.querySelectorAll(SPLIT_SELECTOR)];
  for (let i = holders.length - 1; i >= 0; i--) {
    const el = holders[i];
    let lifts = false;
    for (const c of el.children) if (liftable(c)) { lifts = true; break; }
    if (!lifts) continue;
    const parts: Node[] = [];
    let run: Element | null = null;
    for (const child of [...el.childNodes]) {
      if (liftable(child)) {
        parts.push(child);
        run = null;
      } else {
        if (!run) parts.push(run = el.cloneNode(false) as Element);
        run.appendChild(child);
      }
    }
    replaceWithNodes(el, parts);
  }
}

/** Groups the top-level items of office-suite lists into lists nested by level. */
function regroupWordLists(root: Element): void {
  const stack: { level: number; list: Element }[] = [];
  for (const node of [...root.childNodes]) {
    const mso = node.nodeType === Node.ELEMENT_NODE ? (node as Element).getAttribute('data-mso') : null;
    if (mso === null) {
      if (stack.length && isWhiteText(node)) node.remove();
      else stack.length = 0;
      continue;
    }
    const li = node as Element;
    li.removeAttribute('data-mso');
    const [lv, kind] = mso.split(':');
    const level = Number(lv);
    while (stack.length && stack[stack.length - 1].level > level) stack.pop();
    const same = stack[stack.length - 1];
    if (same && same.level === level && same.list.tagName.toLowerCase() !== kind) stack.pop();
    let top = stack[stack.length - 1];
    if (!top || top.level < level) {
      const list = root.ownerDocument.createElement(kind);
      const item = top?.list.lastElementChild;
      if (item) item.appendChild(list);
      else li.before(list);
      stack.push(top = { level, list });
    }
    top.list.appendChild(li);
  }
  // Items that were not at the top level stay single-item lists; their marks go.
  for (const li of root.querySelectorAll('[data-mso]')) li.removeAttribute('data-mso');
}

/** Runs of inline content at the top level become paragraphs; stray items get lists. */
function wrapLooseContent(root: Element): void {
  let run: ChildNode[] = [];
  const flush = (): void => {
    if (run.every(isWhiteText)) {
      for (const n of run) n.remove();
    } else {
      const p = wrapIn(run[0], 'p');
      appendAll(p, run.slice(1));
    }
    run = [];
  };
  for (const node of [...root.childNodes]) {
    if (isBlock(node) || tagOf(node) === 'LI') {
      if (run.length) flush();
      if (tagOf(node) === 'LI') wrapIn(node, 'ul');
    } else {
      run.push(node);
    }
  }
  if (run.length) flush();
}

function wrapStrayItems(root: Element): void {
  for (const li of root.querySelectorAll('li')) if (!isList(li.parentElement)) wrapIn(li, 'ul');
}

/**
 * Lists hold only items; a nested list moves into the item before it. Innermost
 * first, so an empty nested list is gone before its parent would wrap it in an item.
 */
function repairLists(root: Element): void {
  const lists = [...root.querySelectorAll(LIST_SELECTOR)].reverse();
  for (const list of lists) {
    for (const child of [...list.childNodes]) {
      if (isList(child)) {
        const prev = (child as Element).previousElementSibling;
        if (prev?.tagName === 'LI') prev.appendChild(child);
        else wrapIn(child, 'li');
      } else if (isWhiteText(child)) {
        child.remove();
      } else if (tagOf(child) !== 'LI') {
        wrapIn(child, 'li');
      }
    }
    if (!list.querySelector('li')) list.remove();
  }
}

/** The text of a table as one line: cells separated by tabs, rows by " / ". */
function tableText(table: HTMLTableElement): string {
  return [...table.rows].map((row) => [...row.cells].map((c) => (c.textContent ?? '').trim()).join('\t')).join(' / ');
}

function repairTable(table: HTMLTableElement): void {
  let body: Element | null = null;
  for (const child of [...table.childNodes]) {
    const t = tagOf(child);
    if (t === 'THEAD' || t === 'TBODY') continue;
    if (t === 'TR') {
      body ??= [...table.children].find((c) => c.tagName === 'TBODY') ?? table.appendChild(table.ownerDocument.createElement('tbody'));
      body.appendChild(child);
    } else {
      child.remove();
    }
  }
  for (const section of [...table.children]) {
    for (const c of [...section.childNodes]) if (tagOf(c) !== 'TR') c.remove();
    for (const row of [...section.children]) {
      for (const c of [...row.childNodes]) if (tagOf(c) !== 'TD' && tagOf(c) !== 'TH') c.remove();
      if (!row.firstChild) row.remove();
    }
    if (!section.firstChild) section.remove();
  }
  if (!table.querySelector('tr')) {
    table.remove();
    return;
  }
  for (const inner of [...table.querySelectorAll('table')]) {
    if (!table.contains(inner)) continue;
    const span = table.ownerDocument.createElement('span');
    span.textContent = tableText(inner as HTMLTableElement);
    inner.replaceWith(span);
  }
}

/** White space holding a line break: source formatting between blocks, never shown there. */
const isLayoutWhitespace = (node: Node | null): node is Text => !!node && isWhiteText(node) && /[\n\r]/.test((node as Text).data);

/**
 * Paragraphs directly inside items and cells dissolve into lines separated by BR.
 * The line breaks that merely laid out the source around such a paragraph go
 * too: the root preserves white space, so they would show as empty lines.
 */
function dissolveHeldParagraphs(root: Element): void {
  const selector = ['li', 'td', 'th'].flatMap((h) => PARAGRAPH_SELECTOR.split(', ').map((b) => `${h} > ${b}`)).join(', ');
  for (const block of [...root.querySelectorAll(selector)]) {
    const holder = block.parentElement!;
    for (const side of [block.previousSibling, block.nextSibling]) if (isLayoutWhitespace(side)) side.remove();
    const style = block.getAttribute('style');
    if (style && holder.tagName !== 'LI' && !holder.hasAttribute('style')) holder.setAttribute('style', style);
    const next = block.nextSibling;
    let another = false;
    for (let s = block.nextElementSibling; s && !another; s = s.nextElementSibling) another = s.matches(PARAGRAPH_SELECTOR);
    if (next && (another || (next.nodeType === Node.ELEMENT_NODE && !isBlock(next)))) {
      holder.insertBefore(root.ownerDocument.createElement('br'), next);
    }
    unwrap(block);
  }
}

/**
 * Empty inline elements go first and empty blocks after them, innermost first,
 * so that a paragraph holding only empty formatting does not survive as an
 * empty block.
 */
function removeEmpties(root: Element): void {
  const inline = [...root.querySelectorAll(INLINE_CLEANUP_SELECTOR)];
  for (let i = inline.length - 1; i >= 0; i--) {
    const el = inline[i];
    if (!el.firstChild) el.remove();
    else if (el.tagName === 'SPAN' && !el.getAttribute('style')) unwrap(el);
  }
  const blocks = [...root.querySelectorAll(EMPTY_BLOCK_SELECTOR)];
  for (let i = blocks.length - 1; i >= 0; i--) if (!blocks[i].firstChild) blocks[i].remove();
}

function repairStructure(root: Element): void {
  splitBlockHolders(root);
  regroupWordLists(root);
  wrapLooseContent(root);
  wrapStrayItems(root);
  repairLists(root);
  for (const table of [...root.querySelectorAll('table')]) if (root.contains(table)) repairTable(table);
  dissolveHeldParagraphs(root);
  removeEmpties(root);
}

/**
 * The HTML parser drops a newline right after <pre>, and the serialiser does not
 * add one back; doubling it keeps a code block's leading empty line in the text.
 */
function keepLeadingNewlines(root: Element): void {
  for (const pre of root.querySelectorAll('pre')) {
    const first = pre.firstChild;
    if (first?.nodeType === Node.TEXT_NODE && (first as Text).data.startsWith('\n')) (first as Text).insertData(0, '\n');
  }
}

/** Foreign HTML parsed into an inert document (one that loads nothing and runs nothing): its top-level nodes. */
export function parseForeign(html: string): HTMLElement {
  // A frameset document has no body, and nothing in it is content.
  let root = new DOMParser().parseFromString(html, 'text/html').body ?? document.implementation.createHTMLDocument('').body;
  // A page that holds its content in one bare container (as an exported web page
  // does) is read from inside it, so that its blocks can go in a part at a time;
  // the container would be unwrapped anyway.
  for (let inner = soleWrapper(root); inner; inner = soleWrapper(root)) root = inner;
  return root;
}

const BARE_WRAPPERS: ReadonlySet<string> = new Set(['MAIN', 'ARTICLE', 'SECTION']);

/** The one element a node holds, when it is a container without attributes and nothing else but white space and comments is beside it. */
function soleWrapper(node: HTMLElement): HTMLElement | null {
  let found: HTMLElement | null = null;
  for (const child of Array.from(node.childNodes)) {
    if (child.nodeType === Node.COMMENT_NODE || (child.nodeType === Node.TEXT_NODE && !(child as Text).data.trim())) continue;
    const el = child as HTMLElement;
    if (found || child.nodeType !== Node.ELEMENT_NODE || !BARE_WRAPPERS.has(el.tagName) || el.attributes.length) return null;
    found = el;
  }
  return found;
}

/** A block whose reduction depends on nothing around it: one of the model's blocks, not an office-suite list item. */
function selfContained(node: Node | null): boolean {
  if (node?.nodeType !== Node.ELEMENT_NODE) return false;
  const el = node as Element;
  return BLOCK_TAGS.has(el.tagName.toUpperCase()) && !/mso-list/i.test(el.getAttribute('style') ?? '');
}

/**
 * Whether the parsed top-level nodes before `node` and those from `node` on may be
 * reduced apart and give what reducing them together gives: loose text, stray list
 * items and office-suite lists are regrouped across their neighbours.
 */
export function partBoundary(node: ChildNode): boolean {
  return selfContained(node) && selfContained(node.previousSibling);
}

/**
 * Reduces consecutive parsed top-level nodes to the content model, as the children
 * of an element of an inert document; there may be none.
 */
export function sanitizeNodes(nodes: Iterable<Node>): HTMLElement {
  const container = document.implementation.createHTMLDocument('').createElement('div');
  for (const node of nodes) copyNode(node, container, 0);
  repairStructure(container);
  keepLeadingNewlines(container);
  return container;
}

/** Reduces any HTML to the content model; the result may be empty. */
export function sanitizeHtml(html: string): string {
  return sanitizeNodes(parseForeign(html).childNodes).innerHTML;
}

const escapeText = (s: string): string => s.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

/** One paragraph per line of plain text; an empty line gives an empty paragraph. */
export function textToParagraphs(text: string): string {
  return text
    .replace(/\r\n?/g, '\n')
    .split('\n')
    .map((line) => (line ? `<p>${escapeText(line)}</p>` : '<p><br></p>'))
    .join('');
}
