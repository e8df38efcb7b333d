// The space the pagination pass adds above blocks, list items and pictures.
//
// Each push is an animation of the element's top padding or top margin, held still at
// its start. It takes part in layout as a style rule would and overrides the content's
// own value the same way, yet it is no part of the element's markup: it never reaches
// the saved file, an undo snapshot, the clipboard or a clone, it raises no mutation,
// and setting one restyles that element alone. Style rules would have to address
// blocks by position, and then every block that comes or goes makes the engine
// restyle all blocks after it (WebKit also restyles the whole document at every rule
// added or removed).

export type PushProp = 'margin-top' | 'padding-top';

export interface Push {
  el: HTMLElement;
  prop: PushProp;
  /** The property's whole value in px: the natural amount plus the push. */
  px: number;
}

const KEYFRAME_NAMES: Readonly<Record<PushProp, string>> = { 'margin-top': 'marginTop', 'padding-top': 'paddingTop' };

/** Values closer than this are the same push. */
export const SAME_PX = 1e-6;

interface Live extends Push {
  /** Null while the pushes are taken away. */
  anim: Animation | null;
}

function hold(p: Push): Animation {
  const value = `${p.px}px`;
  // Two equal keyframes: interpolating from the underlying value would round the value.
  const effect = new KeyframeEffect(p.el, { [KEYFRAME_NAMES[p.prop]]: [value, value] }, { duration: 1, fill: 'both' });
  // No timeline: WebKit restyles every element animated on the document's timeline
  // whenever one of its animations changes, so one push set would restyle all others.
  // Held at time 0, it never waits for a frame nor asks for one.
  const anim = new Animation(effect, null);
  anim.currentTime = 0;
  return anim;
}

export class Pushes {
  private readonly live = new Map<HTMLElement, Live>();
  private shown = true;

  /** Gives an element its push; an element has at most one. */
  set(el: HTMLElement, prop: PushProp, px: number): void {
    const old = this.live.get(el);
    if (old && old.prop === prop && Math.abs(old.px - px) < SAME_PX) return;
    old?.anim?.cancel();
    const push = { el, prop, px };
    this.live.set(el, { ...push, anim: this.shown ? hold(push) : null });
  }

  delete(el: HTMLElement): void {
    this.live.get(el)?.anim?.cancel();
    this.live.delete(el);
  }

  clear(): void {
    for (const p of this.live.values()) p.anim?.cancel();
    this.live.clear();
  }

  /** The pushes in force. */
  list(): Push[] {
    return Array.from(this.live.values(), ({ el, prop, px }) => ({ el, prop, px }));
  }

  /** Takes every push away, so that the natural flow can be measured, or puts them back. */
  show(on: boolean): void {
    if (on === this.shown) return;
    this.shown = on;
    for (const p of this.live.values()) {
      p.anim?.cancel();
      p.anim = on ? hold(p) : null;
    }
  }
}
