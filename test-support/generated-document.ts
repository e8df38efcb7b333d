// Loads a seeded document of paragraphs of random lengths, long lists, tables,
// paragraphs of tall pictures and manual page breaks into the live editor, and lays
// it out once its pictures are decoded. Self-contained, so that its source can also
// run in the desktop program's web view.

export interface GeneratedDocument {
  seed: number;
  blocks: number;
}

export async function loadGeneratedDocument({ seed, blocks }: GeneratedDocument): Promise<void> {
  let a = seed >>> 0;
  const r = () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = Math.imul(a ^ (a >>> 15), a | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  const words = (n: number) => Array.from({ length: n }, () => ['lorem', 'ipsum', 'dolor', 'sit', 'amet', 'consectetur', 'adipiscing', 'elit'][Math.floor(r() * 8)]).join(' ');
  // Pictures keep their own proportions on the page, so each is drawn in those of its size.
  const png = (w: number, h: number) => {
    const canvas = document.createElement('canvas');
    canvas.width = w / 10;
    canvas.height = h / 10;
    return canvas.toDataURL('image/png');
  };
  const out: string[] = [];
  for (let i = 0; i < blocks; i++) {
    const k = r();
    if (k < 0.04) out.push('<hr class="pb">');
    else if (k < 0.1) out.push(`<ul>${Array.from({ length: 3 + Math.floor(r() * 40) }, () => `<li>${words(2 + Math.floor(r() * 20))}</li>`).join('')}</ul>`);
    else if (k < 0.14) out.push(`<table><tbody>${Array.from({ length: 2 + Math.floor(r() * 12) }, () => `<tr><td>${words(3)}</td><td>${words(5)}</td></tr>`).join('')}</tbody></table>`);
    else if (k < 0.16) out.push(`<p>${Array.from({ length: 2 + Math.floor(r() * 3) }, () => {
      const h = 300 + 10 * Math.floor(r() * 50);
      return `<img src="${png(500, h)}" width="500" height="${h}">`;
    }).join('')}</p>`);
    else if (k < 0.2) out.push(`<h2>${words(4)}</h2>`);
    else out.push(`<p>${words(3 + Math.floor(r() * 120))}</p>`);
  }
  const ed = (window as unknown as { wendra: { ed: { root: HTMLElement; setHtml(h: string): void; layout(): void } } }).wendra.ed;
  ed.setHtml(out.join(''));
  // Pictures keep their own proportions once decoded, so lay out after they are.
  await Promise.all(Array.from(ed.root.querySelectorAll('img'), (img) => img.decode().catch(() => undefined)));
  ed.layout();
}
