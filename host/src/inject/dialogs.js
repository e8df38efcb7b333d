// alert and confirm show native message boxes. alert returns at once;
// confirm resolves to true when the user chose OK.
(() => {
  const ipc = window.__WENDRA_IPC__;
  window.alert = (message) => {
    ipc.invoke('dialog.message', { message: String(message ?? '') }).catch(() => {});
  };
  window.confirm = (message) => ipc.invoke('dialog.confirm', { message: String(message ?? '') }).catch(() => false);
})();
