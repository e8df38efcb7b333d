// The .wendra file: one compact JSON object holding the content HTML and the page setup.
import { normalizePageSetup, type PageSetup } from './page';

export const NATIVE_ERROR = 'This file is not a valid Wendra document.';

/** Writes the .wendra text. Key order is fixed: app, version, page (record order), html. */
export function serializeNative(html: string, page: PageSetup): string {
  return JSON.stringify({
    app: 'wendra',
    version: 1,
    page: {
      size: page.size, width: page.width, height: page.height, landscape: page.landscape,
      mt: page.mt, mr: page.mr, mb: page.mb, ml: page.ml,
      header: page.header, footer: page.footer, pageNumbers: page.pageNumbers,
    },
    html,
  });
}

export type NativeResult = { ok: true; html: string; page: PageSetup } | { ok: false; error: string };

/** Reads the text of a .wendra file (already decoded, without byte-order mark). */
export function parseNative(text: string): NativeResult {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return { ok: false, error: NATIVE_ERROR };
  }
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return { ok: false, error: NATIVE_ERROR };
  const v = value as Record<string, unknown>;
  if (v.app !== 'wendra' || typeof v.html !== 'string') return { ok: false, error: NATIVE_ERROR };
  return { ok: true, html: v.html, page: normalizePageSetup(v.page) };
}
