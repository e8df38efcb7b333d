// Detectors for hostile-input tests: every hostile input reports through
// window.__hit when a script or handler runs, and every address it names lies under
// EVIL, so a fetch shows up in the page's resource timing.
import { afterAll, beforeAll, expect } from 'vitest';

declare global {
  interface Window { __hit?: (name: string) => void }
}

export const EVIL = '/__evil/';
/** The names the hostile inputs reported, in order. */
export const hits: string[] = [];

export const requested = (): string[] => performance.getEntriesByType('resource').map((e) => e.name).filter((n) => n.includes(EVIL));
export const settle = (ms: number): Promise<void> => new Promise((r) => setTimeout(r, ms));

/** Arms the detectors for the tests of a file. */
export function watchForHostileEffects(): void {
  beforeAll(() => {
    window.__hit = (name) => hits.push(name);
    performance.setResourceTimingBufferSize(100_000);
  });
  afterAll(() => {
    delete window.__hit;
    document.body.replaceChildren();
  });
}

/** The detectors see a handler and a fetch once markup reaches the page as it is: a test that saw nothing proves something. */
export async function expectDetectorsToWork(): Promise<void> {
  const control = document.createElement('div');
  control.innerHTML = `<img src="${EVIL}control.png" onerror="__hit('control')">`;
  document.body.append(control);
  await settle(300);
  expect(hits).toEqual(['control']);
  expect(requested()).toEqual([`${location.origin}${EVIL}control.png`]);
}
