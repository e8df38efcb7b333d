import { describe, expect, it } from 'vitest';
import { defaultPageSetup, type PageSetup } from '../model/page';
import { marginContent, printStyle } from './print';

const page = (changes: Partial<PageSetup>): PageSetup => ({ ...defaultPageSetup(), ...changes });
const box = (style: string, name: string) => new RegExp(`@${name} \\{ ([^}]*) \\}`).exec(style)?.[1];

describe('printStyle', () => {
  it('gives A4 portrait with Normal margins its size unrounded and an inch on every side', () => {
    expect(printStyle(page({}))).toContain(`size: ${793.7 / 96}in ${1122.5 / 96}in; margin: 1in 1in 1in 1in;`);
  });

  it('turns the size round for landscape', () => {
    expect(printStyle(page({ size: 'Letter', width: 816, height: 1056, landscape: true, mt: 48 }))).toContain('size: 11in 8.5in; margin: 0.5in 1in 1in 1in;');
  });

  it.each<[string, Partial<PageSetup>, Record<string, string>]>([
    ['a footer with both counters goes to the bottom centre; the top boxes stay empty', { footer: 'Page {page} of {pages}' },
      { 'bottom-center': '"Page " counter(page) " of " counter(pages)', 'top-center': '""', 'top-left': '""' }],
    ['page numbers at the bottom right with no footer print the number alone there', { pageNumbers: 'bottom-right' },
      { 'bottom-right': 'counter(page)', 'bottom-center': '""' }],
    ['page numbers at the top right go after the header, centred with it', { header: 'Report', pageNumbers: 'top-right' },
      { 'top-center': '"Report    " counter(page)', 'top-right': '""' }],
  ])('%s', (_, changes, contents) => {
    const style = printStyle(page(changes));
    for (const [name, content] of Object.entries(contents)) expect(box(style, name)).toContain(`content: ${content};`);
    for (const name of ['top-left', 'top-center', 'top-right', 'bottom-left', 'bottom-center', 'bottom-right']) expect(box(style, name)).toMatch(/^content: /);
  });

  it('prints the header and footer in 9pt grey', () => {
    expect(box(printStyle(page({ header: 'H' })), 'top-center')).toBe('content: "H"; font: 9pt Calibri, Arial, sans-serif; color: #555;');
  });
});

describe('marginContent', () => {
  it.each([
    ['', '""'],
    ['{page}', 'counter(page)'],
    ['{page}/{pages}', 'counter(page) "/" counter(pages)'],
    ['say "hi" \\ there', '"say \\"hi\\" \\\\ there"'],
  ])('%s', (text, content) => {
    expect(marginContent(text)).toBe(content);
  });
});
