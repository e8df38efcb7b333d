// Page geometry of the editor's column at zoom 1.
import { orientedSize, type PageSetup } from '../model/page';

export const PAGE_GAP = 24;

export interface Geometry {
  W: number;
  H: number;
  /** Page pitch: one page's top to the next. */
  P: number;
  /** Content height of one page. */
  C: number;
  mt: number;
  mr: number;
  mb: number;
  ml: number;
}

export function geometry(page: PageSetup): Geometry {
  const { w, h } = orientedSize(page);
  return { W: w, H: h, P: h + PAGE_GAP, C: h - page.mt - page.mb, mt: page.mt, mr: page.mr, mb: page.mb, ml: page.ml };
}

export function columnHeight(pageCount: number, g: Geometry): number {
  return pageCount * g.P - PAGE_GAP;
}
