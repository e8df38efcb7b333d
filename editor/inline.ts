// Character formatting of the selection: the toggles, font family and size, colours,
// case changes, the format painter's copy and paste, and clearing.
import { appendAll, unwrap } from '../model/dom';
import type { Editing } from './context';
import { retag } from './blocks';
import { exec } from './commands';
import { runCommand } from './native';

/** The size ladder in points, also offered by the ribbon. */
export const FONT_SIZES: readonly number[] = [8, 9, 10, 10.5, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72];
export const DOC_TEXT_COLOR = '#1f1f1f';
const MARK_FONT = 'wendra-mark';
const MARK_SIZE = '7';
const MARK_SIZE_CSS = 'xxx-large';
const ZWSP = '\u200b';

export interface CopiedFormat {
  bold: boolean;
  italic: boolean;
  underline: boolean;
  strike: boolean;
  font: string;
  size: number;
  color: string;
  bg: string | null;
}

/** Applies one inline style property to the selection, leaving plain styled spans. */
export function styleSelection(ed: Editing, property: 'font-family' | 'font-size', value: string): void {
  ed.edit(() => {
    const range = ed.ensureSelection();
    if (range.collapsed) {
      // A styled span holding a zero-width space keeps the caret for the text typed next.
      const span = document.createElement('span');
      span.style.setProperty(property, value);
      const text = document.createTextNode(ZWSP);
      span.append(text);
      range.insertNode(span);
      const sel = document.getSelection() as Selection;
      sel.collapse(text, 1);
      return;
    }
    runCommand('styleWithCSS', 'true');
    const family = property === 'font-family';
    if (family) runCommand('fontName', MARK_FONT);
    else runCommand('fontSize', MARK_SIZE);
    const marked = Array.from(ed.root.querySelectorAll<HTMLElement>(family
      ? `font[face="${MARK_FONT}"], [style*="${MARK_FONT}"]`
      : `font[size="${MARK_SIZE}"], [style*="${MARK_SIZE_CSS}"]`));
    const done: HTMLElement[] = [];
    for (let el of marked) {
      if (el.tagName === 'FONT') {
        const span = document.createElement('span');
        const style = el.getAttribute('style');
        if (style) span.setAttribute('style', style);
        appendAll(span, Array.from(el.childNodes));
        el.replaceWith(span);
        el = span;
      }
      if (!family) el.style.removeProperty('font-size');
      el.style.setProperty(property, value);
      for (const inner of Array.from(el.querySelectorAll<HTMLElement>('span'))) {
        inner.style.removeProperty(property);
        if (!inner.getAttribute('style')?.trim()) unwrap(inner);
      }
      done.push(el);
    }
    const live = done.filter((el) => ed.root.contains(el));
    if (live.length) {
      const r = document.createRange();
      r.setStartBefore(live[0]);
      r.setEndAfter(live[live.length - 1]);
      const sel = document.getSelection() as Selection;
      sel.removeAllRanges();
      sel.addRange(r);
    }
  });
}

export function setFontSize(ed: Editing, pt: number): void {
  const size = Math.min(1638, Math.max(1, Math.round(pt * 2) / 2));
  styleSelection(ed, 'font-size', `${size}pt`);
}

export function setFont(ed: Editing, family: string): void {
  styleSelection(ed, 'font-family', /\s/.test(family) ? `'${family}'` : family);
}

/** The next size along the ladder, up or down. */
export function nextSize(current: number, direction: number): number {
  if (direction > 0) {
    const up = FONT_SIZES.find((s) => s > current + 0.01);
    return up ?? Math.ceil((current + 10) / 10) * 10;
  }
  const down = [...FONT_SIZES].reverse().find((s) => s < current - 0.01);
  return down ?? Math.max(1, current - 1);
}

export function growFont(ed: Editing, direction: number): void {
  setFontSize(ed, nextSize(ed.state().size, direction));
}

export function setColor(ed: Editing, color: string | null): void {
  exec(ed, 'foreColor', color ?? DOC_TEXT_COLOR);
}

export function setHighlight(ed: Editing, color: string | null): void {
  exec(ed, 'hiliteColor', color ?? 'transparent');
}

export type CaseMode = 'sentence' | 'lower' | 'upper' | 'title' | 'toggle';

/** Rewrites the letters of a text; `flags` carry sentence and word starts across calls. */
export function recase(text: string, mode: CaseMode, flags: { sentence: boolean; word: boolean }): string {
  let out = '';
  for (const ch of text) {
    const upper = ch.toUpperCase();
    const lower = ch.toLowerCase();
    const letter = upper !== lower;
    switch (mode) {
      case 'lower': out += lower; break;
      case 'upper': out += upper; break;
      case 'toggle': out += ch === upper ? lower : upper; break;
      case 'title': out += flags.word ? upper : lower; break;
      default: out += letter && flags.sentence ? upper : lower;
    }
    if (letter || /[0-9]/.test(ch)) {
      flags.sentence = false;
      flags.word = false;
    } else if (/\s/.test(ch)) {
      flags.word = true;
    }
    if (ch === '.' || ch === '!' || ch === '?') flags.sentence = true;
  }
  return out;
}

export function changeCase(ed: Editing, mode: CaseMode): void {
  const range = ed.range();
  if (!range || range.collapsed) return;
  const saved = ed.saveSel();
  ed.edit(() => {
    const common = range.commonAncestorContainer;
    const texts: Text[] = [];
    if (common.nodeType === Node.TEXT_NODE) texts.push(common as Text);
    else {
      const walker = document.createTreeWalker(common, NodeFilter.SHOW_TEXT);
      for (let n = walker.nextNode(); n; n = walker.nextNode()) if (range.intersectsNode(n)) texts.push(n as Text);
    }
    const flags = { sentence: true, word: true };
    const { startContainer, startOffset, endContainer, endOffset } = range;
    for (const t of texts) {
      const from = t === startContainer ? startOffset : 0;
      const to = t === endContainer ? endOffset : t.length;
      const part = t.data.slice(from, to);
      const next = recase(part, mode, flags);
      if (next !== part) t.replaceData(from, to - from, next);
    }
  });
  ed.restoreSel(saved);
}

/** The element the caret is in: the start container, or its parent when that is text. */
function caretElement(ed: Editing): HTMLElement | null {
  const r = ed.range();
  if (!r) return null;
  const c = r.startContainer;
  return c.nodeType === Node.ELEMENT_NODE ? (c as HTMLElement) : c.parentElement;
}

export function copyFormat(ed: Editing): CopiedFormat {
  const st = ed.state();
  const el = caretElement(ed);
  let bg: string | null = null;
  for (let e = el; e && e !== ed.root; e = e.parentElement) {
    const v = e.style.backgroundColor;
    if (v && v !== 'transparent') {
      bg = v;
      break;
    }
  }
  return {
    bold: st.bold, italic: st.italic, underline: st.underline, strike: st.strike, font: st.font, size: st.size,
    color: el ? getComputedStyle(el).color : DOC_TEXT_COLOR,
    bg,
  };
}

export function pasteFormat(ed: Editing, format: CopiedFormat): void {
  const r = ed.range();
  if (!r || r.collapsed) return;
  ed.edit(() => {
    runCommand('removeFormat');
    runCommand('styleWithCSS', 'false');
    if (format.bold) runCommand('bold');
    if (format.italic) runCommand('italic');
    if (format.underline) runCommand('underline');
    if (format.strike) runCommand('strikeThrough');
    runCommand('styleWithCSS', 'true');
    runCommand('foreColor', format.color);
    if (format.bg) runCommand('hiliteColor', format.bg);
  });
  setFont(ed, format.font);
  setFontSize(ed, format.size);
}

export function clearFormatting(ed: Editing): void {
  ed.edit(() => {
    ed.ensureSelection();
    runCommand('removeFormat');
    runCommand('unlink');
    // Retagging replaces blocks but keeps every position.
    const saved = ed.saveSel();
    for (const block of ed.selectedBlocks()) {
      block.removeAttribute('style');
      if (block.parentElement !== ed.root) continue;
      if (block.tagName !== 'P') retag(block, 'p');
      else block.removeAttribute('class');
    }
    ed.restoreSel(saved);
  });
}
