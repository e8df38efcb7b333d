// The window chrome: quick access toolbar, window buttons and what they do.
import type { App } from './app';
import { appMarkSvg, iconSvg } from './icons';

interface QatButton {
  icon: string;
  tip: string;
  run: (app: App) => void;
}

const QAT: readonly QatButton[] = [
  { icon: 'undo', tip: 'Undo (Ctrl+Z)', run: (app) => app.ed.undo() },
  { icon: 'redo', tip: 'Redo (Ctrl+Y)', run: (app) => app.ed.redo() },
];

/** The window buttons' icons: [element id, icon key, size in px]. */
const WINDOW_ICONS: readonly [string, string, number][] = [
  ['win-min', 'minimize', 14],
  ['win-max', 'maximize', 12],
  ['win-close', 'close', 14],
];

export async function initWindow(app: App): Promise<void> {
  (document.getElementById('app-mark') as HTMLElement).innerHTML = appMarkSvg(18);
  const qat = document.getElementById('qat') as HTMLElement;
  for (const b of QAT) {
    const button = document.createElement('button');
    button.type = 'button';
    button.title = b.tip;
    button.setAttribute('aria-label', b.tip);
    button.innerHTML = iconSvg(b.icon, 14);
    // Keep the editor's focus and selection while clicking.
    button.addEventListener('mousedown', (e) => e.preventDefault());
    button.addEventListener('click', () => b.run(app));
    qat.append(button);
  }
  for (const [id, icon, size] of WINDOW_ICONS) (document.getElementById(id) as HTMLElement).innerHTML = iconSvg(icon, size);
  window.addEventListener('resize', () => app.ed.scheduleLayout());

  // Browser mode: the browser owns the window.
  (document.querySelector('.tb-ctrl') as HTMLElement).hidden = true;
  window.addEventListener('beforeunload', (e) => {
    if (!app.doc.dirty) return;
    e.preventDefault();
    e.returnValue = '';
  });
}
