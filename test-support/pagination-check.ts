// Checks the live editor's pagination against its rules by measuring the real
// rendering. Self-contained, so that its source can also run in the desktop
// program's web view.

export interface PaginationReport {
  problems: string[];
  pageCount: number;
  expectedPages: number;
  pushed: number;
  items: number;
}

export function checkPagination(): PaginationReport {
  const ed = (window as unknown as { wendra: { ed: any } }).wendra.ed;
  const root: HTMLElement = ed.root;
  const pg = ed.page;
  const H: number = pg.landscape ? pg.width : pg.height;
  const P = H + 24;
  const C = H - pg.mt - pg.mb;
  const TOL = 1;
  const rootTop = root.getBoundingClientRect().top;
  const topOf = (el: Element) => (el.getBoundingClientRect().top - rootTop) / ed.zoom;
  const heightOf = (el: Element) => el.getBoundingClientRect().height / ed.zoom;

  // The blocks and list items the pass places, in order, with their natural height
  // and padding, read with the pagination pushes taken away.
  interface Item { el: HTMLElement; label: string; afterBreak: boolean; naturalPad: number; naturalH: number }
  const items: Item[] = [];
  let pending = false;
  let trailingBreak = false;
  ed.pushes.show(false);
  Array.from(root.children).forEach((child, i) => {
    const label = `#doc > :nth-child(${i + 1})`;
    if (child.tagName === 'HR' && child.classList.contains('pb')) {
      pending = true;
      trailingBreak = true;
      return;
    }
    trailingBreak = false;
    const add = (el: Element, l: string, h: number) => items.push({
      el: el as HTMLElement, label: l, afterBreak: pending, naturalPad: parseFloat(getComputedStyle(el).paddingTop) || 0, naturalH: h,
    });
    if ((child.tagName === 'UL' || child.tagName === 'OL') && child.childElementCount > 1) {
      Array.from(child.children).forEach((li, j) => {
        add(li, j === 0 ? label : `${label} > :nth-child(${j + 1})`, heightOf(li));
        pending = false;
      });
    } else {
      add(child, label, heightOf(child));
    }
    pending = false;
  });
  ed.pushes.show(true);

  const pushedElements = new Set(ed.pushes.list().map((p: { el: Element }) => p.el));
  const problems: string[] = [];
  let pushed = 0;
  let d = 0;
  for (const it of items) {
    const top = topOf(it.el);
    const added = (parseFloat(getComputedStyle(it.el).paddingTop) || 0) - it.naturalPad;
    const visible = top + added;
    const bottom = top + heightOf(it.el);
    const k = Math.floor(visible / P);
    const contentTop = k * P + pg.mt;
    const limit = k * P + H - pg.mb;
    const isPushed = pushedElements.has(it.el);
    if (isPushed) pushed++;
    const where = `${it.label} (${it.el.tagName} at ${visible.toFixed(2)})`;
    if (visible < contentTop - TOL) problems.push(`${where}: starts in the top margin of page ${k + 1}`);
    if (visible >= limit) problems.push(`${where}: starts in the bottom margin or gap of page ${k + 1}`);
    if ((isPushed || it.afterBreak) && Math.abs(visible - contentTop) > TOL) problems.push(`${where}: pushed but not ${pg.mt} px below the top of page ${k + 1}`);
    const ownImages = Array.from(it.el.children).filter((c) => c.tagName === 'IMG');
    const overTall = it.naturalH > C;
    if (overTall && ownImages.length) {
      for (const img of ownImages) {
        const y = topOf(img);
        const kk = Math.floor(y / P);
        const atTop = Math.abs(y - (kk * P + pg.mt)) <= 2 + TOL;
        if (y + heightOf(img) > kk * P + H - pg.mb + TOL && !atTop) problems.push(`${where}: a picture at ${y.toFixed(2)} crosses the bottom margin`);
      }
    } else if (bottom > limit + 0.5 + TOL && !(overTall && Math.abs(visible - contentTop) <= 2 + TOL)) {
      problems.push(`${where}: ends at ${bottom.toFixed(2)}, below the limit ${limit.toFixed(2)} of page ${k + 1}`);
    }
    d = bottom;
  }
  if (trailingBreak && items.length) d = (Math.floor(d / P) + 1) * P + pg.mt;
  const expectedPages = Math.max(1, Math.floor(Math.max(0, d + pg.mb - 1) / P) + 1);
  if (ed.pageCount !== expectedPages) problems.push(`page count ${ed.pageCount}, expected ${expectedPages}`);
  const boxes = root.parentElement?.querySelectorAll('#pages > .page').length;
  if (boxes !== ed.pageCount) problems.push(`${boxes} page boxes for ${ed.pageCount} pages`);
  return { problems, pageCount: ed.pageCount, expectedPages, pushed, items: items.length };
}
