import { afterEach, describe, expect, it } from 'vitest';
import { defaultPageSetup } from '../model/page';
import { Editor } from './editor';
import { makeEditor } from '../test-support/editor';
import { seededRandom } from '../test-support/seeded-random.mjs';

let ed: Editor;
afterEach(() => ed?.scroller.remove());

/** The pushes as what they push (the element's path from the root and the property) and their value, so that two passes can be compared. */
function rules(ed: Editor): [string, number][] {
  const path = (el: Element) => {
    const steps: number[] = [];
    for (let e: Element = el; e !== ed.root; e = e.parentElement as Element) steps.unshift(Array.prototype.indexOf.call((e.parentElement as Element).children, e));
    return steps.join('/');
  };
  return ed.pushes.list().map((p): [string, number] => {
    expect(ed.root.contains(p.el), 'a push on an element that left the document').toBe(true);
    return [`${path(p.el)} ${p.prop}`, p.px];
  }).sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));
}

/** The pushes and page count of a pass that measures everything: a fresh editor's first pass over the same content. */
function freshPass(html: string): { pushes: [string, number][]; pages: number } {
  const canvas = document.createElement('main');
  canvas.style.height = '600px';
  document.body.append(canvas);
  const fresh = new Editor(canvas, defaultPageSetup());
  fresh.setHtml(html, false);
  fresh.layout();
  const out = { pushes: rules(fresh), pages: fresh.pageCount };
  fresh.destroy();
  canvas.remove();
  return out;
}

function expectSameRules(a: [string, number][], b: [string, number][], step: string): void {
  expect(a.map((r) => r[0]), step).toEqual(b.map((r) => r[0]));
  a.forEach((r, i) => expect(Math.abs(r[1] - b[i][1]), `${step}: ${r[0]}`).toBeLessThan(0.05));
}

describe('pagination pass', () => {
  it('gives the same rules after every kind of edit as a pass that measures everything', () => {
    const r = seededRandom(7);
    const words = (n: number) => Array.from({ length: n }, () => ['alpha', 'beta', 'gamma', 'delta', 'epsilon'][Math.floor(r() * 5)]).join(' ');
    const block = () => {
      const k = r();
      if (k < 0.1) return '<hr class="pb">';
      if (k < 0.25) return `<ul>${Array.from({ length: 2 + Math.floor(r() * 12) }, () => `<li>${words(2 + Math.floor(r() * 25))}</li>`).join('')}</ul>`;
      if (k < 0.3) return `<table><tbody>${'<tr><td>cell</td></tr>'.repeat(1 + Math.floor(r() * 30))}</tbody></table>`;
      if (k < 0.35) return `<blockquote>${words(30)}</blockquote>`;
      if (k < 0.4) return `<h2>${words(3)}</h2>`;
      return `<p>${words(5 + Math.floor(r() * 150))}</p>`;
    };
    ed = makeEditor();
    ed.setHtml(Array.from({ length: 120 }, block).join(''));
    ed.layout();
    const pick = () => ed.root.children[Math.floor(r() * ed.root.children.length)] as HTMLElement;
    const edits: [string, () => void][] = [
      ['grow a paragraph', () => pick().append(` ${words(20 + Math.floor(r() * 60))}`)],
      ['type a word', () => pick().append(' word')],
      ['insert a block', () => pick().insertAdjacentHTML('afterend', block())],
      ['remove a block', () => pick().remove()],
      ['change a margin', () => { pick().style.marginTop = `${Math.floor(r() * 60)}px`; }],
      ['add a page break', () => pick().insertAdjacentHTML('beforebegin', '<hr class="pb">')],
      ['shrink a paragraph', () => { const el = pick(); el.textContent = (el.textContent ?? '').slice(0, 10) || 'x'; }],
      ['grow a list item', () => ed.root.querySelector('li')?.append(` ${words(40)}`)],
    ];
    // A few passes of their own between comparisons, so that passes build on each
    // other's rules, including those counted from the end of the document.
    for (let round = 0; round < 40; round++) {
      const done: string[] = [];
      for (let k = 1 + Math.floor(r() * 4); k > 0; k--) {
        const [name, edit] = edits[Math.floor(r() * edits.length)];
        edit();
        ed.layout();
        done.push(name);
      }
      const step = `round ${round}: ${done.join(', ')}`;
      const full = freshPass(ed.getHtml());
      expectSameRules(rules(ed), full.pushes, step);
      expect(ed.pageCount, step).toBe(full.pages);
    }
  });

  it('leaves the pushes alone when an edit does not move anything', () => {
    ed = makeEditor();
    ed.setHtml('<p>a</p>'.repeat(200));
    ed.layout();
    const before = document.getAnimations();
    expect(before.length).toBeGreaterThan(0);
    (ed.root.children[150] as HTMLElement).append('b');
    ed.layout();
    expect(document.getAnimations()).toEqual(before);
  });

  it('sets only the pushes that change when a block comes or goes', () => {
    ed = makeEditor();
    // Paragraphs of one to three lines, so that a page soon absorbs an added line.
    ed.setHtml(Array.from({ length: 400 }, (_, i) => `<p>${'word '.repeat(1 + ((i * 7) % 3) * 14)}</p>`).join(''));
    ed.layout();
    const before = new Map(ed.pushes.list().map((p) => [p.el, { px: p.px, anim: p.el.getAnimations()[0] }]));
    const extra = document.createElement('p');
    extra.textContent = 'b';
    ed.root.children[100].after(extra);
    ed.layout();
    let same = 0;
    let moved = 0;
    for (const p of ed.pushes.list()) {
      const was = before.get(p.el);
      if (was && Math.abs(was.px - p.px) < 1e-6) {
        expect(p.el.getAnimations()[0]).toBe(was.anim);
        same++;
      } else {
        moved++;
      }
    }
    expect(moved).toBeGreaterThan(0);
    expect(same).toBeGreaterThan(moved);
  });
});

describe('over-tall paragraphs of pictures', () => {
  // Their first line of text would otherwise stay in the bottom margin of the page before.
  it('move to the next page when they start in the bottom margin, then place their pictures', async () => {
    ed = makeEditor();
    const png = (() => { const c = document.createElement('canvas'); c.width = c.height = 2; return c.toDataURL('image/png'); })();
    ed.setHtml(`<p>first</p><p>text<br><img src="${png}" width="500" height="600"><img src="${png}" width="500" height="600"></p>`);
    await Promise.all(Array.from(ed.root.querySelectorAll('img'), (i) => i.decode()));
    const [first, second] = Array.from(ed.root.children) as HTMLElement[];
    const limit = 1122.5 - 96;
    // Where the second paragraph starts in the natural flow, without the pushes.
    ed.pushes.show(false);
    const top = (second.getBoundingClientRect().top - ed.root.getBoundingClientRect().top) / ed.zoom;
    ed.pushes.show(true);
    first.style.marginBottom = `${limit + 2 - top + (parseFloat(getComputedStyle(first).marginBottom) || 0)}px`;
    ed.layout();
    const textTop = (() => { const r = document.createRange(); r.setStart(second.firstChild as Node, 0); r.setEnd(second.firstChild as Node, 1); return (r.getBoundingClientRect().top - ed.root.getBoundingClientRect().top) / ed.zoom; })();
    expect(textTop).toBeGreaterThanOrEqual(1122.5 + 24 + 96 - 1);
    const imgs = Array.from(second.querySelectorAll('img'), (i) => (i.getBoundingClientRect().top - ed.root.getBoundingClientRect().top) / ed.zoom);
    const P = 1122.5 + 24;
    for (const y of imgs) {
      const k = Math.floor(y / P);
      expect(y + 600).toBeLessThanOrEqual(k * P + limit + 1);
    }
  });
});
