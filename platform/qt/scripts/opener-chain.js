// The documents from a new window's opener up to the opener's top (OpenerChainScript); run in
// the hook's script world. Filled in by the host: the part @chainFrom@ (chain-from.js).
(function () {
@chainFrom@
  return window.opener ? chainFrom(window.opener) || [] : [];
})()
