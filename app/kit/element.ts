// The element factory every piece of the interface is built with.

export type Child = Node | string | null | undefined | false;
export type Attrs = Record<string, unknown>;

const PROPS = new Set(['checked', 'disabled', 'selected', 'value', 'readOnly']);

export function makeElement<K extends keyof HTMLElementTagNameMap>(
  tag: K, attrs?: Attrs | null, ...children: (Child | Child[])[]
): HTMLElementTagNameMap[K] {
  const el = document.createElement(tag);
  for (const [name, value] of Object.entries(attrs ?? {})) {
    if (value === undefined || value === null || value === false) continue;
    if (name === 'class') el.className = String(value);
    else if (name === 'style' && typeof value === 'object') Object.assign(el.style, value);
    else if (name === 'html') el.innerHTML = String(value);
    else if (name.startsWith('on') && typeof value === 'function') el.addEventListener(name.slice(2).toLowerCase(), value as EventListener);
    else if (PROPS.has(name)) (el as unknown as Record<string, unknown>)[name] = value;
    else el.setAttribute(name, value === true ? '' : String(value));
  }
  for (const child of children.flat()) {
    if (child === null || child === undefined || child === false) continue;
    el.append(typeof child === 'string' ? document.createTextNode(child) : child);
  }
  return el;
}

export function clearChildren(el: Element): void {
  el.replaceChildren();
}

/** Keeps the editor's selection when the element is pressed, except in the given fields. */
export function keepSelection(el: HTMLElement, fields: string): void {
  el.addEventListener('mousedown', (e) => {
    if (!(e.target as Element).closest?.(fields)) e.preventDefault();
  });
}
