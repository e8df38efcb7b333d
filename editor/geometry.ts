// Page geometry of the editor's column at zoom 1, in CSS px.
import { orientedSize, type PageSetup } from '../model/page';

/** The space between two pages. */
export const PAGE_GAP = 24;

export interface Geometry {
  /** The page's width and height, with the orientation applied. */
  width: number;
  height: number;
  /** From one page's top to the next: the height and the gap. */
  pitch: number;
  /** The height of one page's content area, between the top and bottom margins. */
  contentHeight: number;
  mt: number;
  mr: number;
  mb: number;
  ml: number;
}

export function geometry(page: PageSetup): Geometry {
  const { w, h } = orientedSize(page);
  return { width: w, height: h, pitch: h + PAGE_GAP, contentHeight: h - page.mt - page.mb, mt: page.mt, mr: page.mr, mb: page.mb, ml: page.ml };
}

/** The height of the column of pages. */
export function columnHeight(pageCount: number, g: Geometry): number {
  return pageCount * g.pitch - PAGE_GAP;
}
