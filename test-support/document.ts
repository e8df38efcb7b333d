// Test helpers for whole documents: loading HTML the way the editor does, and the
// document grammar as one checker of what a root holds after the sanitizer and
// normalisation. The checker is written from the grammar itself, apart from the
// code that produces documents (it shares only the vocabulary tables), so that
// the two cannot share one mistake.
import { ensureContent } from '../editor/normalise';
import { BLOCK_STYLE_PROPS, INLINE_TAGS, LIST_STYLE_TYPES, STYLE_PROPS, hasForbiddenValue } from '../model/content';
import { sanitizeHtml } from '../model/sanitize';
import { seededRandom } from './seeded-random.mjs';

export { seededRandom };

/** A root in the page holding the HTML as the editor loads it: sanitized, then normalised. */
export function loadDocument(html: string): HTMLElement {
  const root = document.createElement('div');
  root.innerHTML = sanitizeHtml(html) || '<p><br></p>';
  document.body.append(root);
  ensureContent(root);
  return root;
}

const TEXT_BLOCKS = new Set(['P', 'H1', 'H2', 'H3', 'H4', 'BLOCKQUOTE', 'PRE']);
const TOP_LEVEL = new Set([...TEXT_BLOCKS, 'UL', 'OL', 'TABLE', 'HR']);
const EMPTY = new Set(['BR', 'IMG', 'HR']);
const SIZED = new Set(['IMG', 'TD', 'TH', 'TABLE']);
const ATTRIBUTES: Readonly<Record<string, readonly string[]>> = {
  A: ['href'], IMG: ['src', 'width', 'height', 'alt'], TD: ['colspan', 'rowspan'], TH: ['colspan', 'rowspan'],
  OL: ['start'], P: ['class'], HR: ['class'],
};
/** What each container may hold besides inline content. */
const EXTRA_CHILDREN: Readonly<Record<string, readonly string[]>> = {
  LI: ['UL', 'OL'], TD: ['UL', 'OL', 'HR'], TH: ['UL', 'OL', 'HR'],
};

const probe = document.implementation.createHTMLDocument('').createElement('span');
const parses = (prop: string, value: string): boolean => {
  probe.style.cssText = '';
  probe.style.setProperty(prop, value);
  return probe.style.getPropertyValue(prop) !== '';
};

const isInt = (v: string, lo: number, hi: number): boolean => /^-?\d+$/.test(v) && Number(v) > lo && Number(v) < hi;

function attributeErrors(el: Element): string[] {
  const errors: string[] = [];
  const tag = el.tagName;
  for (const { name, value } of [...el.attributes]) {
    if (name === 'style') continue;
    if (!(ATTRIBUTES[tag] ?? []).includes(name)) {
      errors.push(`attribute ${name} not allowed`);
      continue;
    }
    const ok =
      name === 'href' ? /^(?:https?:|mailto:|#)/i.test(value) :
      name === 'src' ? /^data:image\/(?:png|jpeg|jpg|gif|webp|bmp);base64,[A-Za-z0-9+/=]+$/i.test(value) :
      name === 'width' || name === 'height' ? isInt(value, 0, 10000) :
      name === 'alt' ? value.length > 0 && value.length <= 300 :
      name === 'colspan' || name === 'rowspan' ? isInt(value, 1, 1000) :
      name === 'start' ? isInt(value, -1_000_000, 1_000_000) && value !== '1' :
      name === 'class' ? (tag === 'P' ? value === 'title' || value === 'subtitle' : value === 'pb') :
      false;
    if (!ok) errors.push(`attribute ${name}="${value.slice(0, 40)}" has a value the model does not keep`);
  }
  if (tag === 'A' && !el.hasAttribute('href')) errors.push('link without a target');
  if (tag === 'IMG' && !el.hasAttribute('src')) errors.push('image without a source');
  const style = el.getAttribute('style');
  if (style !== null) {
    if (!style) errors.push('empty style attribute');
    for (const decl of style ? style.split(/;\s*/) : []) {
      const m = /^([a-z-]+): (.+)$/.exec(decl);
      if (!m) { errors.push(`malformed declaration "${decl.slice(0, 40)}"`); continue; }
      const [, prop, value] = m;
      const block = TOP_LEVEL.has(tag) || tag === 'LI' || tag === 'TD' || tag === 'TH';
      if (!STYLE_PROPS.has(prop)) errors.push(`property ${prop} not allowed`);
      else if (BLOCK_STYLE_PROPS.has(prop) && !block) errors.push(`${prop} on ${tag}`);
      else if ((prop === 'width' || prop === 'height') && !SIZED.has(tag)) errors.push(`${prop} on ${tag}`);
      else if (prop === 'list-style-type' && !LIST_STYLE_TYPES.includes(value)) errors.push(`list style ${value}`);
      else if (hasForbiddenValue(value) || !parses(prop, value)) errors.push(`value "${value.slice(0, 40)}" for ${prop}`);
    }
  }
  return errors;
}

/** Checks that a node holds only inline content (plus the extra tags allowed for its kind). */
function contentErrors(el: Element, extra: readonly string[]): string[] {
  const errors: string[] = [];
  for (const child of el.childNodes) {
    if (child.nodeType === Node.TEXT_NODE) continue;
    const t = child.nodeType === Node.ELEMENT_NODE ? (child as Element).tagName : `#${child.nodeName}`;
    if (!INLINE_TAGS.has(t) && !extra.includes(t)) errors.push(`${t} inside ${el.tagName}`);
  }
  return errors;
}

/**
 * Every way in which the tree under `root` breaks the document grammar, each
 * with the path of the element at fault; empty when the tree is a document.
 */
export function grammarErrors(root: Element): string[] {
  const errors: string[] = [];
  const add = (el: Element, list: string[]): void => {
    for (const e of list) errors.push(`${pathOf(root, el)}: ${e}`);
  };
  for (const child of root.childNodes) {
    const t = child.nodeType === Node.ELEMENT_NODE ? (child as Element).tagName : `#${child.nodeName}`;
    if (!TOP_LEVEL.has(t)) errors.push(`top level: ${t}`);
  }
  // An explicit stack: documents under test may be very deep.
  const stack: Element[] = [...root.children];
  while (stack.length) {
    const el = stack.pop()!;
    const tag = el.tagName;
    add(el, attributeErrors(el));
    if (el.className && !(tag === 'P' || tag === 'HR')) add(el, [`class on ${tag}`]);
    if (EMPTY.has(tag)) {
      if (el.firstChild) add(el, [`${tag} is not empty`]);
    } else if (TEXT_BLOCKS.has(tag)) {
      add(el, contentErrors(el, []));
      if (!el.firstChild) add(el, ['empty block without a line break']);
    } else if (tag === 'UL' || tag === 'OL') {
      for (const c of el.childNodes) if ((c as Element).tagName !== 'LI') add(el, [`${c.nodeName} inside a list`]);
      if (!el.firstChild) add(el, ['list without items']);
    } else if (tag === 'TABLE') {
      const sections = [...el.childNodes];
      if (!sections.length || sections.some((s) => !['THEAD', 'TBODY'].includes((s as Element).tagName))) add(el, ['table holds something other than sections']);
      for (const s of sections) {
        const rows = [...s.childNodes];
        if (!rows.length || rows.some((r) => (r as Element).tagName !== 'TR')) add(el, ['section holds something other than rows']);
        for (const r of rows) {
          const cells = [...r.childNodes];
          if (!cells.length || cells.some((c) => !['TD', 'TH'].includes((c as Element).tagName))) add(el, ['row holds something other than cells']);
        }
      }
    } else if (tag in EXTRA_CHILDREN) {
      add(el, contentErrors(el, EXTRA_CHILDREN[tag]));
      const parent = el.parentElement!.tagName;
      if (tag === 'LI' ? !['UL', 'OL'].includes(parent) : parent !== 'TR') add(el, [`${tag} inside ${parent}`]);
    } else if (INLINE_TAGS.has(tag)) {
      add(el, contentErrors(el, []));
    } else if (!['THEAD', 'TBODY', 'TR'].includes(tag)) {
      add(el, [`unknown element ${tag}`]);
    }
    for (const c of el.children) stack.push(c);
  }
  return errors;
}

function pathOf(root: Element, el: Element): string {
  const parts: string[] = [];
  for (let n: Element | null = el; n && n !== root; n = n.parentElement) parts.push(n.tagName.toLowerCase());
  return parts.reverse().slice(-6).join('>');
}
