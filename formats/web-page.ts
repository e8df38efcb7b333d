// The standalone web page export: one file holding the content, its pictures as
// data URLs and a style sheet that imitates the page look. The content goes
// through the sanitizer once more, so whatever the editor left on the root copy,
// the page holds only the content model: no script, and nothing it fetches.
import { orientedSize, type PageSetup } from '../model/page';
import { sanitizeNodes } from '../model/sanitize';
import { escapeXml } from './xml';

// Should anything live reach the page all the same, the browser runs and fetches nothing.
const POLICY = "default-src 'none'; img-src data:; style-src 'unsafe-inline'";

/** The page text: twelve lines, the document's name as its title, the sheet as wide as the page. */
export function htmlPageOf(root: Element, page: PageSetup, name: string): string {
  const width = Math.round(orientedSize(page).w);
  const [t, r, b, l] = [page.mt, page.mr, page.mb, page.ml].map((px) => Math.round(px));
  return [
    '<!doctype html>',
    `<html><head><meta charset="utf-8"><meta http-equiv="Content-Security-Policy" content="${POLICY}"><title>${escapeXml(name)}</title>`,
    '<style>',
    "body{margin:0;background:#f3f4f6;font:11pt/1.4 Calibri,'Segoe UI',Arial,sans-serif;color:#1f1f1f}",
    `main{background:#fff;max-width:${width}px;margin:24px auto;padding:${t}px ${r}px ${b}px ${l}px;box-sizing:border-box;box-shadow:0 1px 4px rgba(0,0,0,.15);white-space:pre-wrap;tab-size:4}`,
    'p{margin:0 0 8px}h1,h2,h3,h4{margin:18px 0 8px;font-weight:600}h1{font-size:20pt;color:#1f3d7a}h2{font-size:16pt;color:#2b5fb4}h3{font-size:13pt;color:#2b4a80}h4{font-size:11pt;font-style:italic;color:#2b4a80}',
    '.title{font-size:28pt;margin-bottom:4px}.subtitle{font-size:15pt;color:#5a6378;margin-bottom:14px}',
    'blockquote{margin:8px 40px;font-style:italic;color:#555}pre{background:#f3f4f6;padding:8px 10px;font:10pt Consolas,monospace;white-space:pre-wrap}',
    'table{border-collapse:collapse;width:100%;margin:0 0 8px}td,th{border:1px solid #808080;padding:4px 7px;vertical-align:top}',
    'img{max-width:100%;height:auto}hr.pb{border:0;break-after:page}ul,ol{margin:0 0 8px;padding-left:28px}',
    '@media print{body{background:#fff}main{box-shadow:none;margin:0;max-width:none;padding:0}}',
    `</style></head><body><main>${sanitizeNodes(root.childNodes).innerHTML}</main></body></html>`,
  ].join('\n');
}
