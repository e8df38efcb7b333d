// The window chrome: quick access toolbar, window buttons and what they do.
import type { App } from './app';

interface QatButton {
  icon: string;
  tip: string;
  run: (app: App) => void;
}

const QAT: readonly QatButton[] = [
  { icon: 'undo', tip: 'Undo (Ctrl+Z)', run: (app) => app.ed.undo() },
  { icon: 'redo', tip: 'Redo (Ctrl+Y)', run: (app) => app.ed.redo() },
];

export async function initWindow(app: App): Promise<void> {
  const qat = document.getElementById('qat') as HTMLElement;
  for (const b of QAT) {
    const button = document.createElement('button');
    button.type = 'button';
    button.title = b.tip;
    button.setAttribute('aria-label', b.tip);
    button.dataset.icon = b.icon;
    // Keep the editor's focus and selection while clicking.
    button.addEventListener('mousedown', (e) => e.preventDefault());
    button.addEventListener('click', () => b.run(app));
    qat.append(button);
  }
  window.addEventListener('resize', () => app.ed.scheduleLayout());

  // Browser mode: the browser owns the window.
  (document.querySelector('.tb-ctrl') as HTMLElement).hidden = true;
  window.addEventListener('beforeunload', (e) => {
    if (!app.doc.dirty) return;
    e.preventDefault();
    e.returnValue = '';
  });
}
