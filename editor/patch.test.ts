import { describe, expect, it } from 'vitest';
import { patchContent } from './patch';

describe('patchContent', () => {
  it.each([
    ['a change in the middle', '<p>a</p><p>b</p><p>c</p>', '<p>a</p><p>B</p><p>c</p>'],
    ['an insertion', '<p>a</p><p>c</p>', '<p>a</p><p>b</p><p>c</p>'],
    ['a removal at the end', '<p>a</p><p>b</p>', '<p>a</p>'],
    ['a removal at the start', '<p>a</p><p>b</p>', '<p>b</p>'],
    ['repeated blocks', '<p>x</p><p>x</p><p>x</p>', '<p>x</p><p>x</p>'],
    ['everything', '<p>a</p>', '<ul><li>b</li></ul><table><tbody><tr><td>c</td></tr></tbody></table>'],
    ['text directly in the root', 'a<p>b</p>', '<p>b</p>c'],
    ['empty', '<p>a</p>', ''],
  ])('gives the same content as a full replacement: %s', (_name, before, after) => {
    const root = document.createElement('div');
    root.innerHTML = before;
    patchContent(root, after);
    const reference = document.createElement('div');
    reference.innerHTML = after;
    expect(root.innerHTML).toBe(reference.innerHTML);
  });

  it('keeps the unchanged blocks as they are', () => {
    const root = document.createElement('div');
    root.innerHTML = '<p>a</p><p>b</p><p>c</p>';
    const [first, , last] = Array.from(root.children);
    patchContent(root, '<p>a</p><p>changed</p><p>c</p>');
    expect(root.firstElementChild).toBe(first);
    expect(root.lastElementChild).toBe(last);
  });
});
