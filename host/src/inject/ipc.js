// The host's IPC bridge. Its presence tells the page that it runs inside the
// host. invoke(command, args) sends JSON arguments; invoke(command, bytes,
// {headers}) sends a raw body. Answers are JSON values or an ArrayBuffer;
// failures reject with the host's message.
(() => {
  const endpoint = 'ipc://localhost/';
  const handlers = new Map(); // event name -> Map(id -> handler)

  async function invoke(command, args = {}, options = {}) {
    const raw = args instanceof ArrayBuffer || ArrayBuffer.isView(args);
    const headers = { ...(options.headers || {}), 'Content-Type': raw ? 'application/octet-stream' : 'application/json' };
    let response;
    try {
      response = await fetch(endpoint + encodeURIComponent(command), {
        method: 'POST',
        headers,
        body: raw ? args : JSON.stringify(args),
      });
    } catch (e) {
      throw `IPC request ${command} failed: ${e && e.message ? e.message : e}`;
    }
    const type = response.headers.get('Content-Type') || '';
    const value = type.startsWith('application/json') ? await response.json() : await response.arrayBuffer();
    if (!response.ok) throw value;
    return value;
  }

  async function listen(event, handler) {
    const id = await invoke('event.listen', { event });
    if (!handlers.has(event)) handlers.set(event, new Map());
    handlers.get(event).set(id, handler);
    return async () => {
      handlers.get(event)?.delete(id);
      await invoke('event.unlisten', { event, id });
    };
  }

  // Called by the host to deliver an event to the page's subscriptions.
  function deliver(event, payload) {
    for (const handler of [...(handlers.get(event)?.values() || [])]) {
      try {
        handler({ event, payload });
      } catch (e) {
        setTimeout(() => { throw e; });
      }
    }
  }

  Object.defineProperty(window, '__WENDRA_IPC__', {
    value: Object.freeze({ invoke, listen, deliver }),
    enumerable: false,
    configurable: false,
    writable: false,
  });
})();
