import { describe, expect, it } from 'vitest';
import { installedStack, isInstalled } from './installed-fonts';

describe('installedStack', () => {
  const has = (family: string) => ['Arial', 'Carlito', 'Segoe UI Semibold'].includes(family);
  it.each([
    ['leading missing families go', "'Segoe UI', system-ui, Arial, sans-serif", 'system-ui, Arial, sans-serif'],
    ['an installed first family keeps the whole stack', "Carlito, 'Segoe UI', sans-serif", "Carlito, 'Segoe UI', sans-serif"],
    ['quoted and unquoted names alike', '"Calibri Light", Carlito, sans-serif', 'Carlito, sans-serif'],
    ['a name is not a part of a longer one', "'Segoe UI Semibold', sans-serif", "'Segoe UI Semibold', sans-serif"],
    ['a generic family stops the search', "'Segoe UI Variable Text', 'Segoe UI', sans-serif", 'sans-serif'],
    ['the last family stays when all are missing', "'Segoe UI', Consolas", 'Consolas'],
    ['a single family stays', 'Consolas', 'Consolas'],
  ])('%s', (_, stack, expected) => {
    expect(installedStack(stack, has)).toBe(expected);
  });

  it('asks about no family behind the first one found', () => {
    const asked: string[] = [];
    installedStack("Consolas, Arial, 'Segoe UI', monospace", (family) => {
      asked.push(family);
      return family === 'Arial';
    });
    expect(asked).toEqual(['Consolas', 'Arial']);
  });
});

describe('isInstalled', () => {
  it.each([
    ['a family no system has', 'Wendra No Such Family 7f3a', false],
    ['a family of the test machine', 'DejaVu Sans', true],
    ['a name with a quote in it', 'No "Such" Family', false],
  ])('%s', (_, family, expected) => {
    expect(isInstalled(family)).toBe(expected);
  });
});
